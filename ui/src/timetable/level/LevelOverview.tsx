import { useMemo } from 'react';

import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { levelRows } from '../../documents/levelRows';
import { levelTimetablePdf } from '../../documents/pdf/timetablePdf';
import { printPdfDocument } from '../../documents/print/printDocument';
import { PrintButton } from '../../documents/PrintButton';
import { type PdfOutput, savePdfDocument } from '../../documents/saveDocument';
import { levelCells } from '../../documents/timetable/levelCells';
import { levelLanes } from '../../documents/timetable/levelLanes';
import { timetableHeader } from '../../documents/timetable/timetableHeader';
import { projectStore } from '../../lib/projectStore';
import { LevelCourse } from './LevelCourse';

interface LevelOverviewProps {
  levelId: string;
  levelName: string;
}

/**
 * Every class of one level side by side in one week: each day holds a column per class, and each
 * course sits in its class's column at its own start, as long as it lasts.
 */
export function LevelOverview({ levelId, levelName }: LevelOverviewProps) {
  const project = projectStore((s) => s.institution);
  const cells = useMemo(() => (project === null ? [] : levelCells(project, levelId)), [project, levelId]);
  const classNames = useMemo(
    () =>
      project === null
        ? []
        : project.student_sets
            .filter((set) => set.level === 'Class' && set.parent_id === levelId)
            .map((set) => set.name),
    [project, levelId],
  );
  const layout = useMemo(() => {
    if (project === null) return null;
    const { lanes, cells: laned } = levelLanes(cells, classNames);
    return { lanes, rows: levelRows(project.time_grid, laned, lanes.length) };
  }, [project, cells, classNames]);
  const shortNames = useMemo(
    () =>
      new Map(
        (project?.subjects ?? []).flatMap((subject) =>
          subject.short_name ? [[subject.name, subject.short_name] as const] : [],
        ),
      ),
    [project],
  );
  if (project === null || layout === null) return null;
  if (classNames.length === 0)
    return <p className="text-sm text-muted">Ce niveau n'a aucune classe pour l'instant.</p>;
  if (project.last_generation === null) {
    return <p className="text-sm text-muted">Aucun emploi du temps généré pour l'instant.</p>;
  }
  const { days } = project.time_grid;
  const { lanes, rows } = layout;
  const laneCount = lanes.length;
  const column = (day: number, lane: number) => 2 + day * laneCount + lane;
  const dayEdge = (lane: number) => (lane === 0 ? 'border-l border-gridline' : 'border-l border-gridline/40');
  const levelPdf = (output: PdfOutput) => {
    const header = timetableHeader(project, levelId, 'class', levelName, []);
    return output(`emploi-du-temps-${levelName}`, () => levelTimetablePdf(header, project.time_grid, cells));
  };
  return (
    <div className="flex flex-col gap-3">
      <div className="flex justify-end gap-1">
        <ExportPdfButton onExport={() => levelPdf(savePdfDocument)} />
        <PrintButton pdfOnly onPrint={() => levelPdf(printPdfDocument)} />
      </div>
      <div className="overflow-auto rounded-lg border border-line bg-surface-1">
        <div
          className="grid"
          data-testid="level-grid"
          style={{
            // A class's column is at least as wide as its name (the name's cell sets it, a course
            // adds nothing): the grid scrolls sideways rather than cut a name.
            gridTemplateColumns: `7rem repeat(${days.length * laneCount}, minmax(min-content, 1fr))`,
            gridTemplateRows: `auto auto ${rows.map((row) => (row.kind === 'break' ? '1.75rem' : '4.5rem')).join(' ')}`,
          }}
        >
          <div className="bg-surface-2" style={{ gridRow: '1 / 3', gridColumn: 1 }} />
          {days.map((day, index) => (
            <div
              key={index}
              className="border-l border-gridline bg-surface-2 px-2 py-2 text-center text-sm font-semibold"
              style={{ gridRow: 1, gridColumn: `${column(index, 0)} / span ${laneCount}` }}
            >
              {day}
            </div>
          ))}
          {days.flatMap((_, day) =>
            lanes.map((lane, index) => (
              <div
                key={`lane-${day}-${index}`}
                data-lane-name=""
                className={`min-w-[2.75rem] whitespace-nowrap bg-surface-2 px-1.5 pb-1 text-center text-[10px] font-bold text-secondary ${dayEdge(index)}`}
                style={{ gridRow: 2, gridColumn: column(day, index) }}
                title={lane.className}
              >
                {lane.className}
              </div>
            )),
          )}
          {rows.map((row, index) => (
            <div
              key={`label-${index}`}
              className="flex items-center border-t border-gridline bg-surface-2 px-2 text-xs text-secondary"
              style={{ gridRow: index + 3, gridColumn: 1 }}
            >
              {row.label}
            </div>
          ))}
          {rows.map((row, index) =>
            row.kind === 'break' ? (
              <div
                key={`break-${index}`}
                className="flex items-center justify-center border-t border-gridline bg-surface-2 text-[11px] text-muted"
                style={{ gridRow: index + 3, gridColumn: `2 / ${2 + days.length * laneCount}` }}
              >
                Pause / récréation
              </div>
            ) : (
              row.slots.flatMap((lanesOfDay, day) =>
                lanesOfDay.map((slot, lane) => {
                  const place = { gridColumn: column(day, lane) };
                  if (slot.kind === 'covered') return null;
                  if (slot.kind === 'empty') {
                    return (
                      <div
                        key={`${day}-${lane}-${index}`}
                        className={`border-t border-gridline ${dayEdge(lane)}`}
                        style={{ ...place, gridRow: index + 3 }}
                      />
                    );
                  }
                  return (
                    <LevelCourse
                      key={`${day}-${lane}-${index}`}
                      cell={slot.cell}
                      shortTitle={shortNames.get(slot.cell.title) ?? slot.cell.title}
                      style={{ ...place, gridRow: `${index + 3} / span ${slot.span}` }}
                    />
                  );
                }),
              )
            ),
          )}
        </div>
      </div>
    </div>
  );
}
