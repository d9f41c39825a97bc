import { CircleCheck, TriangleAlert } from 'lucide-react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import type { Institution } from '../../lib/documentTypes';
import { NoticeList } from '../NoticeList';
import { WarningBox } from '../ImportParts';
import {
  classesOf,
  coursesToImport,
  createClass,
  doubledClasses,
  existingCourses,
  type BatchPreview,
  type ImportFileEntry,
  type ReplaceChoice,
} from './batchPreview';

interface FilesReviewProps {
  project: Institution;
  entries: ImportFileEntry[];
  unreadable: string[];
  preview: BatchPreview;
  classChoices: string[];
  onClassChoice: (index: number, choice: string) => void;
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
  const existing = existingCourses(project.activities, classChoices);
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
            {preview.fileGrid.periods.map((period) => period.label).join(', ')}). {preview.outsideProjectGrid}{' '}
            cours n'ont aucune place dans la grille actuelle. Vos pauses seront à ajouter ensuite, et les
            cours d'autres classes déjà en place devront être vérifiés.
          </span>
        </label>
      )}
      <div className="overflow-x-auto rounded-lg border border-line">
        <table className="w-full table-fixed text-sm">
          <thead className="bg-surface-2 text-left text-secondary">
            <tr>
              <th className="w-[30%] px-3 py-2 font-medium">Fichier</th>
              <th className="w-[22%] px-3 py-2 font-medium">Classe lue</th>
              <th className="w-[10%] px-3 py-2 font-medium">Cours</th>
              <th className="px-3 py-2 font-medium">Classe VORNE</th>
            </tr>
          </thead>
          <tbody>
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
                  <select
                    aria-label={`Classe VORNE pour ${entry.className}`}
                    value={classChoices[index]}
                    onChange={(event) => props.onClassChoice(index, event.target.value)}
                    className="w-full rounded-lg border border-line bg-surface-2 px-2 py-1.5 text-sm text-primary outline-none focus:border-accent"
                  >
                    <option value={createClass}>Créer la classe « {entry.className} »</option>
                    {classes.map((set) => (
                      <option key={set.id} value={set.id}>
                        {doubled.has(set.id) ? `⚠ ${set.name}` : set.name}
                      </option>
                    ))}
                  </select>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      {existing > 0 && (
        <WarningBox
          icon={<TriangleAlert size={16} aria-hidden="true" />}
          title={` ${existing} cours existent déjà dans ces classes`}
        >
          <div className="mt-2 space-y-2">
            <label className="flex cursor-pointer items-start gap-2">
              <input
                type="radio"
                name="import-replace"
                checked={props.replace === 'replace'}
                onChange={() => props.onReplace('replace')}
                className="mt-1"
              />
              <span>
                <strong>Les remplacer par ces fichiers.</strong> Les anciens cours de ces classes sont
                retirés, ainsi que les enseignants mal nommés par un ancien import. « Annuler cet import »
                restera possible.
              </span>
            </label>
            <label className="flex cursor-pointer items-start gap-2">
              <input
                type="radio"
                name="import-replace"
                checked={props.replace === 'keep'}
                onChange={() => props.onReplace('keep')}
                className="mt-1"
              />
              <span>
                <strong>Les garder.</strong> Un cours du fichier dont le créneau est déjà pris ne sera pas
                posé sur la grille : il restera à placer.
              </span>
            </label>
          </div>
        </WarningBox>
      )}
      <div className="flex justify-end gap-2">
        <Button variant="secondary" onClick={props.onBack}>
          Retour
        </Button>
        <Button onClick={props.onImport} disabled={!props.importEnabled}>
          {importing ? 'Import en cours...' : `Importer ${courses} cours (${entries.length} classes)`}
        </Button>
      </div>
    </Card>
  );
}
