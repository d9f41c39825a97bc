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
  return (
    <div className="flex items-center gap-1">
      <IconButton
        icon={FileText}
        title="Télécharger en PDF"
        size="sm"
        iconSize={13}
        iconClassName="text-critical"
        disabled={busy}
        onClick={() => void run(() => exportTimetablePdf(institution, entityId, entityKind, entityName))}
      />
      <IconButton
        icon={FileTypeCorner}
        title="Télécharger en Word"
        size="sm"
        iconSize={13}
        iconClassName="text-[#2b579a]"
        disabled={busy}
        onClick={() => void run(() => exportTimetableWord(institution, entityId, entityKind, entityName))}
      />
      <IconButton
        icon={Printer}
        title="Imprimer"
        size="sm"
        iconSize={13}
        iconClassName="text-accent"
        disabled={busy}
        onClick={() => void run(() => printTimetable(institution, entityId, entityKind, entityName))}
      />
    </div>
  );
}
