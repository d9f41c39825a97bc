/**
 * Types of the project document and of the command answers, in the JSON form the backend writes
 * (snake_case keys, every key present, null for an empty optional value). Enums without data are
 * their variant's name; enums with data are an object of one key, the variant's name.
 */

export type JsonValue = null | boolean | number | string | JsonValue[] | { [key: string]: JsonValue };

/** An answer whose fields the interface does not read yet: its keys are the backend's snake_case keys. */
export type DocumentRecord = { [key: string]: unknown };

// The school and its weekly grid.

export type SchoolType = 'Cem' | 'Lycee' | 'Mixte';

export interface InstitutionInfo {
  school_type: SchoolType;
  address: string;
  region: string;
  academie: string;
  ief: string;
  director_name: string;
  phone: string;
  email: string;
  /** "2026-2027"; also names the year's saved project. */
  school_year: string;
}

export interface Period {
  /** Usually the clock range, "8h-9h". */
  label: string;
  is_break: boolean;
}

export interface TimeGrid {
  days: string[];
  periods: Period[];
}

/** One cell of the weekly grid; both indices count from 0, break periods included. */
export interface TimeSlot {
  day: number;
  period: number;
}

// Core records.

export interface Teacher {
  id: string;
  name: string;
  short_name: string;
  subject_ids: string[];
  matricule: string | null;
  /** Weekly hours; null when none is recorded, which differs from 0. */
  official_hours: number | null;
  assigned_class_ids: string[];
}

export interface Subject {
  id: string;
  name: string;
  short_name: string;
  /** "#2a78d6" */
  color: string;
  /** Weekly hours keyed by student-set id. */
  hours_by_level: { [studentSetId: string]: number };
}

export interface Room {
  id: string;
  name: string;
  capacity: number;
  is_shared: boolean;
  room_type: string | null;
  main_class_id: string | null;
}

export type StudentSetLevel = 'Year' | 'Class' | 'Group' | 'Subgroup';

export interface StudentSet {
  id: string;
  name: string;
  parent_id: string | null;
  level: StudentSetLevel;
  student_count: number;
  /** An option group's classes. */
  member_class_ids: string[];
  vacation_id: string | null;
}

export interface Vacation {
  id: string;
  name: string;
  /** An empty list restricts nothing. */
  allowed_slots: TimeSlot[];
}

// Activities and constraints.

export type BlockRelation = 'Free' | 'DifferentDay' | 'AdjacentSameDay';

export interface ActivityBlock {
  /** Consecutive periods. */
  duration: number;
  relation: BlockRelation;
  locked_slot: TimeSlot | null;
}

export interface Activity {
  id: string;
  subject_id: string;
  teacher_ids: string[];
  student_set_ids: string[];
  room_id: string | null;
  preferred_room_ids: string[];
  blocks: ActivityBlock[];
  option_group_id: string | null;
}

/** An activity as the interface sends it to be added or updated: the backend gives the id. */
export type ActivityInput = Omit<Activity, 'id'>;

type Slots = TimeSlot[];

