import { afterEach, beforeEach, describe, expect, test, vi } from 'vitest';

import { commandClient } from './commandClient';
import { commandKeys } from './commandTable';
import type { Constraint, SurveillanceSession } from './documentTypes';
import { setTransportForTests } from './host/host';
import type { Transport } from './transports/transport';

const invoke = vi.fn<Transport['invoke']>();

beforeEach(() => {
  invoke.mockReset();
  invoke.mockResolvedValue(null);
  setTransportForTests({
    invoke,
    emit: vi.fn<Transport['emit']>(),
    listen: vi.fn<Transport['listen']>(),
    hostOperation: vi.fn<Transport['hostOperation']>(),
  });
});

afterEach(() => {
  setTransportForTests(null);
});

/** The one call that reached the transport. */
function sentCall(): { command: string; args: Record<string, unknown> } {
  expect(invoke).toHaveBeenCalledTimes(1);
  const [command, args] = invoke.mock.calls[0];
  return { command, args };
}

type AnyMethod = (...args: unknown[]) => Promise<unknown>;
const methods = commandClient as unknown as Record<string, AnyMethod>;

const UUID_V4 = /^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/;

const constraint: Constraint = {
  id: 'ancien-id',
  kind: { TeacherNotAvailable: { teacher_id: 'prof-diallo', slots: [{ day: 0, period: 2 }] } },
  is_hard: true,
};

const examSession: SurveillanceSession = {
  id: 'seance-1',
  period_id: 'composition-1',
  subject_id: 'maths',
  student_set_id: '3e-a',
  date: '2025-06-12',
  start_time: '08:00',
  duration_hours: 2,
  room_id: 'salle-12',
  required_surveillants: 2,
};

describe('the command table', () => {
  test('lists 92 distinct commands, each with its own method', () => {
    expect(commandKeys).toHaveLength(92);
    expect(new Set(commandKeys.map((entry) => entry.command)).size).toBe(92);
    expect(new Set(commandKeys.map((entry) => entry.method)).size).toBe(92);
  });

  test.each(commandKeys)('$command: method named after the command, camelCase keys', (entry) => {
    const camel = entry.command.replace(/_([a-z])/g, (_, letter: string) => letter.toUpperCase());
    expect(entry.method).toBe(entry.command === 'read_binary_file' ? 'readBinaryFileBase64' : camel);
    expect(entry.command).toMatch(/^[a-z]+(_[a-z]+)*$/);
    for (const key of entry.keys) expect(key).toMatch(/^[a-z][A-Za-z0-9]*$/);
    expect(new Set(entry.keys).size).toBe(entry.keys.length);
    // The backend's shared values are never sent by the interface.
    for (const shared of ['state', 'cancelFlag', 'app']) expect(entry.keys).not.toContain(shared);
  });

  test('the client has exactly the methods of the table', () => {
    expect(Object.keys(commandClient).sort()).toEqual(commandKeys.map((entry) => entry.method).sort());
  });
});

describe('every method sends its command with the keys of the table, in order', () => {
  // Methods that rebuild an argument need arguments of the right shape; their values are
  // checked in the tests below, here only their keys.
  const reshaping: Record<string, unknown[]> = {
    addConstraint: [constraint],
    updateConstraint: ['c-1', constraint],
    addSurveillanceSession: [examSession],
    addSurveillanceSessionsBulk: [[examSession]],
    updateSurveillanceSession: ['seance-1', examSession],
    suggestSurveillants: ['seance-1', { kind: 'Teacher', id: 'prof-diallo' }],
  };

  test.each(commandKeys)('$method sends $command', async ({ command, method, keys }) => {
    // A distinct value per parameter shows that each one lands under its own key.
    const args = reshaping[method] ?? keys.map((key) => ({ sentinel: key }));
    await methods[method](...args);

    const sent = sentCall();
    expect(sent.command).toBe(command);
    expect(Object.keys(sent.args)).toEqual(keys);
    if (!(method in reshaping)) keys.forEach((key, index) => expect(sent.args[key]).toBe(args[index]));
  });
});

