import { AlertTriangle } from 'lucide-react';
import { useState } from 'react';

import { Card } from '../../kit/Card';
import type { Institution, SurveillanceSession } from '../../lib/documentTypes';
import { frenchDate } from '../../lib/frenchFigures';
import { className, disciplineName } from '../lookups';
import { Pager, pageCount, pageSize } from '../Pager';
import { ConflictLines } from '../periods/ConflictLines';
import { conflictSummary, sessionConflicts } from '../periods/examConflicts';

/**
 * The period's sessions in conflict, as the session list flags them: a plan is only worth
 * printing once a class, a room and a surveillant are each in one place at a time.
 */
export function ConflictsCard({
  project,
  sessions,
}: {
  project: Institution;
  sessions: readonly SurveillanceSession[];
}) {
  const [page, setPage] = useState(0);
  const conflicts = sessionConflicts(project);
  const flagged = sessions.filter((session) => conflicts.has(session.id));
  if (flagged.length === 0) return null;
  // The list shrinks as conflicts are solved: the page stays within it.
  const current = Math.min(page, pageCount(flagged.length) - 1);
  const shown = flagged.slice(current * pageSize, (current + 1) * pageSize);
  return (
    <Card title="Séances en conflit" icon={AlertTriangle} accent="#b91c1c">
      <p role="alert" className="border-b border-line px-5 py-2 text-sm font-medium text-critical">
        {conflictSummary(flagged.length)}
      </p>
      <ul className="divide-y divide-line">
        {shown.map((session) => (
          <li key={session.id} className="px-5 py-3">
            <div className="font-medium text-primary">
              {`${disciplineName(project, session.subject_id)} — ${className(project, session.student_set_id)} (${frenchDate(session.date)} à ${session.start_time})`}
            </div>
            <ConflictLines project={project} session={session} conflicts={conflicts.get(session.id) ?? []} />
          </li>
        ))}
      </ul>
      <Pager total={flagged.length} page={current} onPage={setPage} />
    </Card>
  );
}