/** The fields of each constraint kind, by the kind's name. */
export interface ConstraintKindFields {
  TeacherNotAvailable: { teacher_id: string; slots: Slots };
  StudentSetNotAvailable: { student_set_id: string; slots: Slots };
  RoomNotAvailable: { room_id: string; slots: Slots };
  SubjectAvoidSlots: { subject_id: string; slots: Slots };
  MaxActivitiesPerDayTeacher: { teacher_id: string; max: number };
  MaxActivitiesPerDayStudentSet: { student_set_id: string; max: number };
  MinGapsBetweenActivitiesTeacher: { teacher_id: string; min_gaps: number };
  MaxHolesPerDayTeacher: { teacher_id: string; max: number };
  MaxHolesPerDayStudentSet: { student_set_id: string; max: number };
  TeacherMaxDaysPerWeek: { teacher_id: string; max: number };
  StudentSetMaxDaysPerWeek: { student_set_id: string; max: number };
  MinActivitiesPerDayTeacher: { teacher_id: string; min: number };
  MinActivitiesPerDayStudentSet: { student_set_id: string; min: number };
  MaxConsecutiveHoursTeacher: { teacher_id: string; max: number };
  MaxConsecutiveHoursStudentSet: { student_set_id: string; max: number };
  TeacherAvoidSlots: { teacher_id: string; slots: Slots };
  StudentSetAvoidSlots: { student_set_id: string; slots: Slots };
  ActivitiesNotSameDay: { activity_id_a: string; activity_id_b: string };
  TeacherSubjectAvoidSlots: { teacher_id: string; subject_id: string; slots: Slots };
  TeacherStudentSetAvoidSlots: { teacher_id: string; student_set_id: string; slots: Slots };
  SubjectTeachersDayOff: { subject_ids: string[]; day: number };
  DayEndsAfterPeriod: { day: number; last_period: number };
  AllClassesAvoidSlots: { slots: Slots };
  TeacherStartsAtPeriod: { teacher_id: string; period: number };
  SubjectOnlyBeforePeriod: { subject_id: string; period: number };
  AllTeachersMinDaysOff: { min_days_off: number };
  AllTeachersMinHoursPerDay: { min: number };
  AllTeachersMaxHolesPerDay: { max: number };
  AllClassesMaxHolesPerDay: { max: number };
  TeacherConsecutiveDays: { teacher_id: string; days: number };
  TeacherSameClassOncePerDay: Record<string, never>;
  OneHourBlocksFromPeriod: { period: number };
}

/** An object of exactly one key of `Fields`, holding that key's fields. */
type OneKeyOf<Fields> = { [Name in keyof Fields]: { [Only in Name]: Fields[Name] } }[keyof Fields];

export type ConstraintKindName = keyof ConstraintKindFields;

export type ConstraintKind = OneKeyOf<ConstraintKindFields>;

export interface Constraint {
  /** The id the interface gave the constraint. */
  id: string;
  kind: ConstraintKind;
  is_hard: boolean;
}

// Generated timetable and its report.

export interface PlacedActivity {
  activity_id: string;
  block_index: number;
  /** The block's first period. */
  start: TimeSlot;
  room_id: string | null;
}

/** Four sub-scores from 0 to 100. */
export interface QualityBreakdown {
  teachers: number;
  classes: number;
  gaps: number;
  preferences: number;
}

export interface GenerationResult {
  placements: PlacedActivity[];
  /** One entry per unplaced block: an activity with two unplaced blocks is listed twice. */
  unplaced_activity_ids: string[];
  /** The sum of the four penalty counters. */
  soft_violations: number;
  /** Percentage of blocks placed. */
  score: number;
  diagnostics: string[];
  /** Entry i explains entry i of `unplaced_activity_ids`. */
  unplaced_explanations: string[];
  cancelled: boolean;
  /** null for a cancelled run. */
  quality_breakdown: QualityBreakdown | null;
}

/** The payload of the "generation-progress" event; every key is always present. */
export interface GenerationProgress {
  /** Progress so far, in the unit of `total` (attempts, or seconds of budget). */
  current: number;
  total: number;
  /** The run is in its deep search phase. */
  deep: boolean;
  /** The phase the interface highlights. */
  step: number;
  /** Null when the sender does not know (a heuristic run). */
  placed: number | null;
  placed_total: number | null;
}

/**
 * A timetable that was in force until another replaced it: it counts the dates before
 * `replaced_on`, from the previous replacement's date on.
 */
export interface ReplacedTimetable {
  /** The first date of the timetable that followed. */
  replaced_on: string;
  placements: PlacedActivity[];
}

export interface GenerationHistoryEntry {
  id: string;
  /** Unix seconds. */
  generated_at: number;
  result: GenerationResult;
}

// School year follow-up.

export interface NonTeachingPeriod {
  id: string;
  label: string;
  /** 2025-12-20 */
  start_date: string;
  /** Included in the period. */
  end_date: string;
}

export interface AcademicCalendar {
  year_start_date: string | null;
  year_end_date: string | null;
  non_teaching_periods: NonTeachingPeriod[];
}

export type AttendanceStatus = 'Absent' | 'MadeUp' | 'Cancelled';

export type AttendanceReason =
  'PersonalLeave' | 'Strike' | 'Exam' | 'Visit' | 'Incident' | 'Death' | 'Council' | 'Holiday' | 'Other';