describe('defaults of left-out parameters', () => {
  test.each([
    {
      name: 'addTeacher with a name, a short name and no subject',
      call: () => commandClient.addTeacher('Awa Diallo', 'DIA', []),
      args: {
        name: 'Awa Diallo',
        shortName: 'DIA',
        subjectIds: [],
        matricule: null,
        officialHours: null,
        assignedClassIds: [],
      },
    },
    {
      name: 'updateTeacher with the required fields only',
      call: () => commandClient.updateTeacher('t-1', 'Awa Diallo', 'DIA', ['maths']),
      args: {
        id: 't-1',
        name: 'Awa Diallo',
        shortName: 'DIA',
        subjectIds: ['maths'],
        matricule: null,
        officialHours: null,
        assignedClassIds: [],
      },
    },
    {
      name: 'addRoom without type or main class',
      call: () => commandClient.addRoom('Salle 12', 45, false),
      args: { name: 'Salle 12', capacity: 45, isShared: false, roomType: null, mainClassId: null },
    },
    {
      name: 'updateRoom without type or main class',
      call: () => commandClient.updateRoom('r-1', 'Labo SVT', 30, true),
      args: { id: 'r-1', name: 'Labo SVT', capacity: 30, isShared: true, roomType: null, mainClassId: null },
    },
    {
      name: 'addStudentSet without member classes',
      call: () => commandClient.addStudentSet('6e A', 'niveau-6e', 'Class', 52),
      args: { name: '6e A', parentId: 'niveau-6e', level: 'Class', studentCount: 52, memberClassIds: [] },
    },
    {
      name: 'updateStudentSet without member classes',
      call: () => commandClient.updateStudentSet('s-1', '6e', null, 'Year', 0),
      args: { id: 's-1', name: '6e', parentId: null, level: 'Year', studentCount: 0, memberClassIds: [] },
    },
    {
      name: 'addAttendanceException without reason',
      call: () => commandClient.addAttendanceException('a-1', 0, '2025-10-06', 'Absent', null, null),
      args: {
        activityId: 'a-1',
        blockIndex: 0,
        date: '2025-10-06',
        status: 'Absent',
        makeupDate: null,
        note: null,
        reason: null,
      },
    },
    {
      name: 'switchSchoolYear with only a year carries nothing over and replaces no other school',
      call: () => commandClient.switchSchoolYear('2025-2026'),
      args: {
        year: '2025-2026',
        carryOver: { classes: false, assignments: false },
        replaceStoredYear: false,
      },
    },
    {
      name: 'assistantRead without arguments sends an empty object',
      call: () => commandClient.assistantRead('teacher_load'),
      args: { tool: 'teacher_load', args: {} },
    },
  ])('$name', async ({ call, args }) => {
    await call();
    const sent = sentCall();
    expect(sent.args).toStrictEqual(args);
    expect(Object.keys(sent.args)).toEqual(Object.keys(args));
  });

  test('a default list is not shared between calls', async () => {
    await commandClient.addTeacher('Awa Diallo', 'DIA', []);
    await commandClient.addTeacher('Moussa Ndiaye', 'NDI', []);
    const [first, second] = invoke.mock.calls.map(([, args]) => args.assignedClassIds);
    expect(first).not.toBe(second);
  });
});

