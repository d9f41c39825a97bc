/**
 * Types of the project document and of the command answers, in the JSON form the backend writes
 * (snake_case keys). Records whose fields the interface does not read yet are declared as open
 * records, so their names are already in place for the code that will fill them in.
 */

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** A record whose fields are not typed yet: its keys are the document's snake_case keys. */
export type DocumentRecord = { [key: string]: unknown };

export type Institution = DocumentRecord;
export type InstitutionInfo = DocumentRecord;
export type TimeGrid = DocumentRecord;
export type ActivityInput = DocumentRecord;
export type SurveillanceSettings = DocumentRecord;
export type ImportedSession = DocumentRecord;
export type ImportClassJob = DocumentRecord;

export type GenerationResult = DocumentRecord;
export type Issue = DocumentRecord;
export type SwapPreview = DocumentRecord;
export type SurveillantSuggestion = DocumentRecord;
export type ClassImportResult = DocumentRecord;
export type BatchImportResult = DocumentRecord;

/** One cell of the weekly grid; both indices count from 0, break periods included. */
export interface TimeSlot {
  day: number;
  period: number;
}

export type StudentSetLevel = 'Year' | 'Class' | 'Group' | 'Subgroup';

export type AttendanceStatus = 'Absent' | 'MadeUp' | 'Cancelled';

export type AttendanceReason =
  'PersonalLeave' | 'Strike' | 'Exam' | 'Visit' | 'Incident' | 'Death' | 'Council' | 'Holiday' | 'Other';

/** Which list a surveillant's id points into: the teachers, or the additional staff. */
export type SurveillantKind = 'Teacher' | 'Staff';

/** A variant without data is written as its bare name, the others as a one-key object. */
export type ConstraintKind = string | { [variant: string]: DocumentRecord };

export type SurveillanceConstraintKind = { [variant: string]: DocumentRecord };

export interface Constraint {
  id: string;
  kind: ConstraintKind;
  is_hard: boolean;
}

/** An exam session, whose id the interface makes (the backend keeps it). */
export interface SurveillanceSession {
  id: string;
  period_id: string;
  subject_id: string;
  student_set_id: string;
  /** 2025-06-12 */
  date: string;
  /** 08:00 */
  start_time: string;
  duration_hours: number;
  room_id: string;
  required_surveillants: number;
}

/** What a new school year takes over from the current one. */
export interface NewYearCarryOver {
  classes: boolean;
  /** Only has an effect together with `classes`. */
  assignments: boolean;
}

export interface BackupEntry {
  filename: string;
  unix_secs: number;
}

/** One subject of the built-in catalogue. */
export type SubjectCatalogEntry = [name: string, shortName: string];