/** A session of the timetable that was not held as planned on one date. */
export interface AttendanceException {
  id: string;
  activity_id: string;
  block_index: number;
  /** 2025-10-06 */
  date: string;
  status: AttendanceStatus;
  makeup_date: string | null;
  note: string | null;
  reason: AttendanceReason | null;
  validated: boolean;
}

// Exam invigilation.

export interface EvaluationPeriod {
  id: string;
  name: string;
  notes: string;
}

/** An exam session, whose id the interface makes (the backend keeps it). */
export interface SurveillanceSession {
  id: string;
  period_id: string;
  /** A subject or an invigilation discipline. */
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

export interface AdditionalStaff {
  id: string;
  name: string;
}

/** An examined discipline that is not a timetable subject, such as a dictation. */
export interface SurveillanceDiscipline {
  id: string;
  name: string;
}

/** Which list a surveillant's id points into: the teachers, or the additional staff. */
export type SurveillantKind = 'Teacher' | 'Staff';

export interface SurveillanceSettings {
  avoid_teacher_own_subject: boolean;
  avoid_teacher_own_class: boolean;
  /** Sessions per person and day; 0: no limit. */
  max_per_day: number;
  /** Decimal hours; 0: no limit. */
  max_hours_per_day: number;
  respect_teaching_schedule: boolean;
  min_hours_per_day: number;
}

/** The fields of each invigilation constraint kind, by the kind's name. */
export interface SurveillanceConstraintKindFields {
  NotAvailable: { kind: SurveillantKind; id: string; session_ids: string[] };
  SubjectPreference: { kind: SurveillantKind; id: string; subject_id: string; prefer: boolean };
  ClassPreference: { kind: SurveillantKind; id: string; student_set_id: string; prefer: boolean };
  RoomPreference: { kind: SurveillantKind; id: string; room_id: string; prefer: boolean };
  MaxAssignments: { kind: SurveillantKind; id: string; max: number };
  MaxPerDay: { kind: SurveillantKind; id: string; max: number };
  RequiredSurveillants: { student_set_id: string; count: number };
}

export type SurveillanceConstraintKind = OneKeyOf<SurveillanceConstraintKindFields>;

export interface SurveillanceConstraint {
  id: string;
  kind: SurveillanceConstraintKind;
  is_hard: boolean;
}

export interface SurveillanceAssignment {
  session_id: string;
  surveillant_kind: SurveillantKind;
  surveillant_id: string;
  /** Fixed by hand: kept by a new plan of its period. */
  locked: boolean;
}

/** An exam session's id and the number of its seats left empty. */
export type UnderstaffedSession = [sessionId: string, missing: number];

export interface SurveillanceGenerationResult {
  assignments: SurveillanceAssignment[];
  understaffed: UnderstaffedSession[];
}

export interface SurveillanceGenerationHistoryEntry {
  id: string;
  /** Unix seconds. */
  generated_at: number;
  result: SurveillanceGenerationResult;
}

/** The whole project: every project file, backup and most command answers. */
export interface Institution {
  name: string;
  info: InstitutionInfo;
  time_grid: TimeGrid;
  teachers: Teacher[];
  subjects: Subject[];
  rooms: Room[];
  student_sets: StudentSet[];
  activities: Activity[];
  constraints: Constraint[];
  vacations: Vacation[];
  last_generation: GenerationResult | null;
  calendar: AcademicCalendar;
  attendance_exceptions: AttendanceException[];
  evaluation_periods: EvaluationPeriod[];
  surveillance_sessions: SurveillanceSession[];
  additional_staff: AdditionalStaff[];
  surveillance_disciplines: SurveillanceDiscipline[];
  surveillance_settings: SurveillanceSettings;
  /** The exam templates: the backend keeps them as they are, object keys in byte order. */
  surveillance_templates: JsonValue[];
  surveillance_constraints: SurveillanceConstraint[];
  last_surveillance_generation: SurveillanceGenerationResult | null;
  surveillance_generation_history: SurveillanceGenerationHistoryEntry[];
  generation_history: GenerationHistoryEntry[];
  /** The timetables in force before `last_generation`, oldest first. */
  replaced_timetables: ReplacedTimetable[];
}
