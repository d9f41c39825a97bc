/** Which of a teacher's sessions the register lists. */
import type { FollowUpSession, SessionStatus } from '../../lib/followUp/followUp';

export type RegisterView = 'day' | 'month' | 'custom' | 'all';

export interface RegisterFilter {
  view: RegisterView;
  day: string;
  /** "YYYY-MM", or '' for every month. */
  month: string;
  /** Each bound optional ('' leaves that side open). */
  from: string;
  to: string;
  status: SessionStatus | null;
}

export function registerSessions(
  sessions: readonly FollowUpSession[],
  filter: RegisterFilter,
): FollowUpSession[] {
  return sessions.filter((session) => {
    if (filter.status !== null && session.status !== filter.status) return false;
    if (filter.view === 'day') return session.date === filter.day;
    if (filter.view === 'month') return filter.month === '' || session.date.startsWith(filter.month);
    if (filter.view === 'custom') {
      return (
        (filter.from === '' || session.date >= filter.from) && (filter.to === '' || session.date <= filter.to)
      );
    }
    return true;
  });
}

/** The months in which the teacher has sessions, in calendar order. */
export function monthsOf(sessions: readonly FollowUpSession[]): string[] {
  return [...new Set(sessions.map((session) => session.date.slice(0, 7)))].sort();
}
