import { CircleCheck, TriangleAlert } from 'lucide-react';

import { Card } from '../../kit/Card';
import type { Institution } from '../../lib/documentTypes';
import type { NamesakeQuestion } from '../matching/namesakeQuestions';
import { NamesakeChoices } from '../NamesakeChoices';
import { NoticeList } from '../NoticeList';
import {
  ClassSelect,
  ImportButtons,
  PreviewTable,
  ReplaceQuestion,
  type ReplaceChoice,
} from '../PreviewParts';
import {
  classesOf,
  coursesToImport,
  createClass,
  doubledClasses,
  existingCourses,
  outsideGridText,
  type BatchPreview,
  type ImportFileEntry,
} from './batchPreview';
import { gridChangeForOthers, gridChangeText } from './gridChange';

interface FilesReviewProps {
  project: Institution;
  entries: ImportFileEntry[];
  unreadable: string[];
  preview: BatchPreview;
  classChoices: string[];
  onClassChoice: (index: number, choice: string) => void;
  namesakeAnswers: Readonly<Record<string, string>>;
  onNamesakeAnswer: (question: NamesakeQuestion, teacherId: string) => void;
  useFileGrid: boolean;
  onUseFileGrid: (use: boolean) => void;
  replace: ReplaceChoice;
  onReplace: (choice: ReplaceChoice) => void;
  importing: boolean;
  importEnabled: boolean;
  onBack: () => void;
  onImport: () => void;
}

/** Step 2: each file's class, the grid question and the replace question before the import. */
export function FilesReview(props: FilesReviewProps) {
  const { project, entries, preview, classChoices, importing } = props;
  const classes = classesOf(project);
  const doubled = doubledClasses(classChoices);
  const existing = existingCourses(project, classChoices);
  const courses = coursesToImport(preview);

  return (
    <Card title="2. Vérifier les classes" icon={CircleCheck} className="space-y-4 p-5">
      <NoticeList items={props.unreadable} kind="warning" />
      <NoticeList items={preview.lost} kind="warning" />
      <NoticeList items={preview.notices} kind="info" />
      {doubled.size > 0 && (
        <p className="flex items-center gap-2 text-sm font-medium text-critical">
          <TriangleAlert size={16} aria-hidden="true" />
          Une même classe VORNE est associée à plusieurs fichiers : corrigez avant d'importer.
        </p>
      )}
      {(preview.outsideProjectGrid > 0 || props.useFileGrid) && (
        <label className="flex cursor-pointer items-start gap-3 rounded-lg border border-warning bg-warning-bg px-4 py-3 text-sm text-primary">
          <input
            type="checkbox"
            checked={props.useFileGrid}
            onChange={(event) => props.onUseFileGrid(event.target.checked)}
            className="mt-0.5 h-4 w-4 shrink-0 accent-[var(--accent)]"
          />
          <span>
            <strong>Paramétrer la grille horaire à partir de ces fichiers</strong> (
            {preview.fileGrid.periods.map((period) => period.label).join(', ')}).{' '}
            {outsideGridText(preview.outsideProjectGrid)} Vos pauses seront à ajouter ensuite.{' '}
            <strong>{gridChangeText(gridChangeForOthers(project, preview.fileGrid, classChoices))}</strong>
          </span>
        </label>
      )}
      <PreviewTable
        fixed
        head={
          <>
            <th className="w-[30%] px-3 py-2 font-medium">Fichier</th>
            <th className="w-[22%] px-3 py-2 font-medium">Classe lue</th>
            <th className="w-[10%] px-3 py-2 font-medium">Cours</th>
            <th className="px-3 py-2 font-medium">Classe VORNE</th>
          </>
        }
      >
        {entries.map((entry, index) => (
          <tr key={index} className="border-t border-line">
            <td className="truncate px-3 py-2 text-primary" title={entry.fileName}>
              {entry.fileName}
            </td>
            <td className="px-3 py-2 text-primary">{entry.className}</td>
            <td className="px-3 py-2 tabular-nums text-primary">
              {preview.classes[index]?.sessions.length ?? 0}
            </td>
            <td className="px-3 py-2">
              <ClassSelect
                label={`Classe VORNE pour ${entry.className}`}
                value={classChoices[index]}
                onChange={(choice) => props.onClassChoice(index, choice)}
                none={{ value: createClass, text: `Créer la classe « ${entry.className} »` }}
                classes={classes}
                doubled={doubled}
              />
            </td>
          </tr>
        ))}
      </PreviewTable>
      <NamesakeChoices
        questions={preview.namesakes}
        project={project}
        answers={props.namesakeAnswers}
        onAnswer={props.onNamesakeAnswer}
      />
      {existing > 0 && (
        <ReplaceQuestion
          title={` ${existing} cours existent déjà dans ces classes`}
          name="import-replace"
          replace={props.replace}
          onReplace={props.onReplace}
          replaceText={
            <>
              <strong>Les remplacer par ces fichiers.</strong> Les anciens cours de ces classes sont retirés,
              avec ceux des groupes d'options formés de ces seules classes et les enseignants mal nommés par
              un ancien import. « Annuler cet import » restera possible.
            </>
          }
          keepText={
            <>
              <strong>Les garder.</strong> Un cours du fichier dont le créneau est déjà pris ne sera pas posé
              sur la grille : il restera à placer.
            </>
          }
        />
      )}
      <ImportButtons
        onBack={props.onBack}
        onImport={props.onImport}
        disabled={!props.importEnabled}
        importing={importing}
        label={`Importer ${courses} cours (${entries.length} classes)`}
      />
    </Card>
  );
}
