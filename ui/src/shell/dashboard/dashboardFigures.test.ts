import { describe, expect, it } from 'vitest';

import type { Institution, Teacher } from '../../lib/documentTypes';
import { followUpSchool } from '../../lib/followUp/followUpFixture';
import { makeProject } from '../../lib/fakeHost';
import {
  dashboardAlerts,
  dashboardFigures,
  progressFill,
  realisationRate,
  staleThreshold,
  teacherLoads,
  todayLabel,
} from './dashboardFigures';

// Assigned hours in the fixture: Diallo 4, Ndiaye 2, Sow 1, Fall 0.
function withOfficialHours(hours: Record<string, number | null>): Institution {
  const school = followUpSchool();
  return {
    ...school,
    teachers: school.teachers.map((teacher) => ({ ...teacher, official_hours: hours[teacher.id] ?? null })),
  };
}

function teacher(id: string, name: string, official: number): Teacher {
  return {
    id,
    name,
    short_name: id,
    subject_ids: [],
    matricule: null,
    official_hours: official,
    assigned_class_ids: [],
  };
}

const noon = new Date('2026-12-12T12:00:00Z');

describe('teacher loads', () => {
  it('puts exact hours in balanced and leaves undeclared teachers out of every group', () => {
    const loads = teacherLoads(withOfficialHours({ 't-diallo': 4, 't-ndiaye': 1, 't-sow': 18 }));
    expect(loads.overloaded.map((t) => t.id)).toEqual(['t-ndiaye']);
    expect(loads.underloadedCount).toBe(1);
    expect(loads.balancedCount).toBe(1);
    expect(loads.declaredCount).toBe(3);
  });

  it('counts unplaced blocks too, and an 18-hour teacher with 18 hours is balanced', () => {
    const school = makeProject({
      teachers: [teacher('t1', 'Awa', 18)],
      activities: [
        {
          id: 'a1',
          subject_id: 's',
          teacher_ids: ['t1'],
          student_set_ids: [],
          room_id: null,
          preferred_room_ids: [],
          blocks: [6, 6, 6].map((duration) => ({ duration, relation: 'Free' as const, locked_slot: null })),
          option_group_id: null,
        },
      ],
    });
    expect(teacherLoads(school)).toMatchObject({ balancedCount: 1, underloadedCount: 0, overloaded: [] });
  });
});

describe('alerts', () => {
  it('names the first three of four overloaded teachers and links to the list', () => {
    const school = makeProject({
      teachers: ['Awa Diallo', 'Moussa Ndiaye', 'Fatou Sow', 'Ibrahima Fall'].map((name, i) =>
        teacher(`t${i}`, name, -1),
      ),
    });
    const [alert] = dashboardAlerts(school, false, noon);
    expect(alert).toEqual({
      key: 'overloaded',
      message: '4 enseignant(s) en surcharge horaire : Awa Diallo, Moussa Ndiaye, Fatou Sow et 1 autre(s).',
      action: 'Voir les enseignants',
      target: { page: 'teachers' },
    });
  });

  it("opens the one overloaded teacher's detail", () => {
    const [alert] = dashboardAlerts(withOfficialHours({ 't-diallo': 3 }), false, noon);
    expect(alert.message).toBe('1 enseignant(s) en surcharge horaire : Awa Diallo.');
    expect(alert.action).toBe('Voir la fiche');
    expect(alert.target).toEqual({ teacherId: 't-diallo' });
  });

  it('flags a declaration one day older than the threshold, not one on it', () => {
    expect(staleThreshold(noon)).toBe('2026-12-05');
    // Just after midnight UTC the threshold moves with the UTC date, whatever the local zone.
    expect(staleThreshold(new Date('2026-12-12T00:30:00Z'))).toBe('2026-12-05');
    const pending = (date: string, validated = false) => ({
      id: date,
      activity_id: 'a-maths',
      block_index: 0,
      date,
      status: 'Absent' as const,
      makeup_date: null,
      note: null,
      reason: null,
      validated,
    });
    const cases: [string[], boolean, number][] = [
      [['2026-12-05'], false, 0],
      [['2026-12-04'], false, 1],
      [['2026-12-04', '2026-11-01'], false, 2],
      [['2026-11-01'], true, 0],
    ];
    for (const [dates, validated, count] of cases) {
      const school = followUpSchool({ attendance_exceptions: dates.map((date) => pending(date, validated)) });
      const alerts = dashboardAlerts(school, false, noon);
      expect(alerts.length, dates.join()).toBe(count === 0 ? 0 : 1);
      if (count > 0) {
        expect(alerts[0]).toEqual({
          key: 'stale-validation',
          message: `${count} absence(s)/exception(s) en attente de validation depuis plus de 7 jours.`,
          action: 'Valider maintenant',
          target: { page: 'attendance' },
        });
      }
    }
  });

  it('lists all four in order, and none of the timetable ones without a generation', () => {
    const school = followUpSchool({
      attendance_exceptions: [
        {
          id: 'e',
          activity_id: 'a-maths',
          block_index: 0,
          date: '2024-09-09',
          status: 'Absent',
          makeup_date: null,
          note: null,
          reason: null,
          validated: false,
        },
      ],
    });
    const generation = { ...school.last_generation!, unplaced_activity_ids: ['a-eps', 'a-eps'] };
    const full = {
      ...school,
      last_generation: generation,
      teachers: withOfficialHours({ 't-sow': 0 }).teachers,
    };
    const alerts = dashboardAlerts(full, true, noon);
    expect(alerts.map((a) => a.key)).toEqual([
      'overloaded',
      'stale-validation',
      'unplaced',
      'schedule-stale',
    ]);
    expect(alerts[2].message).toBe("2 activité(s) non placée(s) dans l'emploi du temps généré.");
    expect(alerts[3]).toMatchObject({ action: 'Régénérer', target: { page: 'timetable' } });

    const ungenerated = { ...full, last_generation: null };
    expect(dashboardAlerts(ungenerated, true, noon).map((a) => a.key)).toEqual([
      'overloaded',
      'stale-validation',
    ]);
  });
});

