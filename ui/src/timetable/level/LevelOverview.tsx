import { useMemo } from 'react';

import { contrastTextColor } from '../../documents/colors';
import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { levelTimetablePdf } from '../../documents/pdf/timetablePdf';
import { printPdfDocument } from '../../documents/print/printDocument';
import { PrintButton } from '../../documents/PrintButton';
import { type PdfOutput, savePdfDocument } from '../../documents/saveDocument';
import { levelCells } from '../../documents/timetable/levelCells';
import { timetableHeader } from '../../documents/timetable/timetableHeader';
import { projectStore } from '../../lib/projectStore';
import { levelGroups } from './levelGroups';

interface LevelOverviewProps {
  levelId: string;
  levelName: string;
}

/** Every class of one level side by side in one week. */
export function LevelOverview({ levelId, levelName }: LevelOverviewProps) {
  const project = projectStore((s) => s.institution);
  const cells = useMemo(() => (project === null ? [] : levelCells(project, levelId)), [project, levelId]);
  const groups = useMemo(() => levelGroups(cells), [cells]);
  if (project === null) return null;
  const hasClass = project.student_sets.some((set) => set.level === 'Class' && set.parent_id === levelId);
  if (!hasClass) return <p className="text-sm text-muted">Ce niveau n'a aucune classe pour l'instant.</p>;
  if (project.last_generation === null) {
    return <p className="text-sm text-muted">Aucun emploi du temps généré pour l'instant.</p>;
  }
  const { days, periods } = project.time_grid;
  const lastRow = periods.length + 2;
  const levelPdf = (output: PdfOutput) => {
    const header = timetableHeader(project, levelId, 'class', levelName, []);
    return output(`emploi-du-temps-${levelName}`, () => levelTimetablePdf(header, project.time_grid, cells));
  };
  return (
    <div className="flex flex-col gap-3">
      <div className="flex justify-end gap-1">
        <ExportPdfButton onExport={() => levelPdf(savePdfDocument)} />
        <PrintButton onPrint={() => levelPdf(printPdfDocument)} />
      </div>
      <div className="overflow-auto rounded-lg border border-line bg-surface-1">
        <div
          className="grid"
          style={{
            gridTemplateColumns: `7rem repeat(${days.length}, minmax(9rem, 1fr))`,
            gridTemplateRows: `auto repeat(${periods.length}, 4.5rem)`,
          }}
        >
          <div className="bg-surface-2" style={{ gridRow: 1, gridColumn: 1 }} />
          {days.map((day, index) => (
            <div
              key={index}
              className="border-l border-gridline bg-surface-2 px-2 py-2 text-center text-sm font-semibold"
              style={{ gridRow: 1, gridColumn: index + 2 }}
            >
              {day}
            </div>
          ))}
          {periods.map((period, index) => (
            <div
              key={`label-${index}`}
              className="flex items-center border-t border-gridline bg-surface-2 px-2 text-xs text-secondary"
              style={{ gridRow: index + 2, gridColumn: 1 }}
            >
              {period.label}
            </div>
          ))}
          {periods.map((period, index) =>
            period.is_break ? (
              <div
                key={`break-${index}`}
                className="flex items-center justify-center border-t border-gridline bg-surface-2 text-[11px] text-muted"
                style={{ gridRow: index + 2, gridColumn: `2 / ${days.length + 2}` }}
              >
                Pause / récréation
              </div>
            ) : (
              days.map((_, day) => (
                <div
                  key={`${day}-${index}`}
                  className="m-0.5 rounded border border-dashed border-gridline"
                  style={{ gridRow: index + 2, gridColumn: day + 2 }}
                />
              ))
            ),
          )}
          {groups.map((group) => (
            <div
              key={`${group.day}-${group.period}`}
              data-level-group=""
              className="z-10 m-0.5 flex gap-0.5 overflow-hidden rounded"
              style={{
                gridRow: `${group.period + 2} / ${Math.min(group.period + 2 + group.duration, lastRow)}`,
                gridColumn: group.day + 2,
              }}
            >
              {group.cells.map((cell, index) => {
                const colour = cell.color ?? '#999';
                return (
                  <div
                    key={index}
                    title={`${cell.className ?? ''} — ${cell.title}${cell.subtitle ? ` — ${cell.subtitle}` : ''}`}
                    className="flex min-w-0 flex-col overflow-hidden px-1 py-0.5 text-[10px] leading-tight"
                    style={{
                      width: `${100 / group.cells.length}%`,
                      backgroundColor: colour,
                      color: contrastTextColor(colour),
                    }}
                  >
                    <span className="truncate font-bold">{cell.className}</span>
                    <span className="truncate">{cell.title}</span>
                    {cell.subtitle && <span className="truncate opacity-90">{cell.subtitle}</span>}
                  </div>
                );
              })}
            </div>
          ))}
        </div>
      </div>
    </div>
  );
}
