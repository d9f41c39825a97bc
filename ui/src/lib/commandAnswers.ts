/**
 * The answers and arguments of the commands that work outside the project document, in the JSON
 * form the backend writes (the same conventions as the project's own types).
 */
import type { DocumentRecord, Institution, TimeSlot } from './documentTypes';

/** One imported course already on the grid: 0-based day and first period (breaks counted). */
export interface ImportedSession {
  day: number;
  period: number;
  duration: number;
  subject_name: string;
  /** Empty when the file named no teacher: the backend then skips the course with its reason. */
  teacher_name: string;
  /** The project teacher chosen among namesakes: the name alone cannot tell them apart. */
  teacher_id?: string;
}

/** The courses of one class within a batch import. */
export interface ImportClassJob {
  student_set_id: string;
  sessions: ImportedSession[];
}
/** The answer of `preview_swap`: the session in the way and the start it would move to. */
export interface SwapPreview {
  occupant_activity_id: string;
  occupant_block_index: number;
  relocated_slot: TimeSlot;
}
export type SurveillantSuggestion = DocumentRecord;

/** The answer of `import_timetable_sessions`: the project after it, with the class's figures and notes. */
export interface ClassImportResult {
  institution: Institution;
  sessions_imported: number;
  skip_reasons: string[];
  teachers_created: string[];
  subjects_created: string[];
  created_activity_ids: string[];
  joined_activity_ids: string[];
  not_placed: string[];
  placed_despite_constraints: number;
}

/** What a batch answer keeps of one class. */
export interface ClassImportReport {
  student_set_id: string;
  sessions_imported: number;
  skip_reasons: string[];
  not_placed: string[];
  placed_despite_constraints: number;
}

/** The answer of `import_timetable_batch`; the removal figures are 0 and empty without replacement. */
export interface BatchImportResult {
  institution: Institution;
  classes: ClassImportReport[];
  teachers_created: string[];
  subjects_created: string[];
  courses_removed: number;
  teachers_removed: string[];
  subjects_removed: string[];
  /** Option groups whose courses the replacement kept: one of their classes was not imported. */
  groups_kept: string[];
}

/** A record an issue concerns; `block` names one session of an activity. */
export interface IssueRef {
  kind: 'activity' | 'class' | 'teacher' | 'room';
  id: string;
  label: string;
  block: number | null;
}

/** A repair the problems centre may offer for an issue. */
export interface IssueAction {
  kind: 'open_activity' | 'unlock' | 'complete';
  label: string;
  activity_id: string | null;
  block: number | null;
}

/** The session an issue is about: its start and the periods it covers. */
export interface IssueSlot {
  day: number;
  period: number;
  duration: number;
}

export type IssueSeverity = 'critical' | 'warning' | 'info';

/** Counts under the four quality headings of a timetable. */
export interface FaultCounters {
  teachers: number;
  classes: number;
  gaps: number;
  preferences: number;
}

/** The answer of `count_timetable_faults`: every fault, and those that break a hard rule. */
export interface TimetableFaults extends FaultCounters {
  hard: FaultCounters;
}

/** One finding of the pre-generation checks or of the timetable scan, texts in French. */
export interface Issue {
  severity: IssueSeverity;
  category: string;
  message: string;
  hint: string;
  refs: IssueRef[];
  slot: IssueSlot | null;
  actions: IssueAction[];
}

/** What a new school year takes over from the current one. */
export interface NewYearCarryOver {
  classes: boolean;
  /** Only has an effect together with `classes`. */
  assignments: boolean;
}

/** A stored year that a switch would overwrite while it holds another school's project. */
export interface StoredYearConflict {
  year: string;
  stored_name: string;
  held_name: string;
}

export interface BackupEntry {
  filename: string;
  unix_secs: number;
  /** Why the point was taken: '' every 30 minutes, else "Avant restauration" or "Avant ouverture". */
  reason: string;
  /** The school and year it holds; '' when the file could not be read. */
  school: string;
  school_year: string;
}

/** One subject of the built-in catalogue. */
export type SubjectCatalogEntry = [name: string, shortName: string];
