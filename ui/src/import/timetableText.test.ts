import { describe, expect, it } from 'vitest';

import {
  dayIndexOf,
  formatClock,
  isTeacherTimetable,
  letterKey,
  looksLikeClassName,
  parseCourseCell,
  parseTimeRange,
} from './timetableText';

describe('day names', () => {
  it.each([
    ['LUNDI 12/09', 0],
    ['Me rcredi', 2],
    ['Mardi matin', 1],
    ['MERCREDI', 2],
    ['mercredi 3', 2],
    ['  Samedi ', 5],
    ['Lun', null],
    ['LUN.', null],
    ['Sam.', null],
    ['', null],
  ])('%j is day %j', (text, day) => expect(dayIndexOf(text)).toBe(day));
});

describe('time ranges', () => {
  it.each([
    ['08:00 - 09:00', 480, 540],
    ['8h-10h', 480, 600],
    ['8h30 à 9h30', 510, 570],
    ['10.00–12.00', 600, 720],
    ['8H15 au 9H15', 495, 555],
    ['de 14h a 16h puis 17h-18h', 840, 960],
  ])('%j runs from %i to %i', (text, startMinutes, endMinutes) =>
    expect(parseTimeRange(text)).toEqual({ startMinutes, endMinutes }),
  );

  it.each(['8 - 9', '8h-9', '08:00', '10:00-09:00', 'Récréation'])('%j is no range', (text) =>
    expect(parseTimeRange(text)).toBeNull(),
  );

  it('writes clock times with two digits each', () => {
    expect(formatClock(485)).toBe('08:05');
    expect(formatClock(1020)).toBe('17:00');
  });
});

describe('course cells', () => {
  it.each([
    ['08:00 - 09:00\nMATHEMATIQUES\nM. X', 480, 540, 'MATHEMATIQUES', 'M. X'],
    ['8h-10h Histoire et\nGéographie\nMme Y', 480, 600, 'Histoire et Géographie', 'Mme Y'],
    [
      '8h30 à 9h30\nSciences de la\nVie et de la Terre\nProf : M. Z\nSalle 12',
      510,
      570,
      'Sciences de la Vie et de la Terre',
      'M. Z',
    ],
    ['10h-12h\nAnglais (2h)\n[M. W]', 600, 720, 'Anglais', 'M. W'],
    ['8h-9h\nFrançais\nS 3', 480, 540, 'Français', 'S 3'],
    ['8h-9h\r\nPhysique-\r\nChimie\r\n(M. Diop)', 480, 540, 'Physique-Chimie', 'M. Diop'],
    ['8h-9h\nEPS   sport\n\n', 480, 540, 'EPS sport', ''],
    ['8h-9h\nAnglais (1h30)\nEnseignant: Mme  Fall\nBox 2', 480, 540, 'Anglais', 'Mme Fall'],
  ])('%j', (text, startMinutes, endMinutes, subjectName, teacherName) =>
    expect(parseCourseCell(text)).toEqual({ startMinutes, endMinutes, subjectName, teacherName }),
  );

  it.each(['8h-9h', '10:00-09:00\nX', 'Recréation', '8h-9h\n(2h)'])('%j gives nothing', (text) =>
    expect(parseCourseCell(text)).toBeNull(),
  );

  it('joins a line starting with a lower-case link word, but not a capitalised one', () => {
    expect(parseCourseCell('8h-9h\nEducation\ndu citoyen\nM. A')?.subjectName).toBe('Education du citoyen');
    expect(parseCourseCell('8h-9h\nEducation\nDu Bois')?.teacherName).toBe('Du Bois');
  });
});

describe('names', () => {
  it('keeps letters only, accents folded', () =>
    expect(letterKey("Sciences d'Éveil 2")).toBe('SCIENCESDEVEIL'));

  it.each([
    ['6e', true],
    ['4ème B', true],
    ['3eme', true],
    ['6A', true],
    ['1S1', true],
    ['TS2', true],
    ['TL', true],
    ['Mathématiques', false],
    ['EPS', false],
    ['Anglais 2', false],
  ])('%j looks like a class: %j', (subjectName, expected) =>
    expect(looksLikeClassName({ subjectName })).toBe(expected),
  );

  it('takes a timetable for a teacher one when half its courses name classes', () => {
    const course = (subjectName: string) => ({
      day: 0,
      startMinutes: 0,
      endMinutes: 60,
      subjectName,
      teacherName: '',
    });
    expect(isTeacherTimetable([course('6e A'), course('Maths')])).toBe(true);
    expect(isTeacherTimetable([course('6e A'), course('Maths'), course('SVT')])).toBe(false);
    expect(isTeacherTimetable([])).toBe(false);
  });
});
