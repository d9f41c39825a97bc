import { FileText, FileTypeCorner } from 'lucide-react';

import type { Institution } from '../../lib/documentTypes';
import { IconButton } from '../../kit/IconButton';
import { useBusyAction } from '../useBusyAction';
import { exportTimetablePdf, exportTimetableWord } from './exportTimetable';
import type { EntityKind } from './timetableCells';

interface TimetableExportMenuProps {
  institution: Institution;
  entityId: string;
  entityKind: EntityKind;
  entityName: string;
}

/** The PDF and Word buttons of a teacher or class card. */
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
    </div>
  );
}
