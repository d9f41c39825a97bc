import type { Institution } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import { lookupsOf, type Lookups } from './lookups';

/** The project the pages show; the shell shows them only once it is loaded. */
export function useProject(): { project: Institution; lookups: Lookups } {
  const project = projectStore((state) => state.institution);
  if (project === null) throw new Error('a record page is shown before the project is loaded');
  return { project, lookups: lookupsOf(project) };
}
