import { Check, CircleCheck, Info, Pencil, Trash2, TriangleAlert, Users, X, type LucideIcon } from 'lucide-react';

import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import type { Institution, TimeGrid } from '../../lib/documentTypes';
import type { MappedSession } from '../matching/gridMapping';
import { WarningBox } from '../ImportParts';
import type { NamesakeQuestion } from '../matching/namesakeQuestions';
import { NamesakeChoices } from '../NamesakeChoices';
import { NoticeList } from '../NoticeList';
import { ImportButtons, PreviewTable, ReplaceQuestion, type ReplaceChoice } from '../PreviewParts';
import type { ParsedTimetable } from '../timetableText';
import { durationOf } from './singlePreview';
import { TeacherField } from './TeacherField';

interface PreviewStepProps {
  fileName: string | null;
  timetable: ParsedTimetable;
  mappingWarnings: string[];
  rows: MappedSession[];
  project: Institution;
  namesakes: NamesakeQuestion[];
  namesakeAnswers: Readonly<Record<string, string>>;
  onNamesakeAnswer: (question: NamesakeQuestion, teacherId: string) => void;
  grid: TimeGrid;
  editing: { index: number; copy: MappedSession } | null;
  onEdit: (index: number) => void;
  onEditCopy: (copy: MappedSession) => void;
  onSave: () => void;
  onCancelEdit: () => void;
  onRemove: (index: number) => void;
  existingCourses: number;
  replace: ReplaceChoice;
  onReplace: (choice: ReplaceChoice) => void;
  importing: boolean;
  importEnabled: boolean;
  onBack: () => void;
  onImport: () => void;
}

const fieldClass =
  'w-full rounded-md border border-line bg-surface-1 px-2 py-1 text-sm text-primary outline-none focus:border-accent';

function Value({ label, value }: { label: string; value: string | null }) {
  return (
    <div>
      <dt className="text-xs text-muted">{label}</dt>
      <dd className="text-sm font-medium text-primary">{value || '—'}</dd>
    </div>
  );
}

/** A small icon button of a preview row; `className` gives its colours. */
function RowButton({
  title,
  icon: Icon,
  onClick,
  className,
}: {
  title: string;
  icon: LucideIcon;
  onClick: () => void;
  className: string;
}) {
  return (
    <button
      type="button"
      title={title}
      aria-label={title}
      onClick={onClick}
      className={`rounded-md p-1.5 ${className}`}
    >
      <Icon size={14} aria-hidden="true" />
    </button>
  );
}