describe('figures', () => {
  it('rounds the placed share and never shows 100 while a block is unplaced', () => {
    const school = followUpSchool();
    const cases: [number, string[], number][] = [
      [99.6, ['a'], 99],
      [99.6, [], 100],
      [100, ['a'], 99],
      [87.4, ['a', 'b'], 87],
    ];
    for (const [score, unplaced, percent] of cases) {
      const project = {
        ...school,
        last_generation: { ...school.last_generation!, score, unplaced_activity_ids: unplaced },
      };
      expect(dashboardFigures(project, false, noon).generation?.placedPercent).toBe(percent);
    }
    expect(dashboardFigures({ ...school, last_generation: null }, false, noon).generation).toBeNull();
  });

  it('keeps the rate at 0 with nothing due and fills the bar between 0 and 100', () => {
    const summary = { dueHours: 0, realizedHours: 0, upcomingHours: 0 } as Parameters<
      typeof realisationRate
    >[0];
    expect(realisationRate(summary)).toBe(0);
    // The year's sessions still to come are not yet due: 30 given of the 40 due so far.
    expect(realisationRate({ ...summary, dueHours: 100, upcomingHours: 60, realizedHours: 30 })).toBe(75);
    expect(realisationRate({ ...summary, dueHours: 100, upcomingHours: 100 })).toBe(0);
    expect(progressFill(0)).toBe(0);
    expect(realisationRate({ ...summary, dueHours: 10, realizedHours: 12 })).toBe(120);
    expect(progressFill(120)).toBe(100);
  });

  it("counts classes only and today's sessions by status", () => {
    // Monday 2024-09-09 holds one exception of each status in the fixture.
    const figures = dashboardFigures(followUpSchool(), false, new Date('2024-09-09T09:00:00Z'));
    expect(figures.counts).toEqual({ teachers: 4, subjects: 4, rooms: 2, classes: 2, activities: 4 });
    expect(figures.today.label).toBe('Lundi 9 Septembre 2024');
    expect(figures.today.sessions).toBeGreaterThan(0);
    expect(figures.today.absent + figures.today.madeUp + figures.today.cancelled).toBeGreaterThan(0);
    expect(figures.followUp.configured).toBe(true);
  });

  it('gives no session and an unconfigured follow-up for an empty school', () => {
    const figures = dashboardFigures(makeProject(), true, noon);
    expect(figures.today).toMatchObject({ sessions: 0, absent: 0, madeUp: 0, cancelled: 0 });
    expect(figures.followUp.configured).toBe(false);
    expect(figures.alerts).toEqual([]);
    expect(figures.loads.declaredCount).toBe(0);
  });

  it('capitalises every word of the date', () => {
    expect(todayLabel('2026-12-12')).toBe('Samedi 12 Décembre 2026');
    expect(todayLabel('2027-08-15')).toBe('Dimanche 15 Août 2027');
  });
});
