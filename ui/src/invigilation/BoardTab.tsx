import type { TabProps } from './InvigilationPage';

export function BoardTab(_props: TabProps) {
  return null;
}