/** Step 3: what will be imported, row by row, with corrections before the import. */
export function PreviewStep(props: PreviewStepProps) {
  const { timetable, rows, grid, editing } = props;
  const warnings = [...timetable.warnings, ...props.mappingWarnings];
  const withoutTeacher = rows.filter((row) => row.teacherName === '').length;
  const copy = editing?.copy;

  return (
    <Card title="3. Aperçu avant import" icon={CircleCheck} className="space-y-4 p-5">
      <dl className="grid grid-cols-2 gap-3 md:grid-cols-4">
        <Value label="Fichier" value={props.fileName} />
        <Value label="Établissement (lu)" value={timetable.establishment} />
        <Value label="Classe (lue)" value={timetable.className} />
        <Value label="Niveau (lu)" value={timetable.level} />
      </dl>
      <NoticeList items={warnings} kind="warning" />
      {rows.length === 0 ? (
        <EmptyState
          icon={Info}
          title="Aucun cours exploitable"
          description="Rien n'a pu être casé sur la grille horaire actuelle — voir les avertissements ci-dessus."
        />
      ) : (
        <PreviewTable
          head={
            <>
              <th className="px-3 py-2 font-medium">Jour</th>
              <th className="px-3 py-2 font-medium">Début</th>
              <th className="px-3 py-2 font-medium">Durée (h)</th>
              <th className="px-3 py-2 font-medium">Matière</th>
              <th className="px-3 py-2 font-medium">Enseignant</th>
              <th className="w-20 px-3 py-2" aria-label="Actions" />
            </>
          }
        >
          {rows.map((row, index) =>
            editing?.index === index && copy ? (
              <tr key={index} className="border-t border-line bg-surface-2">
                <td className="px-2 py-1">
                  <select
                    aria-label="Jour"
                    className={fieldClass}
                    value={copy.day}
                    onChange={(e) => props.onEditCopy({ ...copy, day: Number(e.target.value) })}
                  >
                    {grid.days.map((day, at) => (
                      <option key={at} value={at}>
                        {day}
                      </option>
                    ))}
                  </select>
                </td>
                <td className="px-2 py-1">
                  <select
                    aria-label="Début"
                    className={fieldClass}
                    value={copy.periodIndex}
                    onChange={(e) => props.onEditCopy({ ...copy, periodIndex: Number(e.target.value) })}
                  >
                    {grid.periods.map((period, at) => (
                      <option key={at} value={at}>
                        {period.label}
                      </option>
                    ))}
                  </select>
                </td>
                <td className="px-2 py-1">
                  <input
                    aria-label="Durée (h)"
                    type="number"
                    min={1}
                    className={fieldClass}
                    defaultValue={copy.duration}
                    onChange={(e) => props.onEditCopy({ ...copy, duration: durationOf(e.target.value) })}
                  />
                </td>
                <td className="px-2 py-1">
                  <input
                    aria-label="Matière"
                    className={fieldClass}
                    value={copy.subjectName}
                    onChange={(e) => props.onEditCopy({ ...copy, subjectName: e.target.value })}
                  />
                </td>
                <td className="px-2 py-1">
                  <TeacherField project={props.project} copy={copy} onChange={props.onEditCopy} />
                </td>
                <td className="px-2 py-1">
                  <div className="flex gap-1">
                    <RowButton
                      title="Enregistrer"
                      icon={Check}
                      onClick={props.onSave}
                      className="bg-accent text-white"
                    />
                    <RowButton
                      title="Annuler"
                      icon={X}
                      onClick={props.onCancelEdit}
                      className="text-secondary hover:bg-surface-1"
                    />
                  </div>
                </td>
              </tr>
            ) : (
              <tr
                key={index}
                className={`border-t border-line ${row.teacherName === '' ? 'bg-warning-bg' : ''}`}
              >
                <td className="px-3 py-2 text-primary">{grid.days[row.day] ?? `Jour ${row.day + 1}`}</td>
                <td className="px-3 py-2 text-primary">{grid.periods[row.periodIndex]?.label ?? '—'}</td>
                <td className="px-3 py-2 tabular-nums text-primary">{row.duration}</td>
                <td className="px-3 py-2 text-primary">{row.subjectName}</td>
                <td className="px-3 py-2 text-primary">
                  {row.teacherName === '' ? (
                    <span className="inline-flex items-center text-warning">
                      <TriangleAlert size={12} aria-hidden="true" /> à préciser
                    </span>
                  ) : row.namesakeIds ? (
                    <span className="inline-flex items-center gap-1 text-warning">
                      <Users size={12} aria-hidden="true" /> {row.teacherName} (homonymes)
                    </span>
                  ) : (
                    row.teacherName
                  )}
                </td>
                <td className="px-2 py-1">
                  <div className="flex gap-1">
                    <RowButton
                      title="Modifier"
                      icon={Pencil}
                      onClick={() => props.onEdit(index)}
                      className="text-secondary hover:bg-surface-2"
                    />
                    <RowButton
                      title="Retirer de l'import"
                      icon={Trash2}
                      onClick={() => props.onRemove(index)}
                      className="text-critical hover:bg-critical/10"
                    />
                  </div>
                </td>
              </tr>
            ),
          )}
        </PreviewTable>
      )}
      <NamesakeChoices
        questions={props.namesakes}
        project={props.project}
        answers={props.namesakeAnswers}
        onAnswer={props.onNamesakeAnswer}
      />
      {withoutTeacher > 0 && (
        <WarningBox
          icon={<TriangleAlert size={16} aria-hidden="true" />}
          title={` ${withoutTeacher} ligne(s) sans enseignant identifié — complétez-les (bouton crayon) avant d'importer, sinon elles seront ignorées.`}
        />
      )}
      {props.existingCourses > 0 && (
        <ReplaceQuestion
          title={` Cette classe a déjà ${props.existingCourses} cours`}
          name="single-replace"
          replace={props.replace}
          onReplace={props.onReplace}
          replaceText={
            <>
              <strong>Les remplacer par ce fichier.</strong> « Annuler cet import » restera possible.
            </>
          }
          keepText={
            <>
              <strong>Les garder.</strong> Un cours du fichier dont le créneau est déjà pris restera à placer.
            </>
          }
        />
      )}
      <ImportButtons
        onBack={props.onBack}
        onImport={props.onImport}
        disabled={!props.importEnabled}
        importing={props.importing}
        label={`Importer et verrouiller ${rows.length} cours`}
      />
    </Card>
  );
}
