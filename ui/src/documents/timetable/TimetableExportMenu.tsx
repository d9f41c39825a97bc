import { FileText, FileTypeCorner, Printer } from 'lucide-react';

import type { Institution } from '../../lib/documentTypes';
import { IconButton } from '../../kit/IconButton';
import { useBusyAction } from '../useBusyAction';
import { exportTimetablePdf, exportTimetableWord, printTimetable } from './exportTimetable';
import type { EntityKind } from './timetableCells';

interface TimetableExportMenuProps {
  institution: Institution;
  entityId: string;
  entityKind: EntityKind;
  entityName: string;
}

/** The PDF, Word and print buttons of a teacher, class or room card. */
export function TimetableExportMenu({
  institution,
  entityId,
  entityKind,
  entityName,
}: TimetableExportMenuProps) {
  const [busy, run] = useBusyAction();
  const actions = [
    { icon: FileText, title: 'Télécharger en PDF', colour: 'text-critical', act: exportTimetablePdf },
    {
      icon: FileTypeCorner,
      title: 'Télécharger en Word',
      colour: 'text-[#2b579a]',
      act: exportTimetableWord,
    },
    { icon: Printer, title: 'Imprimer', colour: 'text-accent', act: printTimetable },
  ];
  return (
    <div className="flex items-center gap-1">
      {actions.map(({ icon, title, colour, act }) => (
        <IconButton
          key={title}
          icon={icon}
          title={title}
          size="sm"
          iconSize={13}
          iconClassName={colour}
          disabled={busy}
          onClick={() => void run(() => act(institution, entityId, entityKind, entityName))}
        />
      ))}
    </div>
  );
}
