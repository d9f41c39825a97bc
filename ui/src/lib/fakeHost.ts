import { setTransportForTests } from './host';
import type { Institution } from './documentTypes';

export interface SentCommand {
  command: string;
  args: Record<string, unknown>;
}

type Answer = (args: Record<string, unknown>) => unknown;

/**
 * For tests: a host that answers commands (and window operations) from tables. An answer that throws rejects the call
 * with what it threw, as the backend's refusal would; a command without an answer is not found.
 */
export function installFakeHost(
  answers: Record<string, Answer> = {},
  operations: Record<string, Answer> = {},
) {
  const sent: SentCommand[] = [];
  const hostOperations: string[] = [];
  /** Commands and operations together, in the order they were asked. */
  const log: string[] = [];
  const table = { ...answers };
  setTransportForTests({
    async invoke(command, args) {
      sent.push({ command, args });
      log.push(command);
      const answer = table[command];
      if (!answer) throw `Command ${command} not found`;
      return answer(args);
    },
    async emit(event) {
      log.push(`emit ${event}`);
    },
    async listen() {
      return () => {};
    },
    // Without an answer, an operation fails as it does in a browser, where no window answers.
    async hostOperation(operation, args = {}) {
      hostOperations.push(operation);
      log.push(operation);
      const answer = operations[operation];
      if (!answer) throw `Opération indisponible sans fenêtre : ${operation}`;
      return answer(args);
    },
  });
  return {
    sent,
    hostOperations,
    log,
    /** Replaces or adds answers while a test runs. */
    answer(more: Record<string, Answer>) {
      Object.assign(table, more);
    },
    commands: () => sent.map((call) => call.command),
  };
}

/** A small project with what a test asks for; the rest empty. */
export function makeProject(overrides: Partial<Institution> = {}): Institution {
  return {
    name: 'CEM de Thiès',
    info: {
      school_type: 'Cem',
      address: '',
      region: '',
      academie: '',
      ief: '',
      director_name: '',
      phone: '',
      email: '',
      school_year: '2026-2027',
    },
    time_grid: { days: [], periods: [] },
    teachers: [],
    subjects: [],
    rooms: [],
    student_sets: [],
    activities: [],
    constraints: [],
    vacations: [],
    last_generation: null,
    calendar: { year_start_date: null, year_end_date: null, non_teaching_periods: [] },
    attendance_exceptions: [],
    evaluation_periods: [],
    surveillance_sessions: [],
    additional_staff: [],
    surveillance_disciplines: [],
    surveillance_settings: {
      avoid_teacher_own_subject: true,
      avoid_teacher_own_class: true,
      max_per_day: 0,
      max_hours_per_day: 0,
      respect_teaching_schedule: true,
      min_hours_per_day: 0,
    },
    surveillance_templates: [],
    surveillance_constraints: [],
    last_surveillance_generation: null,
    surveillance_generation_history: [],
    generation_history: [],
    ...overrides,
  };
}
