import { CircleCheck, CircleX, RotateCcw } from 'lucide-react';

import { Card } from '../../kit/Card';
import type { BatchImportResult } from '../../lib/commandAnswers';
import { NoticeList } from '../NoticeList';
import { ResultActions, WarningBox } from '../ImportParts';
import { coursesToImport, type BatchPreview } from './batchPreview';
import { pointsToReview } from './batchRun';
import { keptGroupTexts } from '../importFigures';

interface FilesResultProps {
  result: BatchImportResult;
  preview: BatchPreview;
  unreadable: string[];
  undone: boolean;
  onUndo: () => void;
  onRestart: () => void;
}

/** The figures of a several-files import, its points to review, and its undo. */
export function FilesResult({ result, preview, unreadable, undone, onUndo, onRestart }: FilesResultProps) {
  const imported = result.classes.reduce((sum, report) => sum + report.sessions_imported, 0);
  const despite = result.classes.reduce((sum, report) => sum + report.placed_despite_constraints, 0);
  const points = pointsToReview(result);
  const lines: string[] = [
    `${imported} cours sur ${coursesToImport(preview)} importés, pour ${result.classes.length} classe(s).`,
  ];
  if (result.courses_removed > 0) lines.push(`${result.courses_removed} ancien(s) cours remplacé(s).`);
  if (result.teachers_removed.length > 0) {
    lines.push(
      `${result.teachers_removed.length} enseignant(s) mal nommé(s) par un ancien import retiré(s).`,
    );
  }
  if (result.subjects_removed.length > 0) {
    lines.push(`Matière(s) au nom coupé retirée(s) : ${result.subjects_removed.join(', ')}.`);
  }
  const importedIds = result.classes.map((report) => report.student_set_id);
  lines.push(...keptGroupTexts(result.groups_kept, result.institution, importedIds));
  if (result.teachers_created.length > 0)
    lines.push(`Enseignant(s) créé(s) : ${result.teachers_created.join(', ')}.`);
  if (result.subjects_created.length > 0)
    lines.push(`Matière(s) créée(s) : ${result.subjects_created.join(', ')}.`);
  if (despite > 0) {
    lines.push(
      `${despite} cours posé(s) à leur heure malgré une contrainte enregistrée dans VORNE : l'horaire du fichier a priorité.`,
    );
  }

  return (
    <Card
      title={undone ? 'Import annulé' : 'Import terminé'}
      icon={undone ? RotateCcw : CircleCheck}
      accent={undone ? undefined : '#008300'}
      className="space-y-4 p-5"
    >
      {undone ? (
        <p className="text-sm text-primary">Le projet est revenu à son état d'avant l'import.</p>
      ) : (
        <>
          <div className="space-y-1 text-sm text-primary">
            {lines.map((line) => (
              <p key={line}>{line}</p>
            ))}
          </div>
          <NoticeList items={preview.notices} kind="info" />
          <NoticeList items={unreadable} kind="warning" />
          <NoticeList items={preview.lost} kind="warning" />
          {points.length > 0 && (
            <WarningBox
              icon={<CircleX size={16} aria-hidden="true" />}
              title={` ${points.length} point(s) à reprendre`}
            >
              <ul className="mt-2 space-y-1">
                {points.map((point, index) => (
                  <li key={index}>{point}</li>
                ))}
              </ul>
            </WarningBox>
          )}
        </>
      )}
      <ResultActions undone={undone} onUndo={onUndo} onRestart={onRestart} />
    </Card>
  );
}