describe('identifiers the interface gives', () => {
  test('addConstraint replaces any id with a new UUID, leaving the caller’s constraint untouched', async () => {
    await commandClient.addConstraint(constraint);
    await commandClient.addConstraint({ kind: { TeacherSameClassOncePerDay: {} }, is_hard: false });

    const [first, second] = invoke.mock.calls.map(([, args]) => args.constraint as Constraint);
    expect(first).toStrictEqual({ ...constraint, id: expect.stringMatching(UUID_V4) });
    expect(second).toStrictEqual({
      kind: { TeacherSameClassOncePerDay: {} },
      is_hard: false,
      id: expect.stringMatching(UUID_V4),
    });
    expect(first.id).not.toBe(second.id);
    expect(constraint.id).toBe('ancien-id');
  });

  test('updateConstraint sends its first parameter as the constraint’s id too', async () => {
    await commandClient.updateConstraint('c-7', constraint);
    expect(sentCall().args).toStrictEqual({ id: 'c-7', constraint: { ...constraint, id: 'c-7' } });
    expect(constraint.id).toBe('ancien-id');
  });

  test.each([
    { name: 'an id is kept', id: 'seance-9' as string | null | undefined, kept: true },
    { name: 'an empty id is still an id', id: '', kept: true },
    { name: 'a null id gets a new UUID', id: null, kept: false },
    { name: 'a missing id gets a new UUID', id: undefined, kept: false },
  ])('addSurveillanceSession: $name', async ({ id, kept }) => {
    const { id: _, ...fields } = examSession;
    await commandClient.addSurveillanceSession(id === undefined ? fields : { ...fields, id });
    const sent = sentCall().args.session as SurveillanceSession;
    expect(sent).toStrictEqual({ ...fields, id: kept ? id : expect.stringMatching(UUID_V4) });
  });

  test('addSurveillanceSessionsBulk gives every session a new UUID of its own', async () => {
    const copies = [examSession, { ...examSession, room_id: 'salle-3' }, { ...examSession, id: null }];
    await commandClient.addSurveillanceSessionsBulk(copies);

    const sent = sentCall().args.sessions as SurveillanceSession[];
    expect(sent).toHaveLength(3);
    sent.forEach((session, index) => {
      expect(session).toStrictEqual({ ...copies[index], id: expect.stringMatching(UUID_V4) });
    });
    expect(new Set(sent.map((session) => session.id)).size).toBe(3);
    expect(examSession.id).toBe('seance-1');
  });

  test('addSurveillanceSessionsBulk sends an empty list as it is', async () => {
    await commandClient.addSurveillanceSessionsBulk([]);
    expect(sentCall().args).toStrictEqual({ sessions: [] });
  });

  test('updateSurveillanceSession sends its first parameter as the session’s id too', async () => {
    await commandClient.updateSurveillanceSession('seance-2', examSession);
    expect(sentCall().args).toStrictEqual({ id: 'seance-2', session: { ...examSession, id: 'seance-2' } });
  });
});

describe('suggestSurveillants splits the person replaced into kind and id', () => {
  test.each([
    { name: 'no one replaced', replacing: undefined, kind: null, id: null },
    { name: 'replacing given as null', replacing: null, kind: null, id: null },
    {
      name: 'a teacher',
      replacing: { kind: 'Teacher' as const, id: 'prof-diallo' },
      kind: 'Teacher',
      id: 'prof-diallo',
    },
    {
      name: 'a staff member',
      replacing: { kind: 'Staff' as const, id: 'agent-1' },
      kind: 'Staff',
      id: 'agent-1',
    },
    { name: 'a kind without id', replacing: { kind: 'Staff' as const }, kind: 'Staff', id: null },
    { name: 'an id without kind', replacing: { id: 'agent-1' }, kind: null, id: 'agent-1' },
  ])('$name', async ({ replacing, kind, id }) => {
    await commandClient.suggestSurveillants('seance-1', replacing);
    const sent = sentCall();
    expect(sent.command).toBe('suggest_surveillants');
    expect(sent.args).toStrictEqual({ sessionId: 'seance-1', replacingKind: kind, replacingId: id });
    expect(Object.keys(sent.args)).toEqual(['sessionId', 'replacingKind', 'replacingId']);
  });
});

describe('answers and refusals pass through unchanged', () => {
  test('a method resolves with the backend’s answer as it is', async () => {
    const project = { name: 'Lycée Limamoulaye', teachers: [] };
    invoke.mockResolvedValueOnce(project);
    await expect(commandClient.getInstitution()).resolves.toBe(project);
    invoke.mockResolvedValueOnce('UEsDBBQ=');
    await expect(commandClient.readBinaryFileBase64('/tmp/emploi.xlsx')).resolves.toBe('UEsDBBQ=');
    invoke.mockResolvedValueOnce(null);
    await expect(commandClient.loadCurrentSession()).resolves.toBeNull();
  });

  test.each([
    {
      name: "the handler's French text",
      reason:
        "Cette matière est utilisée par au moins une activité — modifiez ou supprimez l'activité avant de supprimer la matière.",
    },
    {
      name: 'an argument refusal',
      reason:
        'invalid args `id` for command `delete_subject`: command delete_subject missing required key id',
    },
    { name: 'an error object', reason: new Error('Le serveur VORNE ne répond pas.') },
  ])('$name', async ({ reason }) => {
    invoke.mockRejectedValueOnce(reason);
    await expect(commandClient.deleteSubject('maths')).rejects.toBe(reason);
    expect(invoke).toHaveBeenCalledTimes(1);
  });
});
