import { ArrowLeftRight, Info } from 'lucide-react';
import { useMemo, useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { commandClient } from '../../lib/commandClient';
import type { Activity, Teacher } from '../../lib/documentTypes';
import { toastStore } from '../../lib/toastStore';
import { send } from '../shared/actions';
import { weeklyHours } from '../shared/lookups';
import { unknownColour } from '../shared/texts';
import { useProject } from '../shared/useProject';
import { classNames, exchangeBlocker, exchangePartners, placedSessions } from './teacherExchange';

interface ExchangeDialogProps {
  teacher: Teacher;
  /** This teacher's course to hand over. */
  activity: Activity;
  onClose: () => void;
}

/**
 * Hands one of the teacher's courses to a colleague of the same subject in exchange for one of
 * theirs with the same weekly hours. Both courses keep their sessions and rooms: only who
 * teaches them changes, in one command (one undo step).
 */
export function ExchangeDialog({ teacher, activity, onClose }: ExchangeDialogProps) {
  const { project, lookups } = useProject();
  const [partnerId, setPartnerId] = useState<string | null>(null);
  const [chosenId, setChosenId] = useState<string | null>(null);
  const [running, setRunning] = useState(false);
  const partners = useMemo(
    () => exchangePartners(project.teachers, activity, teacher.id),
    [project, activity, teacher],
  );
  const sessions = placedSessions(project, activity);
  const offered = partnerId === null ? [] : (lookups.activitiesOfTeacher.get(partnerId) ?? []);
  const chosen = offered.find((entry) => entry.id === chosenId && exchangeBlocker(activity, entry) === null);
  const subject = lookups.subjectById.get(activity.subject_id);

  const exchange = async () => {
    if (partnerId === null || chosen === undefined) return;
    setRunning(true);
    const done = await send(
      () => commandClient.permuteTeacherActivities(activity.id, teacher.id, chosen.id, partnerId),
      'Permutation impossible : ',
    );
    setRunning(false);
    if (!done) return;
    toastStore.getState().push('Activités permutées entre les deux enseignants.', 'success');
    onClose();
  };

  return (
    <Modal
      open
      onClose={onClose}
      dismissible={!running}
      title="Permuter une activité entre deux enseignants"
      size="2xl"
      icon={ArrowLeftRight}
      accent="#4a3aa7"
    >
      <p className="text-sm text-secondary">
        Choisissez ci-dessous, chez un enseignant de la <strong>même discipline</strong>, l'activité précise à
        échanger — la permutation n'est possible que si les deux activités ont la même discipline et le{' '}
        <strong>même nombre d'heures</strong> ; la classe, elle, peut être différente. Chacune garde son
        créneau et sa salle, seul le nom qui enseigne change.
      </p>
      <div className="mt-4 grid grid-cols-1 gap-4 md:grid-cols-2">
        <section aria-label={teacher.name} className="rounded-xl border border-line bg-surface-2/50 p-4">
          <h3 className="font-semibold text-primary">{teacher.name}</h3>
          <dl className="mt-3 grid grid-cols-[auto_1fr] gap-x-3 gap-y-1 text-sm">
            <dt className="text-muted">Matière</dt>
            <dd className="flex items-center gap-2 text-primary">
              <span
                className="h-2.5 w-2.5 shrink-0 rounded-full"
                style={{ backgroundColor: subject?.color ?? unknownColour }}
              />
              {subject?.name ?? '?'}
            </dd>
            <dt className="text-muted">Classe(s)</dt>
            <dd className="text-primary">{classNames(activity, lookups)}</dd>
            <dt className="text-muted">Volume</dt>
            <dd className="text-primary">{`${weeklyHours(activity)}h/semaine`}</dd>
          </dl>
          <p className="mt-3 text-sm font-medium text-secondary">{`Créneaux (${sessions.length})`}</p>
          {sessions.length === 0 ? (
            <p className="mt-1 text-sm text-muted">Non généré</p>
          ) : (
            <ul className="mt-1 space-y-0.5 text-sm text-primary">
              {sessions.map((session, index) => (
                <li key={index} className="flex justify-between gap-3">
                  <span>{session.slot}</span>
                  <span className="text-muted">{session.length}</span>
                </li>
              ))}
            </ul>
          )}
        </section>
        <section className="space-y-3">
          {partners.length === 0 ? (
            <p className="flex items-center gap-2 rounded-lg border border-warning/30 bg-warning-bg px-3 py-2 text-sm text-warning">
              <Info size={16} aria-hidden="true" className="shrink-0" />
              {" Aucun autre enseignant n'est habilité pour cette matière."}
            </p>
          ) : (
            <SelectField
              label="Permuter avec"
              value={partnerId}
              placeholder="Choisir un enseignant de la même discipline..."
              options={partners.map((partner) => ({ value: partner.id, label: partner.name }))}
              onChange={(value) => {
                setPartnerId(String(value));
                setChosenId(null);
              }}
            />
          )}
          {partnerId !== null &&
            (offered.length === 0 ? (
              <p className="text-sm text-muted">Cet enseignant n'a aucune activité.</p>
            ) : (
              <ul className="max-h-72 space-y-2 overflow-y-auto">
                {offered.map((entry) => (
                  <li key={entry.id}>
                    <OfferedCourse
                      activity={entry}
                      blocker={exchangeBlocker(activity, entry)}
                      chosen={entry.id === chosenId}
                      onChoose={() => setChosenId(entry.id)}
                    />
                  </li>
                ))}
              </ul>
            ))}
        </section>
      </div>
      <div className="mt-6 flex justify-end gap-2">
        <Button variant="secondary" disabled={running} onClick={onClose}>
          Annuler
        </Button>
        <Button disabled={chosen === undefined || running} onClick={() => void exchange()}>
          <ArrowLeftRight size={16} aria-hidden="true" />
          {running ? 'Permutation...' : 'Permuter'}
        </Button>
      </div>
    </Modal>
  );
}

interface OfferedCourseProps {
  activity: Activity;
  blocker: string | null;
  chosen: boolean;
  onChoose: () => void;
}

/** One course of the chosen colleague; greyed with the reason when it cannot be exchanged. */
function OfferedCourse({ activity, blocker, chosen, onChoose }: OfferedCourseProps) {
  const { lookups } = useProject();
  const subject = lookups.subjectById.get(activity.subject_id);
  return (
    <button
      type="button"
      disabled={blocker !== null}
      aria-pressed={chosen}
      onClick={onChoose}
      className={`w-full rounded-lg border px-3 py-2 text-left text-sm transition-colors disabled:cursor-not-allowed disabled:opacity-50 ${
        chosen ? 'border-accent bg-accent/10' : 'border-line bg-surface-1 enabled:hover:border-accent'
      }`}
    >
      <span className="flex items-center gap-2">
        <span
          className="h-2.5 w-2.5 shrink-0 rounded-full"
          style={{ backgroundColor: subject?.color ?? unknownColour }}
        />
        <span className="flex-1 font-medium text-primary">{subject?.name ?? '?'}</span>
        <span className="text-secondary">{`${weeklyHours(activity)}h/semaine`}</span>
      </span>
      <span className="mt-0.5 block text-secondary">{classNames(activity, lookups)}</span>
      {blocker !== null && <span className="mt-0.5 block text-xs font-medium text-warning">{blocker}</span>}
    </button>
  );
}
