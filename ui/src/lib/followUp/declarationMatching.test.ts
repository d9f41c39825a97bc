import { afterEach, describe, expect, test, vi } from 'vitest';

import type { Institution, PlacedActivity } from '../documentTypes';
import {
  confirmTimetableChange,
  declarationLossWarning,
  declarationsLosingSession,
  orphanedDeclarations,
  type TimetableChange,
} from './declarationMatching';
import { followUpSchool } from './followUpFixture';
import { answerQuestions } from '../answerQuestions';

// Today is Monday 2024-09-09, the day of the first declarations: a change applies from today, so
// every declaration from 09-09 on can be left behind (the holiday's of 10-09 too: it names a
// placed block on its weekday). The course of "x-deleted" is gone: that one meets no session
// already.
const today = '2024-09-09';
const school = followUpSchool();
const placements = school.last_generation?.placements ?? [];

function moved(activityId: string, blockIndex: number, day: number): PlacedActivity[] {
  return placements.map((placement) =>
    placement.activity_id === activityId && placement.block_index === blockIndex
      ? { ...placement, start: { ...placement.start, day } }
      : placement,
  );
}

function withLockedMaths(): Institution {
  return {
    ...school,
    activities: school.activities.map((activity) =>
      activity.id === 'a-maths'
        ? {
            ...activity,
            blocks: activity.blocks.map((block, index) =>
              index === 0 ? { ...block, locked_slot: { day: 0, period: 0 } } : block,
            ),
          }
        : activity,
    ),
  };
}

/** Every declaration from today on that meets a session: all but the deleted course's. */
const everyMet = [
  'x-maths-0909',
  'x-francais-0909',
  'x-sciences-0909',
  'x-eps-0909',
  'x-maths-0916',
  'x-francais-0916',
  'x-francais-0916-bis',
  'x-maths-fete',
];

const ids = (project: Institution, change: TimetableChange, on = today) =>
  declarationsLosingSession(project, change, on).map((exception) => exception.id);

describe('declarations a change of the timetable leaves without a session', () => {
  test.each([
    {
      name: 'a generation: every declaration from today on, on a session it may move',
      project: school,
      change: { kind: 'regeneration' } as TimetableChange,
      lost: everyMet,
    },
    {
      name: 'a generation leaves a locked session where it is',
      project: withLockedMaths(),
      change: { kind: 'regeneration' } as TimetableChange,
      lost: [
        'x-francais-0909',
        'x-sciences-0909',
        'x-eps-0909',
        'x-francais-0916',
        'x-francais-0916-bis',
        'x-maths-fete',
      ],
    },
    {
      name: 'a session moved to another day',
      project: school,
      change: { kind: 'moves', moves: [{ activityId: 'a-maths', blockIndex: 0, day: 1 }] } as TimetableChange,
      lost: ['x-maths-0909', 'x-maths-0916'],
    },
    {
      name: 'a session moved within its day keeps its declarations',
      project: school,
      change: { kind: 'moves', moves: [{ activityId: 'a-maths', blockIndex: 0, day: 0 }] } as TimetableChange,
      lost: [],
    },
    {
      name: 'a session taken out of the grid',
      project: school,
      change: {
        kind: 'moves',
        moves: [{ activityId: 'a-francais', blockIndex: 0, day: null }],
      } as TimetableChange,
      lost: ['x-francais-0909', 'x-francais-0916', 'x-francais-0916-bis'],
    },
    {
      name: 'a version of the history where one course sits on Thursday',
      project: school,
      change: { kind: 'timetable', placements: moved('a-sciences', 0, 3) } as TimetableChange,
      lost: ['x-sciences-0909'],
    },
    {
      name: "an import replacing 6e B's courses: the course shared with 6e A stays",
      project: school,
      change: { kind: 'classes-replaced', classIds: new Set(['c-6b']) } as TimetableChange,
      lost: ['x-francais-0909', 'x-francais-0916', 'x-francais-0916-bis'],
    },
    {
      name: 'an import replacing both classes: every course goes',
      project: school,
      change: { kind: 'classes-replaced', classIds: new Set(['c-6a', 'c-6b']) } as TimetableChange,
      lost: everyMet,
    },
    {
      name: 'a year that ends on 09-15 leaves out what is declared after it',
      project: { ...school, calendar: { ...school.calendar, year_end_date: '2024-09-15' } },
      change: { kind: 'classes-replaced', classIds: new Set(['c-6b']) } as TimetableChange,
      lost: ['x-francais-0909'],
    },
  ])('$name', ({ project, change, lost }) => {
    expect(ids(project, change)).toEqual(lost);
  });

  test('only what is dated today or later counts: the days before keep their timetable', () => {
    const unplaced: TimetableChange = {
      kind: 'moves',
      moves: [{ activityId: 'a-francais', blockIndex: 0, day: null }],
    };
    expect(ids(school, unplaced, '2024-09-10')).toEqual(['x-francais-0916', 'x-francais-0916-bis']);
    expect(ids(school, unplaced, '2024-09-16')).toEqual(['x-francais-0916', 'x-francais-0916-bis']);
    const wednesdayToFriday: TimetableChange = {
      kind: 'moves',
      moves: [{ activityId: 'a-maths', blockIndex: 1, day: 4 }],
    };
    expect(ids(school, wednesdayToFriday)).toEqual(['x-maths-fete']);
    expect(ids(school, wednesdayToFriday, '2024-10-10')).toEqual([]);
    expect(ids(school, { kind: 'regeneration' }, '2024-09-30')).toEqual(['x-maths-fete']);
  });

  test('the warning names how many, and says "up to" for a generation', () => {
    expect(declarationLossWarning(school, { kind: 'regeneration' }, today)).toBe(
      "Jusqu'à 8 déclaration(s) du suivi (absences, rattrapages, annulations) datées d'aujourd'hui ou après " +
        "ne correspondront plus à une séance de l'emploi du temps : cette génération peut déplacer leurs séances.",
    );
    expect(
      declarationLossWarning(
        school,
        { kind: 'moves', moves: [{ activityId: 'a-sciences', blockIndex: 0, day: null }] },
        today,
      ),
    ).toBe(
      "1 déclaration(s) du suivi (absences, rattrapages, annulations) datées d'aujourd'hui ou après " +
        "ne correspondront plus à une séance de l'emploi du temps.",
    );
    expect(
      declarationLossWarning(school, { kind: 'classes-replaced', classIds: new Set() }, today),
    ).toBeNull();
  });
});

