/** The page's five PDF tables: what each holds, and how it is saved. */
import { tableReportPdf } from '../../documents/pdf/tableReportPdf';
import { type PdfOutput, savePdfDocument } from '../../documents/saveDocument';
import { headerSubtitle } from '../../documents/timetable/headerSubtitle';
import type { ReportColumn, ReportRow } from '../../documents/types';
import { frenchDate, longDateLabel } from '../../lib/followUp/civilDate';
import type { Institution, Teacher } from '../../lib/documentTypes';
import type { FollowUpSession, TeacherFollowUp } from '../../lib/followUp/followUp';
import type { HoursReportRow } from '../../lib/followUp/followUpReport';
import { periodLabel, projectNames } from '../sessionView';
import { reasonLabels, statusLabels } from '../texts';

export interface PdfTable {
  fileName: string;
  title: string;
  personLine?: string;
  columns: ReportColumn[];
  rows: ReportRow[];
}

const right = (key: string, label: string): ReportColumn => ({ key, label, align: 'right' });
const joined = (...parts: (string | null | undefined)[]) => parts.filter((part) => part).join(' · ');
const rate = (value: number | null) => (value === null ? '—' : `${value}%`);

export function dayTable(project: Institution, day: string, sessions: readonly FollowUpSession[]): PdfTable {
  const names = projectNames(project);
  return {
    fileName: `Situation-du-jour-${day}`,
    title: `Situation du jour — ${longDateLabel(day)}`,
    columns: ['Créneau', 'Matière', 'Enseignant(s)', 'Classe(s)', 'Salle', 'Statut', 'Motif / note'].map(
      (label, column) => ({ key: String(column), label }),
    ),
    rows: sessions.map((session) => ({
      0: periodLabel(project.time_grid, session.period, session.duration),
      1: names.subjectName(session.activityId),
      2: names.teacherNames(session.activityId),
      3: names.classNames(session.activityId),
      4: names.roomName(session.roomId),
      5: statusLabels[session.status],
      6: joined(session.reason && reasonLabels[session.reason], session.note),
    })),
  };
}

export function allTeachersTable(
  project: Institution,
  followUps: ReadonlyMap<string, TeacherFollowUp>,
): PdfTable {
  return {
    fileName: 'Heures-dues-realisees',
    title: 'Heures dues et réalisées — tous les enseignants',
    columns: [
      { key: 'name', label: 'Enseignant' },
      { key: 'matricule', label: 'Matricule' },
      right('due', 'Heures dues'),
      right('realized', 'Heures réalisées'),
      right('upcoming', 'À venir'),
      right('pending', 'En attente de validation'),
      right('absent', 'Absences confirmées'),
      right('madeUp', 'Rattrapées'),
    ],
    rows: project.teachers.map((teacher) => {
      const followUp = followUps.get(teacher.id);
      return {
        name: teacher.name,
        matricule: teacher.matricule ?? '',
        due: followUp?.dueHours ?? 0,
        realized: followUp?.realizedHours ?? 0,
        upcoming: followUp?.upcomingHours ?? 0,
        pending: followUp?.pendingValidationHours ?? 0,
        absent: followUp?.pendingAbsenceHours ?? 0,
        madeUp: followUp?.madeUpCount ?? 0,
      };
    }),
  };
}

function hoursColumns(heading: string): ReportColumn[] {
  return [
    { key: 'label', label: heading },
    right('due', 'Heures dues'),
    right('realized', 'Heures réalisées'),
    right('lost', 'Heures perdues'),
    right('madeUp', 'Dont rattrapées'),
    right('cancelled', 'Annulées'),
    right('pending', 'En attente'),
    right('upcoming', 'À venir'),
    right('realization', 'Taux de réalisation'),
    right('loss', 'Taux de perte'),
  ];
}

function hoursRows(rows: readonly HoursReportRow[], total: HoursReportRow): ReportRow[] {
  return [...rows, total].map((row) => ({
    label: row.label,
    due: row.dueHours,
    realized: row.realizedHours,
    lost: row.lostHours,
    madeUp: row.madeUpHours,
    cancelled: row.cancelledHours,
    pending: row.pendingValidationHours,
    upcoming: row.upcomingHours,
    realization: rate(row.realizationRate),
    loss: rate(row.lossRate),
  }));
}

export type GroupingKey = 'teacher' | 'subject' | 'month';

export function statisticsTable(
  grouping: GroupingKey,
  heading: string,
  rangeText: string,
  classLabel: string | null,
  rows: readonly HoursReportRow[],
  total: HoursReportRow,
): PdfTable {
  return {
    fileName: `Analyse-heures-${grouping}`,
    title: `Analyse des heures — ${heading} — ${rangeText}${classLabel ? ` — ${classLabel}` : ''}`,
    columns: hoursColumns(heading),
    rows: hoursRows(rows, total),
  };
}

function personLine(teacher: Teacher): string {
  return `Enseignant : ${teacher.name}${teacher.matricule ? ` — Matricule : ${teacher.matricule}` : ''}`;
}

export function registerTable(
  project: Institution,
  teacher: Teacher,
  sessions: readonly FollowUpSession[],
): PdfTable {
  const names = projectNames(project);
  return {
    fileName: `Registre-${teacher.name}`,
    title: `Registre de séances — ${teacher.name}`,
    personLine: personLine(teacher),
    columns: ['Date', 'Créneau', 'Matière', 'Classe(s)', 'Statut', 'Motif', 'Rattrapée le', 'Note'].map(
      (label, column) => ({ key: String(column), label }),
    ),
    rows: sessions.map((session) => ({
      0: frenchDate(session.date),
      1: periodLabel(project.time_grid, session.period, session.duration),
      2: names.subjectName(session.activityId),
      3: names.classNames(session.activityId),
      4: statusLabels[session.status],
      5: session.reason ? reasonLabels[session.reason] : '',
      6: session.makeupDate ? frenchDate(session.makeupDate) : '',
      7: session.note ?? '',
    })),
  };
}

export function teacherAnalysisTable(
  teacher: Teacher,
  grouping: 'month' | 'subject',
  heading: string,
  rangeText: string,
  rows: readonly HoursReportRow[],
  total: HoursReportRow,
): PdfTable {
  return {
    fileName: `Analyse-${teacher.name}-${grouping}`,
    title: `Analyse des heures — ${teacher.name} — ${heading} — ${rangeText}`,
    personLine: personLine(teacher),
    columns: hoursColumns(heading),
    rows: hoursRows(rows, total),
  };
}

/** Saves (or prints) the table as an A4 landscape PDF under the school's header. */
export function exportTable(
  project: Institution,
  table: PdfTable,
  output: PdfOutput = savePdfDocument,
): Promise<void> {
  const header = {
    schoolName: project.name || 'Établissement',
    subtitle: headerSubtitle(project.info),
    personLine: table.personLine,
    title: table.title,
  };
  return output(table.fileName, () => tableReportPdf(header, table.columns, table.rows));
}
