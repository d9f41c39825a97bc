import { RefreshCw } from 'lucide-react';
import { useEffect, useMemo, useRef } from 'react';

import { ExportPdfButton } from '../../documents/ExportPdfButton';
import { PrintButton } from '../../documents/PrintButton';
import { Button } from '../../kit/Button';
import { projectStore } from '../../lib/projectStore';
import { exportGridPdf, printGrid } from './gridExport';
import { courseDescription, drawnSessions, type EntityKind, unplacedSessions } from './gridTables';
import { projectIndex } from './projectIndex';
import { SwapDialog } from './SwapDialog';
import { UnplacedStrip } from './UnplacedStrip';
import { useGridDrag } from './useGridDrag';
import { useGridEditing } from './useGridEditing';
import { type Highlight, WeekGrid } from './WeekGrid';

interface EntityTimetableProps {
  entityId: string;
  kind: EntityKind;
  entityName: string;
  highlight?: Highlight | null;
}

/** The weekly timetable of one teacher, class or room, edited by hand through the backend. */
export function EntityTimetable({ entityId, kind, entityName, highlight = null }: EntityTimetableProps) {
  const project = projectStore((s) => s.institution);
  const editing = useGridEditing(`${kind}:${entityId}`);
  const scrollBox = useRef<HTMLDivElement>(null);
  const drag = useGridDrag(editing, scrollBox);

  const tables = useMemo(() => {
    if (project === null) return null;
    const index = projectIndex(project);
    const { busy, unavailable } = index.tables(kind);
    return {
      lookups: index.lookups,
      busy,
      unavailable,
      sessions: drawnSessions(project, kind, entityId),
      unplaced: unplacedSessions(project, kind, entityId),
    };
  }, [project, kind, entityId]);

  const { chosen, choose } = editing;
  useEffect(() => {
    if (chosen === null) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') choose(null);
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [chosen, choose]);

  if (project === null || tables === null) return null;
  const gridExport = {
    project,
    lookups: tables.lookups,
    kind,
    entityId,
    entityName,
    sessions: tables.sessions,
  };
  return (
    <div className="flex flex-col gap-3">
      <div className="flex flex-wrap items-center gap-3">
        <p className="min-w-0 flex-1 text-sm text-muted">
          {
            ' Glissez un cours vers un autre créneau pour le déplacer · cliquez pour le verrouiller ou le déverrouiller · un cours non placé se place aussi en deux clics.'
          }
        </p>
        <Button
          variant="secondary"
          size="sm"
          disabled={editing.regenerating}
          title="Relance la génération pour tout l'établissement — les cours verrouillés (ici ou ailleurs) ne bougeront pas."
          onClick={() => void editing.regenerate()}
        >
          <RefreshCw size={14} aria-hidden="true" className={editing.regenerating ? 'animate-spin' : ''} />
          {editing.regenerating ? 'Génération...' : 'Régénérer'}
        </Button>
        <ExportPdfButton onExport={() => exportGridPdf(gridExport)} />
        <PrintButton onPrint={() => printGrid(gridExport)} />
      </div>
      <UnplacedStrip
        project={project}
        lookups={tables.lookups}
        kind={kind}
        sessions={tables.unplaced}
        chosen={chosen}
        onChoose={({ activity, blockIndex }) =>
          choose(
            chosen?.activityId === activity.id && chosen.blockIndex === blockIndex
              ? null
              : { activityId: activity.id, blockIndex },
          )
        }
        onDragStart={drag.start}
        onDragEnd={(event) => void drag.end(event)}
      />
      {chosen !== null && (
        <div className="flex items-center gap-3 rounded-lg border border-accent/40 bg-accent/10 px-3 py-2 text-sm text-primary">
          <span className="flex-1">{`Cliquez sur un créneau vert pour placer ${courseDescription(project, chosen.activityId)}.`}</span>
          <Button variant="ghost" size="sm" onClick={() => choose(null)}>
            Annuler (Échap)
          </Button>
        </div>
      )}
      {editing.message !== null && (
        <div
          role="alert"
          className="rounded-lg border border-critical/40 bg-critical/10 px-3 py-2 text-sm text-critical"
        >
          {editing.message}
        </div>
      )}
      {project.last_generation === null && (
        <p className="rounded-lg border border-line bg-surface-2 px-3 py-2 text-sm text-secondary">
          Aucun emploi du temps généré : placez les cours vous-même dans la grille ci-dessous, sans lancer de
          génération.
        </p>
      )}
      <WeekGrid
        project={project}
        lookups={tables.lookups}
        kind={kind}
        entityId={entityId}
        busy={tables.busy}
        unavailable={tables.unavailable}
        sessions={tables.sessions}
        editing={editing}
        drag={drag}
        highlight={highlight}
        scrollBox={scrollBox}
      />
      <SwapDialog
        project={project}
        swap={editing.swap}
        swapping={editing.swapping}
        onCancel={editing.cancelSwap}
        onConfirm={() => void editing.confirmSwap()}
      />
    </div>
  );
}