describe('declarations left without a session', () => {
  test('a deleted course, then a course moved to another day', () => {
    expect(orphanedDeclarations(school).map((exception) => exception.id)).toEqual(['x-deleted']);
    const regenerated: Institution = {
      ...school,
      last_generation: school.last_generation && {
        ...school.last_generation,
        placements: moved('a-maths', 0, 1),
      },
    };
    expect(orphanedDeclarations(regenerated).map((exception) => exception.id)).toEqual([
      'x-maths-0909',
      'x-maths-0916',
      'x-deleted',
    ]);
  });

  test('a declaration dated before a replacement meets the timetable it replaced', () => {
    const regenerated: Institution = {
      ...school,
      last_generation: school.last_generation && {
        ...school.last_generation,
        placements: moved('a-maths', 0, 1),
      },
      replaced_timetables: [{ replaced_on: '2024-09-16', placements }],
    };
    expect(orphanedDeclarations(regenerated).map((exception) => exception.id)).toEqual([
      'x-maths-0916',
      'x-deleted',
    ]);
  });

  test('without a timetable every declaration is left without a session', () => {
    expect(orphanedDeclarations({ ...school, last_generation: null })).toHaveLength(9);
  });
});

describe('asking before the change', () => {
  afterEach(() => vi.restoreAllMocks());

  test.each([
    {
      name: 'nothing left behind, nothing asked',
      change: { kind: 'moves', moves: [] },
      question: null,
      asked: null,
    },
    {
      name: "nothing left behind, the command's own question only",
      change: { kind: 'moves', moves: [] },
      question: 'Restaurer cette version ?',
      asked: 'Restaurer cette version ?',
    },
    {
      name: 'declarations left behind, then the question',
      change: { kind: 'moves', moves: [{ activityId: 'a-sciences', blockIndex: 0, day: 5 }] },
      question: 'Restaurer cette version ?',
      asked:
        "1 déclaration(s) du suivi (absences, rattrapages, annulations) datées d'aujourd'hui ou après " +
        "ne correspondront plus à une séance de l'emploi du temps. Restaurer cette version ?",
    },
    {
      name: 'declarations left behind and no question of its own',
      change: { kind: 'moves', moves: [{ activityId: 'a-sciences', blockIndex: 0, day: 5 }] },
      question: null,
      asked:
        "1 déclaration(s) du suivi (absences, rattrapages, annulations) datées d'aujourd'hui ou après " +
        "ne correspondront plus à une séance de l'emploi du temps. Continuer ?",
    },
  ] as { name: string; change: TimetableChange; question: string | null; asked: string | null }[])(
    '$name',
    async ({ change, question, asked }) => {
      vi.useFakeTimers({ now: new Date(2024, 8, 9, 10) });
      const confirm = answerQuestions().mockReturnValue(false);
      expect(await confirmTimetableChange(school, change, question)).toBe(asked === null);
      expect(confirm.mock.calls.map(([message]) => message)).toEqual(asked === null ? [] : [asked]);
      vi.useRealTimers();
    },
  );
});
