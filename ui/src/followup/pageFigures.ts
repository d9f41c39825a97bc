import type { Institution, Teacher } from '../lib/documentTypes';
import {
  declaredSessions,
  teacherFollowUps,
  type FollowUpSession,
  type TeacherFollowUp,
} from '../lib/followUp/followUp';
import { todayDate } from '../lib/followUp/civilDate';
import { isFollowUpConfigured } from '../lib/followUp/followUpIndex';

/** An absent session of one teacher: a course of two teachers gives two entries. */
export interface AbsenceToMakeUp {
  teacher: Teacher;
  session: FollowUpSession;
}

/** What the page shows of the whole year, derived once per project. */
export interface PageFigures {
  configured: boolean;
  /** By teacher id, every teacher of the project. */
  followUps: ReadonlyMap<string, TeacherFollowUp>;
  /** Sessions whose declaration waits for validation, counted once per teacher. */
  pendingCount: number;
  /** By date; one date in the teachers' order. */
  absencesToMakeUp: AbsenceToMakeUp[];
}

function derive(project: Institution, today: string): PageFigures {
  const followUps = teacherFollowUps(project, today);
  let pendingCount = 0;
  const absencesToMakeUp: AbsenceToMakeUp[] = [];
  for (const teacher of project.teachers) {
    for (const session of declaredSessions(project, teacher.id, today)) {
      if (session.exceptionId !== null && !session.validated) pendingCount += 1;
      if (session.status === 'Absent') absencesToMakeUp.push({ teacher, session });
    }
  }
  absencesToMakeUp.sort((a, b) =>
    a.session.date < b.session.date ? -1 : a.session.date > b.session.date ? 1 : 0,
  );
  return { configured: isFollowUpConfigured(project), followUps, pendingCount, absencesToMakeUp };
}

let latest: { project: Institution; today: string; figures: PageFigures } | null = null;

/**
 * The page's figures of the project, computed once per project and day: every card, dialog and
 * render of one project reads the same result, and a new project (each change) computes them again.
 */
export function pageFigures(project: Institution, today: string = todayDate()): PageFigures {
  if (latest?.project !== project || latest.today !== today)
    latest = { project, today, figures: derive(project, today) };
  return latest.figures;
}
