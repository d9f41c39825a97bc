import { ArrowLeftRight, ClipboardCheck, Lock, RefreshCw, UserPlus, X } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { commandClient } from '../../lib/commandClient';
import type { Institution, SurveillanceAssignment, SurveillanceSession } from '../../lib/documentTypes';
import { className, disciplineName, personName, roomLabel, seatsNeeded } from '../lookups';
import { ManualDialog } from './ManualDialog';
import { Pager, pageSize } from '../Pager';
import { sendChange } from '../sendCommand';
import type { SuggestionRequest } from './SuggestionDialog';
import { clickChip, refOf, sameRef, type AssignmentRef } from './swapSelection';
import { frenchDate } from '../../lib/frenchFigures';

interface AssignmentsCardProps {
  project: Institution;
  periodId: string | null;
  sessions: readonly SurveillanceSession[];
  assignments: readonly SurveillanceAssignment[];
  onSuggest: (request: SuggestionRequest) => void;
}

/** "Affectations": each session with its surveillants as chips, swapped by two clicks. */
export function AssignmentsCard({
  project,
  periodId,
  sessions,
  assignments,
  onSuggest,
}: AssignmentsCardProps) {
  const [page, setPage] = useState(0);
  const [selected, setSelected] = useState<AssignmentRef | null>(null);
  const [manualFor, setManualFor] = useState<string | null>(null);

  const click = (clicked: AssignmentRef) => {
    const next = clickChip(selected, clicked);
    setSelected(next.selected);
    if (next.swap === null) return;
    const [a, b] = next.swap;
    void sendChange(
      () => commandClient.swapSurveillanceAssignments(a.sessionId, a.kind, a.id, b.sessionId, b.kind, b.id),
      'Échec de la permutation : ',
    );
  };

  if (periodId === null) {
    return (
      <Card title="Affectations" icon={ClipboardCheck}>
        <EmptyState title="Choisissez une période" />
      </Card>
    );
  }
  if (sessions.length === 0) {
    return (
      <Card title="Affectations" icon={ClipboardCheck}>
        <EmptyState title="Aucune séance pour cette période" />
      </Card>
    );
  }
  const shown = sessions.slice(page * pageSize, (page + 1) * pageSize);
  return (
    <Card title="Affectations" icon={ClipboardCheck}>
      {selected && (
        <div className="flex items-center gap-3 border-b border-line bg-accent/10 px-5 py-2.5 text-sm text-primary">
          <ArrowLeftRight size={16} aria-hidden="true" />
          <span className="flex-1">
            {` Cliquez sur une autre affectation pour permuter avec ${personName(project, selected.kind, selected.id)}.`}
          </span>
          <Button variant="ghost" size="sm" onClick={() => setSelected(null)}>
            Annuler
          </Button>
        </div>
      )}
      <ul className="divide-y divide-line">
        {shown.map((session) => {
          const own = assignments.filter((a) => a.session_id === session.id);
          const needed = seatsNeeded(project);
          return (
            <li
              key={session.id}
              className="px-5 py-3"
              aria-label={`Séance ${className(project, session.student_set_id)}`}
            >
              <div className="flex items-start gap-3">
                <div className="min-w-0 flex-1">
                  <div className="font-medium text-primary">
                    {`${disciplineName(project, session.subject_id)} — ${className(project, session.student_set_id)}`}
                  </div>
                  <div className="text-sm text-muted">
                    {`${frenchDate(session.date)} à ${session.start_time} · ${roomLabel(project, session.room_id)} · ${own.length}/${needed(session)} surveillant(s)`}
                  </div>
                </div>
                <IconButton
                  icon={UserPlus}
                  size="sm"
                  title="Affecter manuellement"
                  onClick={() => setManualFor(session.id)}
                />
              </div>
              {own.length > 0 && (
                <div className="mt-2 flex flex-wrap gap-2">
                  {own.map((assignment) => (
                    <AssignmentChip
                      key={`${assignment.surveillant_kind}-${assignment.surveillant_id}`}
                      project={project}
                      assignment={assignment}
                      selected={sameRef(selected, refOf(assignment))}
                      onClick={() => click(refOf(assignment))}
                      onReplace={() =>
                        onSuggest({
                          sessionId: session.id,
                          replacing: { kind: assignment.surveillant_kind, id: assignment.surveillant_id },
                        })
                      }
                    />
                  ))}
                </div>
              )}
            </li>
          );
        })}
      </ul>
      <Pager total={sessions.length} page={page} onPage={setPage} />
      {manualFor && (
        <ManualDialog project={project} sessionId={manualFor} onClose={() => setManualFor(null)} />
      )}
    </Card>
  );
}

interface AssignmentChipProps {
  project: Institution;
  assignment: SurveillanceAssignment;
  selected: boolean;
  onClick: () => void;
  onReplace: () => void;
}

function AssignmentChip({ project, assignment, selected, onClick, onReplace }: AssignmentChipProps) {
  const { session_id, surveillant_kind: kind, surveillant_id: id } = assignment;
  const name = personName(project, kind, id);
  return (
    <span
      className={`inline-flex items-center gap-1 rounded-full border py-0.5 pl-1 pr-1 text-sm ${
        selected ? 'border-accent bg-accent text-white' : 'border-line bg-surface-2 text-primary'
      }`}
    >
      <button
        type="button"
        onClick={onClick}
        title="Cliquer pour permuter avec une autre affectation"
        aria-pressed={selected}
        className="inline-flex items-center gap-1.5 rounded-full px-2 py-0.5"
      >
        <ArrowLeftRight size={12} aria-hidden="true" />
        {assignment.locked && <Lock size={12} aria-label="Verrouillée" />}
        {name}
      </button>
      <IconButton
        icon={RefreshCw}
        size="sm"
        iconSize={13}
        title="Remplacer (absent, empêché) : VORNE propose les plus disponibles"
        onClick={onReplace}
      />
      <IconButton
        icon={X}
        size="sm"
        iconSize={13}
        variant="danger"
        title="Retirer"
        onClick={() =>
          void sendChange(() => commandClient.removeSurveillanceAssignment(session_id, kind, id))
        }
      />
    </span>
  );
}
