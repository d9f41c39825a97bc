import { AlertTriangle } from 'lucide-react';

import type { Institution, SurveillanceSession } from '../../lib/documentTypes';
import { conflictText, type ExamConflict } from './examConflicts';

/** The conflicts of one session, one line each, under its description. */
export function ConflictLines({
  project,
  session,
  conflicts,
}: {
  project: Institution;
  session: SurveillanceSession;
  conflicts: readonly ExamConflict[];
}) {
  return conflicts.map((conflict, index) => (
    <div key={index} className="flex items-center gap-1.5 text-sm text-critical">
      <AlertTriangle size={13} className="shrink-0" aria-hidden="true" />
      {conflictText(project, session, conflict)}
    </div>
  ));
}
