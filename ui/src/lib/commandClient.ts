import type {
  BackupEntry,
  BatchImportResult,
  ClassImportResult,
  ImportClassJob,
  ImportedSession,
  Issue,
  NewYearCarryOver,
  StoredYearConflict,
  SubjectCatalogEntry,
  SurveillantSuggestion,
  SwapPreview,
  TimetableFaults,
} from './commandAnswers';
import type {
  ActivityInput,
  AttendanceReason,
  AttendanceStatus,
  Constraint,
  GenerationResult,
  Institution,
  InstitutionInfo,
  JsonValue,
  StudentSetLevel,
  SurveillanceConstraintKind,
  SurveillanceSession,
  SurveillanceSettings,
  SurveillantKind,
  TimeGrid,
  TimeSlot,
} from './documentTypes';
import { invokeCommand } from './host/host';

// The backend's events come and go beside the commands: "generation-progress" in, "frontend-ready" out.
export { emitEvent, listenToEvent } from './host/host';
export type { HostEvent, Unlisten } from './host/host';

/** A constraint as an editor builds it; the client gives it its id. */
export type ConstraintDraft = Omit<Constraint, 'id'> & { id?: string | null };

/** An exam session that may not have its id yet. */
export type SurveillanceSessionDraft = Omit<SurveillanceSession, 'id'> & { id?: string | null };

/** The person a suggestion would replace; either part may be unknown. */
export interface ReplacedSurveillant {
  kind?: SurveillantKind | null;
  id?: string | null;
}

/**
 * Sends one command. The answer is the backend's, parsed but not checked, and a refusal rejects with
 * the backend's own value (an "invalid args" text or the handler's French sentence): callers show it
 * after their own prefix, so nothing here wraps or retries it.
 */
function send<T>(command: string, args?: Record<string, unknown>): Promise<T> {
  return invokeCommand(command, args) as Promise<T>;
}

/** Constraints and exam sessions keep the id the interface gives them, so the interface makes it. */
function newId(): string {
  return crypto.randomUUID();
}

/**
 * The one way the interface reaches the backend: one method per command, each sending the command's
 * argument keys in the order the backend reads them (see commandTable.ts, which tests hold it to).
 */
