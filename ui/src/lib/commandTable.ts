/**
 * The wire form of every backend command: its name, the client method that sends it, and its argument
 * keys in the order the backend reads them. The backend's own test compares its registered commands with
 * this list, and the client's test checks every method against it, so the two sides cannot drift apart.
 * Shared backend values (the project state, the cancel flag, the application handle) are not arguments
 * and never appear here.
 */
export interface CommandKeys {
  command: string;
  method: string;
  keys: readonly string[];
}

export const commandKeys: ReadonlyArray<CommandKeys> = [
  // School identity, grid and subject catalogue
  { command: 'set_institution_info', method: 'setInstitutionInfo', keys: ['name', 'info'] },
  { command: 'set_time_grid', method: 'setTimeGrid', keys: ['grid'] },
  { command: 'get_subject_catalog', method: 'getSubjectCatalog', keys: [] },
  // Teachers
  {
    command: 'add_teacher',
    method: 'addTeacher',
    keys: ['name', 'shortName', 'subjectIds', 'matricule', 'officialHours', 'assignedClassIds'],
  },
  {
    command: 'update_teacher',
    method: 'updateTeacher',
    keys: ['id', 'name', 'shortName', 'subjectIds', 'matricule', 'officialHours', 'assignedClassIds'],
  },
  { command: 'delete_teacher', method: 'deleteTeacher', keys: ['id'] },
  // Subjects
  { command: 'add_subject', method: 'addSubject', keys: ['name', 'shortName'] },
  { command: 'update_subject', method: 'updateSubject', keys: ['id', 'name', 'shortName'] },
  {
    command: 'set_subject_level_hours',
    method: 'setSubjectLevelHours',
    keys: ['subjectId', 'levelId', 'hours'],
  },
  { command: 'delete_subject', method: 'deleteSubject', keys: ['id'] },
  // Rooms
  {
    command: 'add_room',
    method: 'addRoom',
    keys: ['name', 'capacity', 'isShared', 'roomType', 'mainClassId'],
  },
  {
    command: 'update_room',
    method: 'updateRoom',
    keys: ['id', 'name', 'capacity', 'isShared', 'roomType', 'mainClassId'],
  },
  { command: 'delete_room', method: 'deleteRoom', keys: ['id'] },
  // Student sets
  {
    command: 'add_student_set',
    method: 'addStudentSet',
    keys: ['name', 'parentId', 'level', 'studentCount', 'memberClassIds'],
  },
  {
    command: 'update_student_set',
    method: 'updateStudentSet',
    keys: ['id', 'name', 'parentId', 'level', 'studentCount', 'memberClassIds'],
  },
  { command: 'delete_student_set', method: 'deleteStudentSet', keys: ['id'] },
  // Vacations (school shifts)
  { command: 'add_vacation', method: 'addVacation', keys: ['name', 'allowedSlots'] },
  { command: 'update_vacation', method: 'updateVacation', keys: ['id', 'name', 'allowedSlots'] },
  { command: 'delete_vacation', method: 'deleteVacation', keys: ['id'] },
  { command: 'set_student_set_vacation', method: 'setStudentSetVacation', keys: ['id', 'vacationId'] },
  // Activities
  { command: 'add_activity', method: 'addActivity', keys: ['activity'] },
  { command: 'update_activity', method: 'updateActivity', keys: ['id', 'activity'] },
  { command: 'delete_activity', method: 'deleteActivity', keys: ['id'] },
  // Constraints
  { command: 'add_constraint', method: 'addConstraint', keys: ['constraint'] },
  { command: 'update_constraint', method: 'updateConstraint', keys: ['id', 'constraint'] },
  { command: 'delete_constraint', method: 'deleteConstraint', keys: ['id'] },
  // Academic calendar
  { command: 'set_academic_calendar', method: 'setAcademicCalendar', keys: ['yearStartDate', 'yearEndDate'] },
  {
    command: 'add_non_teaching_period',
    method: 'addNonTeachingPeriod',
    keys: ['label', 'startDate', 'endDate'],
  },
  {
    command: 'update_non_teaching_period',
    method: 'updateNonTeachingPeriod',
    keys: ['id', 'label', 'startDate', 'endDate'],
  },
  { command: 'delete_non_teaching_period', method: 'deleteNonTeachingPeriod', keys: ['id'] },
  // Attendance exceptions (daily follow-up)
  {
    command: 'add_attendance_exception',
    method: 'addAttendanceException',
    keys: ['activityId', 'blockIndex', 'date', 'status', 'makeupDate', 'note', 'reason'],
  },
  {
    command: 'update_attendance_exception',
    method: 'updateAttendanceException',
    keys: ['id', 'status', 'makeupDate', 'note', 'reason', 'validated'],
  },
  { command: 'delete_attendance_exception', method: 'deleteAttendanceException', keys: ['id'] },
  // Generation and checks
  { command: 'generate_timetable', method: 'generateTimetable', keys: ['maxIterations'] },
  { command: 'complete_timetable', method: 'completeTimetable', keys: [] },
  { command: 'cancel_generation', method: 'cancelGeneration', keys: [] },
  { command: 'precheck_generation', method: 'precheckGeneration', keys: [] },
  { command: 'list_issues', method: 'listIssues', keys: [] },
  { command: 'count_timetable_faults', method: 'countTimetableFaults', keys: [] },
  { command: 'restore_generation', method: 'restoreGeneration', keys: ['historyId'] },
  { command: 'generate_exact', method: 'generateExact', keys: ['seconds', 'minimalChange'] },
  // Manual timetable editing
  { command: 'move_block', method: 'moveBlock', keys: ['activityId', 'blockIndex', 'day', 'period'] },
  { command: 'preview_swap', method: 'previewSwap', keys: ['activityId', 'blockIndex', 'day', 'period'] },
  { command: 'apply_swap', method: 'applySwap', keys: ['activityId', 'blockIndex', 'day', 'period'] },
  { command: 'check_slot_availability', method: 'checkSlotAvailability', keys: ['activityId', 'blockIndex'] },
  { command: 'unlock_block', method: 'unlockBlock', keys: ['activityId', 'blockIndex'] },
  { command: 'unplace_block', method: 'unplaceBlock', keys: ['activityId', 'blockIndex'] },
  { command: 'set_locks_bulk', method: 'setLocksBulk', keys: ['scope', 'ids', 'lock'] },
  {
    command: 'detach_class_from_activity',
    method: 'detachClassFromActivity',
    keys: ['activityId', 'studentSetId'],
  },
  {
    command: 'permute_teacher_activities',
    method: 'permuteTeacherActivities',
    keys: ['activityAId', 'teacherAId', 'activityBId', 'teacherBId'],
  },
  // Invigilation: evaluation periods, exam sessions, staff and disciplines
  { command: 'add_evaluation_period', method: 'addEvaluationPeriod', keys: ['name', 'notes'] },
  { command: 'update_evaluation_period', method: 'updateEvaluationPeriod', keys: ['id', 'name', 'notes'] },
  { command: 'delete_evaluation_period', method: 'deleteEvaluationPeriod', keys: ['id'] },
  { command: 'add_surveillance_session', method: 'addSurveillanceSession', keys: ['session'] },
  { command: 'add_surveillance_sessions_bulk', method: 'addSurveillanceSessionsBulk', keys: ['sessions'] },
  { command: 'update_surveillance_session', method: 'updateSurveillanceSession', keys: ['id', 'session'] },
  { command: 'delete_surveillance_session', method: 'deleteSurveillanceSession', keys: ['id'] },
  { command: 'add_additional_staff', method: 'addAdditionalStaff', keys: ['name'] },
  { command: 'update_additional_staff', method: 'updateAdditionalStaff', keys: ['id', 'name'] },
  { command: 'delete_additional_staff', method: 'deleteAdditionalStaff', keys: ['id'] },
  { command: 'add_surveillance_discipline', method: 'addSurveillanceDiscipline', keys: ['name'] },
  { command: 'update_surveillance_discipline', method: 'updateSurveillanceDiscipline', keys: ['id', 'name'] },
  { command: 'delete_surveillance_discipline', method: 'deleteSurveillanceDiscipline', keys: ['id'] },
  // Invigilation: settings, constraints, generation and assignments
  { command: 'set_surveillance_settings', method: 'setSurveillanceSettings', keys: ['settings'] },
  { command: 'set_surveillance_templates', method: 'setSurveillanceTemplates', keys: ['templates'] },
  { command: 'add_surveillance_constraint', method: 'addSurveillanceConstraint', keys: ['kind', 'isHard'] },
  { command: 'delete_surveillance_constraint', method: 'deleteSurveillanceConstraint', keys: ['id'] },
  { command: 'generate_surveillance_schedule', method: 'generateSurveillanceSchedule', keys: ['periodId'] },
  {
    command: 'restore_surveillance_generation',
    method: 'restoreSurveillanceGeneration',
    keys: ['historyId'],
  },
  {
    command: 'add_manual_surveillance_assignment',
    method: 'addManualSurveillanceAssignment',
    keys: ['sessionId', 'kind', 'id'],
  },
  {
    command: 'remove_surveillance_assignment',
    method: 'removeSurveillanceAssignment',
    keys: ['sessionId', 'kind', 'id'],
  },
  {
    command: 'swap_surveillance_assignments',
    method: 'swapSurveillanceAssignments',
    keys: ['sessionIdA', 'kindA', 'idA', 'sessionIdB', 'kindB', 'idB'],
  },
  {
    command: 'suggest_surveillants',
    method: 'suggestSurveillants',
    keys: ['sessionId', 'replacingKind', 'replacingId'],
  },
  // Whole project
  { command: 'get_institution', method: 'getInstitution', keys: [] },
  { command: 'restore_institution', method: 'restoreInstitution', keys: ['institution'] },
  { command: 'reset_project', method: 'resetProject', keys: [] },
  // Session file and backups
  { command: 'persist_current_session', method: 'persistCurrentSession', keys: [] },
  { command: 'load_current_session', method: 'loadCurrentSession', keys: [] },
  { command: 'list_backups', method: 'listBackups', keys: [] },
  { command: 'restore_backup', method: 'restoreBackup', keys: ['filename'] },
  // Project files and file transfer
  { command: 'save_project', method: 'saveProject', keys: ['path'] },
  { command: 'load_project', method: 'loadProject', keys: ['path'] },
  { command: 'read_text_file', method: 'readTextFile', keys: ['path'] },
  { command: 'read_binary_file', method: 'readBinaryFileBase64', keys: ['path'] },
  { command: 'export_text_file', method: 'exportTextFile', keys: ['path', 'content'] },
  { command: 'export_binary_file', method: 'exportBinaryFile', keys: ['path', 'contentBase64'] },
  // School years
  { command: 'list_school_years', method: 'listSchoolYears', keys: [] },
  { command: 'stored_year_conflict', method: 'storedYearConflict', keys: [] },
  {
    command: 'switch_school_year',
    method: 'switchSchoolYear',
    keys: ['year', 'carryOver', 'replaceStoredYear'],
  },
  // Timetable import
  {
    command: 'import_timetable_sessions',
    method: 'importTimetableSessions',
    keys: ['studentSetId', 'sessions'],
  },
  { command: 'import_timetable_batch', method: 'importTimetableBatch', keys: ['jobs', 'replaceExisting'] },
  // Assistant
  { command: 'assistant_read', method: 'assistantRead', keys: ['tool', 'args'] },
];
