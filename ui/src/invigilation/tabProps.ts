import type { Institution } from '../lib/documentTypes';

/** What the invigilation page hands each of its tabs: the project and the period being worked on. */
export interface TabProps {
  project: Institution;
  periodId: string | null;
  onChoosePeriod: (id: string | null) => void;
}
