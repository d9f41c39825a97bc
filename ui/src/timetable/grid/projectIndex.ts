import type { Activity, Institution } from '../../lib/documentTypes';
import {
  busyTable,
  type BusyTable,
  entitiesOfKind,
  type EntityKind,
  type NamedEntity,
  unavailabilityTable,
  type UnavailabilityTable,
} from './gridTables';
import { type Lookups, makeLookups } from './sessionText';

/** One kind's entities with who is busy or unavailable where. */
export interface KindTables {
  entities: NamedEntity[];
  busy: BusyTable;
  unavailable: UnavailabilityTable;
}

/** The tables the grids, the finder and the page read from one version of the project. */
export interface ProjectIndex {
  lookups: Lookups;
  activities: Map<string, Activity>;
  tables: (kind: EntityKind) => KindTables;
}

// The store replaces the project object on every change and never edits one in place, so the
// object is its own version: a grid opened after the finder, or the next grid, finds the tables
// already built, and an old version's tables go with it.
const built = new WeakMap<Institution, ProjectIndex>();

/** The project's index, built on first use and then shared until the project changes. */
export function projectIndex(project: Institution): ProjectIndex {
  const known = built.get(project);
  if (known) return known;
  const perKind = new Map<EntityKind, KindTables>();
  let lookups: Lookups | null = null;
  let activities: Map<string, Activity> | null = null;
  const index: ProjectIndex = {
    get lookups() {
      return (lookups ??= makeLookups(project));
    },
    get activities() {
      return (activities ??= new Map(project.activities.map((activity) => [activity.id, activity])));
    },
    tables(kind) {
      let tables = perKind.get(kind);
      if (!tables) {
        tables = {
          entities: entitiesOfKind(project, kind),
          busy: busyTable(project, kind),
          unavailable: unavailabilityTable(project, kind),
        };
        perKind.set(kind, tables);
      }
      return tables;
    },
  };
  built.set(project, index);
  return index;
}
