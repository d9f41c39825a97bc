import { useMemo, useState } from 'react';

import { Button } from '../../kit/Button';
import type { Institution } from '../../lib/documentTypes';
import { orphanedDeclarations } from '../../lib/followUp/declarationMatching';
import { OrphanDeclarationsDialog } from './OrphanDeclarationsDialog';

/**
 * The declarations no session of the timetable meets any more (a new timetable moved their
 * session to another day, or their course is gone): the figures no longer count them, so the page
 * says how many and lets the user see and delete them.
 */
export function OrphanDeclarationsBanner({ project }: { project: Institution }) {
  const orphans = useMemo(() => orphanedDeclarations(project), [project]);
  const [open, setOpen] = useState(false);
  if (orphans.length === 0 && !open) return null;
  return (
    <>
      {orphans.length > 0 && (
        <section
          aria-label="Déclarations sans séance"
          className="flex flex-wrap items-center gap-3 rounded-xl border border-warning/40 bg-warning-bg px-4 py-3 text-sm text-warning"
        >
          <span className="flex-1">
            <strong>{orphans.length}</strong>
            {" déclaration(s) ne correspondent plus à une séance de l'emploi du temps"}
          </span>
          <Button size="sm" variant="secondary" onClick={() => setOpen(true)}>
            Voir la liste
          </Button>
        </section>
      )}
      {open && (
        <OrphanDeclarationsDialog project={project} orphans={orphans} onClose={() => setOpen(false)} />
      )}
    </>
  );
}
