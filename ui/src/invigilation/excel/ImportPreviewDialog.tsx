import { AlertTriangle } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import type { Institution } from '../../lib/documentTypes';
import { className, disciplineName, hoursLabel, personName, roomName } from '../lookups';
import { conflictText, conflictsAmong, conflictsWith } from '../periods/examConflicts';
import { parallelRule } from '../periods/parallelExams';
import { importPlan } from './importPlan';
import type { SessionItem } from './planMapping';
import { SurveillantChoices, withChosenSurveillants } from './SurveillantChoices';
import type { SurveillantQuestion } from './surveillantNames';
import { frenchDate } from '../../lib/frenchFigures';

interface ImportPreviewProps {
  project: Institution;
  periodId: string;
  /** The file's name, or the template's title. */
  source: string;
  items: SessionItem[];
  warnings: string[];
  /** Surveillants' names that several people bear, to be chosen before the import. */
  namesakes?: SurveillantQuestion[];
  onClose: () => void;
}

/** "Importer le planning des évaluations": what will be added, and every warning, before sending. */
export function ImportPreviewDialog({
  project,
  periodId,
  source,
  items: readItems,
  warnings,
  namesakes = [],
  onClose,
}: ImportPreviewProps) {
  const [running, setRunning] = useState(false);
  const [answers, setAnswers] = useState<Record<string, string>>({});
  const items = useMemo(
    () => withChosenSurveillants(readItems, namesakes, answers),
    [readItems, namesakes, answers],
  );
  const unanswered = namesakes.filter((question) => !answers[question.key]).length;
  const classCount = new Set(items.map((item) => item.session.student_set_id)).size;
  const staffed = items.filter((item) => item.surveillants.length > 0).length;
  const conflicts = useMemo(() => {
    const parallel = parallelRule(project);
    const among = conflictsAmong(
      items.map((item) => item.session),
      parallel,
    );
    return items.map((item, index) => [
      ...conflictsWith(item.session, project.surveillance_sessions, parallel),
      ...among[index],
    ]);
  }, [items, project]);
  const inConflict = conflicts.filter((found) => found.length > 0).length;
  const run = async () => {
    setRunning(true);
    const done = await importPlan(periodId, items);
    setRunning(false);
    if (done) onClose();
  };
  return (
    <Modal
      open
      onClose={onClose}
      title="Importer le planning des évaluations"
      size="lg"
      dismissible={!running}
    >
      <p className="mb-3 text-sm text-secondary">
        <strong className="text-primary">{source}</strong>
        {` : ${items.length} séance(s) reconnue(s), dans ${classCount} classe(s).`}
        {staffed > 0 && ` ${staffed} avec leurs surveillants déjà désignés (ils seront verrouillés).`}
      </p>
      {inConflict > 0 && (
        <p role="alert" className="mb-3 flex items-center gap-2 text-sm font-medium text-critical">
          <AlertTriangle size={15} aria-hidden="true" />
          {`${inConflict} séance(s) en conflit : une classe ou une salle serait prise deux fois à la même heure (voir le tableau).`}
        </p>
      )}
      <SurveillantChoices
        project={project}
        questions={namesakes}
        answers={answers}
        onAnswer={(key, value) => setAnswers((all) => ({ ...all, [key]: value }))}
      />
      {warnings.length > 0 && (
        <ul className="mb-3 max-h-40 overflow-y-auto rounded-lg border border-line p-2 text-sm text-secondary">
          {warnings.map((warning, index) => (
            <li key={index} className="flex items-start gap-2 py-0.5">
              <AlertTriangle size={14} className="mt-0.5 shrink-0 text-amber-500" aria-hidden="true" />
              {warning}
            </li>
          ))}
        </ul>
      )}
      <div className="max-h-80 overflow-auto rounded-lg border border-line">
        <table className="w-full text-left text-sm">
          <thead className="bg-surface-2 text-secondary">
            <tr>
              {['Date', 'Heure', 'Discipline', 'Classe', 'Salle', 'Surveillants'].map((heading) => (
                <th key={heading} className="px-2 py-1.5 font-medium">
                  {heading}
                </th>
              ))}
            </tr>
          </thead>
          <tbody className="divide-y divide-line text-primary">
            {items.map((item, index) => (
              <tr key={index}>
                <td className="px-2 py-1">{frenchDate(item.session.date)}</td>
                <td className="px-2 py-1">{`${item.session.start_time} (${hoursLabel(item.session.duration_hours)})`}</td>
                <td className="px-2 py-1">
                  {item.newDiscipline !== null
                    ? `${item.newDiscipline} (nouvelle)`
                    : disciplineName(project, item.session.subject_id)}
                </td>
                <td className="px-2 py-1">{className(project, item.session.student_set_id)}</td>
                <td className="px-2 py-1">
                  {item.session.room_id === '' ? '—' : roomName(project, item.session.room_id)}
                  {conflicts[index].map((conflict, at) => (
                    <div key={at} className="text-xs text-critical">
                      {conflictText(project, item.session, conflict)}
                    </div>
                  ))}
                </td>
                <td className="px-2 py-1">
                  {item.surveillants.length > 0
                    ? item.surveillants.map((p) => personName(project, p.kind, p.id)).join(', ')
                    : `${item.session.required_surveillants} à désigner`}
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="mt-4 flex justify-end gap-2">
        <Button variant="secondary" disabled={running} onClick={onClose}>
          Annuler
        </Button>
        <Button disabled={items.length === 0 || unanswered > 0 || running} onClick={() => void run()}>
          {running ? 'Import en cours...' : `Importer ${items.length} séance(s)`}
        </Button>
      </div>
    </Modal>
  );
}
