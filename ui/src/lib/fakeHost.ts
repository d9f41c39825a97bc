import { setTransportForTests } from './host/host';
import type { GenerationResult, Institution, PlacedActivity } from './documentTypes';
import { argumentsRead, type EventHandler } from './transports/transport';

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
  const listeners = new Map<string, Set<EventHandler>>();
  let eventId = 0;
  setTransportForTests({
    // A Blob argument arrives as its text, as the backend receives it; the call is logged at once.
    async invoke(command, blobArgs) {
      const hasBlob = Object.values(blobArgs).some((value) => value instanceof Blob);
      const args = hasBlob ? { ...blobArgs } : blobArgs;
      sent.push({ command, args });
      log.push(command);
      const answer = table[command];
      if (!answer) throw `Command ${command} not found`;
      if (hasBlob) Object.assign(args, await argumentsRead(blobArgs));
      return answer(args);
    },
    async emit(event) {
      log.push(`emit ${event}`);
    },
    async listen(event, handler) {
      log.push(`listen ${event}`);
      const handlers = listeners.get(event) ?? new Set<EventHandler>();
      listeners.set(event, handlers);
      // A handler object of its own, so that subscribing twice gives two subscriptions.
      const subscription: EventHandler = (delivered) => handler(delivered);
      handlers.add(subscription);
      return () => {
        log.push(`unlisten ${event}`);
        handlers.delete(subscription);
      };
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
    /** Sends a backend event to whoever listens now, as the host would, at whatever moment the test picks. */
    deliver(event: string, payload: unknown) {
      eventId += 1;
      for (const handler of [...(listeners.get(event) ?? [])]) handler({ event, id: eventId, payload });
    },
    /** How many subscriptions to `event` are open. */
    listening: (event: string) => listeners.get(event)?.size ?? 0,
  };
}

/** For tests: a generated timetable that placed these blocks and nothing else, without a report. */
export function placedTimetable(placements: PlacedActivity[]): GenerationResult {
  return {
    placements,
    unplaced_activity_ids: [],
    soft_violations: 0,
    score: 100,
    diagnostics: [],
    unplaced_explanations: [],
    cancelled: false,
    quality_breakdown: null,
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
    replaced_timetables: [],
    ...overrides,
  };
}