export const commandClient = {
  getInstitution: () => send<Institution>('get_institution'),
  assistantRead: (tool: string, args: JsonValue = {}) => send<JsonValue>('assistant_read', { tool, args }),
  restoreInstitution: (institution: Institution) => send<Institution>('restore_institution', { institution }),
  getSubjectCatalog: () => send<SubjectCatalogEntry[]>('get_subject_catalog'),
  setTimeGrid: (grid: TimeGrid) => send<Institution>('set_time_grid', { grid }),
  setInstitutionInfo: (name: string, info: InstitutionInfo) =>
    send<Institution>('set_institution_info', { name, info }),

  addTeacher: (
    name: string,
    shortName: string,
    subjectIds: readonly string[],
    matricule: string | null = null,
    officialHours: number | null = null,
    assignedClassIds: readonly string[] = [],
  ) =>
    send<Institution>('add_teacher', {
      name,
      shortName,
      subjectIds,
      matricule,
      officialHours,
      assignedClassIds,
    }),
  updateTeacher: (
    id: string,
    name: string,
    shortName: string,
    subjectIds: readonly string[],
    matricule: string | null = null,
    officialHours: number | null = null,
    assignedClassIds: readonly string[] = [],
  ) =>
    send<Institution>('update_teacher', {
      id,
      name,
      shortName,
      subjectIds,
      matricule,
      officialHours,
      assignedClassIds,
    }),
  deleteTeacher: (id: string) => send<Institution>('delete_teacher', { id }),

  addSubject: (name: string, shortName: string) => send<Institution>('add_subject', { name, shortName }),
  updateSubject: (id: string, name: string, shortName: string) =>
    send<Institution>('update_subject', { id, name, shortName }),
  setSubjectLevelHours: (subjectId: string, levelId: string, hours: number | null) =>
    send<Institution>('set_subject_level_hours', { subjectId, levelId, hours }),
  deleteSubject: (id: string) => send<Institution>('delete_subject', { id }),

  addRoom: (
    name: string,
    capacity: number,
    isShared: boolean,
    roomType: string | null = null,
    mainClassId: string | null = null,
  ) => send<Institution>('add_room', { name, capacity, isShared, roomType, mainClassId }),
  updateRoom: (
    id: string,
    name: string,
    capacity: number,
    isShared: boolean,
    roomType: string | null = null,
    mainClassId: string | null = null,
  ) => send<Institution>('update_room', { id, name, capacity, isShared, roomType, mainClassId }),
  deleteRoom: (id: string) => send<Institution>('delete_room', { id }),

  addStudentSet: (
    name: string,
    parentId: string | null,
    level: StudentSetLevel,
    studentCount: number,
    memberClassIds: readonly string[] = [],
  ) => send<Institution>('add_student_set', { name, parentId, level, studentCount, memberClassIds }),
  updateStudentSet: (
    id: string,
    name: string,
    parentId: string | null,
    level: StudentSetLevel,
    studentCount: number,
    memberClassIds: readonly string[] = [],
  ) => send<Institution>('update_student_set', { id, name, parentId, level, studentCount, memberClassIds }),
  deleteStudentSet: (id: string) => send<Institution>('delete_student_set', { id }),

  addVacation: (name: string, allowedSlots: readonly TimeSlot[]) =>
    send<Institution>('add_vacation', { name, allowedSlots }),
  updateVacation: (id: string, name: string, allowedSlots: readonly TimeSlot[]) =>
    send<Institution>('update_vacation', { id, name, allowedSlots }),
  deleteVacation: (id: string) => send<Institution>('delete_vacation', { id }),
  /** A null `vacationId` detaches the student set from its vacation. */
  setStudentSetVacation: (id: string, vacationId: string | null) =>
    send<Institution>('set_student_set_vacation', { id, vacationId }),

  addActivity: (activity: ActivityInput) => send<Institution>('add_activity', { activity }),
  updateActivity: (id: string, activity: ActivityInput) =>
    send<Institution>('update_activity', { id, activity }),
  deleteActivity: (id: string) => send<Institution>('delete_activity', { id }),
  permuteTeacherActivities: (
    activityAId: string,
    teacherAId: string,
    activityBId: string,
    teacherBId: string,
  ) => send<Institution>('permute_teacher_activities', { activityAId, teacherAId, activityBId, teacherBId }),

  importTimetableSessions: (studentSetId: string, sessions: readonly ImportedSession[]) =>
    send<ClassImportResult>('import_timetable_sessions', { studentSetId, sessions }),
  importTimetableBatch: (jobs: readonly ImportClassJob[], replaceExisting: boolean) =>
    send<BatchImportResult>('import_timetable_batch', { jobs, replaceExisting }),

  detachClassFromActivity: (activityId: string, studentSetId: string) =>
    send<Institution>('detach_class_from_activity', { activityId, studentSetId }),
  moveBlock: (activityId: string, blockIndex: number, day: number, period: number) =>
    send<Institution>('move_block', { activityId, blockIndex, day, period }),
  unlockBlock: (activityId: string, blockIndex: number) =>
    send<Institution>('unlock_block', { activityId, blockIndex }),
  unplaceBlock: (activityId: string, blockIndex: number) =>
    send<Institution>('unplace_block', { activityId, blockIndex }),
  checkSlotAvailability: (activityId: string, blockIndex: number) =>
    send<TimeSlot[]>('check_slot_availability', { activityId, blockIndex }),
  previewSwap: (activityId: string, blockIndex: number, day: number, period: number) =>
    send<SwapPreview>('preview_swap', { activityId, blockIndex, day, period }),
  applySwap: (activityId: string, blockIndex: number, day: number, period: number) =>
    send<Institution>('apply_swap', { activityId, blockIndex, day, period }),

  /** Whatever id the constraint holds, it is added under a new one. */
  addConstraint: (constraint: ConstraintDraft) =>
    send<Institution>('add_constraint', { constraint: { ...constraint, id: newId() } }),
  /** The constraint is sent under `id`, even when its own id says otherwise. */
  updateConstraint: (id: string, constraint: ConstraintDraft) =>
    send<Institution>('update_constraint', { id, constraint: { ...constraint, id } }),
  deleteConstraint: (id: string) => send<Institution>('delete_constraint', { id }),

  /** A null date clears it. */
  setAcademicCalendar: (yearStartDate: string | null, yearEndDate: string | null) =>
    send<Institution>('set_academic_calendar', { yearStartDate, yearEndDate }),
  addNonTeachingPeriod: (label: string, startDate: string, endDate: string) =>
    send<Institution>('add_non_teaching_period', { label, startDate, endDate }),
  updateNonTeachingPeriod: (id: string, label: string, startDate: string, endDate: string) =>
    send<Institution>('update_non_teaching_period', { id, label, startDate, endDate }),
  deleteNonTeachingPeriod: (id: string) => send<Institution>('delete_non_teaching_period', { id }),

  addAttendanceException: (
    activityId: string,
    blockIndex: number,
    date: string,
    status: AttendanceStatus,
    makeupDate: string | null,
    note: string | null,
    reason: AttendanceReason | null = null,
  ) =>
    send<Institution>('add_attendance_exception', {
      activityId,
      blockIndex,
      date,
      status,
      makeupDate,
      note,
      reason,
    }),
  updateAttendanceException: (
    id: string,
    status: AttendanceStatus,
    makeupDate: string | null,
    note: string | null,
    reason: AttendanceReason | null,
    validated: boolean,
  ) => send<Institution>('update_attendance_exception', { id, status, makeupDate, note, reason, validated }),
  deleteAttendanceException: (id: string) => send<Institution>('delete_attendance_exception', { id }),

  // The three generation commands report their progress through "generation-progress" events while
  // the call is pending; cancelGeneration can be sent meanwhile.
  generateTimetable: (maxIterations: number) =>
    send<GenerationResult>('generate_timetable', { maxIterations }),
  completeTimetable: () => send<GenerationResult>('complete_timetable'),
  setLocksBulk: (scope: string, ids: readonly string[], lock: boolean) =>
    send<Institution>('set_locks_bulk', { scope, ids, lock }),
  precheckGeneration: () => send<Issue[]>('precheck_generation'),
  listIssues: () => send<Issue[]>('list_issues'),
  countTimetableFaults: () => send<TimetableFaults | null>('count_timetable_faults'),
  generateExact: (seconds: number, minimalChange: boolean) =>
    send<GenerationResult>('generate_exact', { seconds, minimalChange }),
  cancelGeneration: () => send<null>('cancel_generation'),
  restoreGeneration: (historyId: string) => send<Institution>('restore_generation', { historyId }),

  saveProject: (path: string) => send<null>('save_project', { path }),
  loadProject: (path: string) => send<Institution>('load_project', { path }),
  resetProject: () => send<Institution>('reset_project'),
  exportTextFile: (path: string, content: string) => send<null>('export_text_file', { path, content }),
  /** The file's bytes as Base64 text, or a Blob of that text (a PDF made in the PDF worker). */
  exportBinaryFile: (path: string, contentBase64: string | Blob) =>
    send<null>('export_binary_file', { path, contentBase64 }),
  readTextFile: (path: string) => send<string>('read_text_file', { path }),
  /** Resolves with the file's bytes as Base64 text. */
  readBinaryFileBase64: (path: string) => send<string>('read_binary_file', { path }),

  listSchoolYears: () => send<string[]>('list_school_years'),
  /** Null, or the stored year a switch now would overwrite while it holds another school's project. */
  storedYearConflict: () => send<StoredYearConflict | null>('stored_year_conflict'),
  /** Refused while the held year's file holds another school's project, unless `replaceStoredYear`. */
  switchSchoolYear: (
    year: string,
    carryOver: NewYearCarryOver = { classes: false, assignments: false },
    replaceStoredYear = false,
  ) => send<Institution>('switch_school_year', { year, carryOver, replaceStoredYear }),

  persistCurrentSession: () => send<null>('persist_current_session'),
  /** Null when neither a session nor a readable backup exists. */
  loadCurrentSession: () => send<Institution | null>('load_current_session'),
  listBackups: () => send<BackupEntry[]>('list_backups'),
  restoreBackup: (filename: string) => send<Institution>('restore_backup', { filename }),

  addEvaluationPeriod: (name: string, notes: string) =>
    send<Institution>('add_evaluation_period', { name, notes }),
  updateEvaluationPeriod: (id: string, name: string, notes: string) =>
    send<Institution>('update_evaluation_period', { id, name, notes }),
  deleteEvaluationPeriod: (id: string) => send<Institution>('delete_evaluation_period', { id }),
  /** Keeps the session's id when it has one. */
  addSurveillanceSession: (session: SurveillanceSessionDraft) =>
    send<Institution>('add_surveillance_session', { session: { ...session, id: session.id ?? newId() } }),
  /** Every session is added under a new id, even one that had an id already (a copied template). */
  addSurveillanceSessionsBulk: (sessions: readonly SurveillanceSessionDraft[]) =>
    send<Institution>('add_surveillance_sessions_bulk', {
      sessions: sessions.map((session) => ({ ...session, id: newId() })),
    }),
  updateSurveillanceSession: (id: string, session: SurveillanceSessionDraft) =>
    send<Institution>('update_surveillance_session', { id, session: { ...session, id } }),
  deleteSurveillanceSession: (id: string) => send<Institution>('delete_surveillance_session', { id }),
  addAdditionalStaff: (name: string) => send<Institution>('add_additional_staff', { name }),
  updateAdditionalStaff: (id: string, name: string) =>
    send<Institution>('update_additional_staff', { id, name }),
  deleteAdditionalStaff: (id: string) => send<Institution>('delete_additional_staff', { id }),
  addSurveillanceDiscipline: (name: string) => send<Institution>('add_surveillance_discipline', { name }),
  updateSurveillanceDiscipline: (id: string, name: string) =>
    send<Institution>('update_surveillance_discipline', { id, name }),
  deleteSurveillanceDiscipline: (id: string) => send<Institution>('delete_surveillance_discipline', { id }),

  setSurveillanceSettings: (settings: SurveillanceSettings) =>
    send<Institution>('set_surveillance_settings', { settings }),
  addSurveillanceConstraint: (kind: SurveillanceConstraintKind, isHard: boolean) =>
    send<Institution>('add_surveillance_constraint', { kind, isHard }),
  deleteSurveillanceConstraint: (id: string) => send<Institution>('delete_surveillance_constraint', { id }),
  generateSurveillanceSchedule: (periodId: string) =>
    send<Institution>('generate_surveillance_schedule', { periodId }),
  restoreSurveillanceGeneration: (historyId: string) =>
    send<Institution>('restore_surveillance_generation', { historyId }),
  addManualSurveillanceAssignment: (sessionId: string, kind: SurveillantKind, id: string) =>
    send<Institution>('add_manual_surveillance_assignment', { sessionId, kind, id }),
  /** Exam templates are stored as the interface sends them. */
  setSurveillanceTemplates: (templates: readonly JsonValue[]) =>
    send<Institution>('set_surveillance_templates', { templates }),
  /** Without `replacing`, suggests people for a free place rather than replacements. */
  suggestSurveillants: (sessionId: string, replacing?: ReplacedSurveillant | null) =>
    send<SurveillantSuggestion[]>('suggest_surveillants', {
      sessionId,
      replacingKind: replacing?.kind ?? null,
      replacingId: replacing?.id ?? null,
    }),
  removeSurveillanceAssignment: (sessionId: string, kind: SurveillantKind, id: string) =>
    send<Institution>('remove_surveillance_assignment', { sessionId, kind, id }),
  swapSurveillanceAssignments: (
    sessionIdA: string,
    kindA: SurveillantKind,
    idA: string,
    sessionIdB: string,
    kindB: SurveillantKind,
    idB: string,
  ) => send<Institution>('swap_surveillance_assignments', { sessionIdA, kindA, idA, sessionIdB, kindB, idB }),
};

export type CommandClient = typeof commandClient;
