import { Undo2 } from 'lucide-react';

import { Button } from '../../kit/Button';
import { IconButton } from '../../kit/IconButton';
import type { FollowUpSession } from '../../lib/followUp/followUp';
import { cancelDeclaration, validate } from '../changes';
import { cancelDeclarationTitle } from '../texts';

interface SessionActionsProps {
  session: FollowUpSession;
  onDeclare: (session: FollowUpSession) => void;
  onMakeUp: (session: FollowUpSession) => void;
}

/** What can be done with a session where it is listed (a day's card, a register). */
export function SessionActions({ session, onDeclare, onMakeUp }: SessionActionsProps) {
  const pending = session.exceptionId !== null && !session.validated;
  return (
    <div className="flex shrink-0 items-center gap-1">
      {(session.status === 'Held' || session.status === 'Upcoming') && (
        <Button size="sm" variant="secondary" onClick={() => onDeclare(session)}>
          Marquer absent
        </Button>
      )}
      {session.status === 'Absent' && session.validated && (
        <Button size="sm" variant="secondary" onClick={() => onMakeUp(session)}>
          Rattrapée
        </Button>
      )}
      {pending && (
        <Button size="sm" onClick={() => void validate(session)}>
          Valider
        </Button>
      )}
      {(session.status === 'Absent' || session.status === 'MadeUp') && (
        <IconButton
          icon={Undo2}
          size="sm"
          variant="danger"
          title={cancelDeclarationTitle}
          onClick={() => void cancelDeclaration(session.exceptionId!)}
        />
      )}
    </div>
  );
}
