import { type PdfOutput, savePdfDocument } from '../../documents/saveDocument';
import { headerSubtitle } from '../../documents/timetable/headerSubtitle';
import type { DocumentHeader } from '../../documents/types';
import type { Institution, SurveillanceAssignment, SurveillanceSession } from '../../lib/documentTypes';
import {
  calendarRows,
  personSheets,
  planningByClass,
  planningByPerson,
  planningSlots,
  type PersonSheet,
} from './planDocumentRows';
import { calendarPdf, planningPdf, sheetsPdf } from './planPdf';

/** What the results tab prints from: the project and the chosen period's plan. */
export interface PlanContext {
  project: Institution;
  periodId: string | null;
  sessions: readonly SurveillanceSession[];
  assignments: readonly SurveillanceAssignment[];
}

function periodName(context: PlanContext): string {
  return context.project.evaluation_periods.find((p) => p.id === context.periodId)?.name ?? 'Période';
}

function header(context: PlanContext, title: string): DocumentHeader {
  return {
    schoolName: context.project.name === '' ? 'Établissement' : context.project.name,
    subtitle: headerSubtitle(context.project.info),
    title,
  };
}

export function exportCalendar(context: PlanContext, output: PdfOutput = savePdfDocument): Promise<void> {
  const name = periodName(context);
  return output(`calendrier-surveillance-${name}`, () =>
    calendarPdf(
      header(context, `Calendrier de surveillance — ${name}`),
      calendarRows(context.project, context.sessions, context.assignments),
    ),
  );
}

export function exportPersonPlanning(
  context: PlanContext,
  output: PdfOutput = savePdfDocument,
): Promise<void> {
  const name = periodName(context);
  return output(`planning-surveillance-${name}`, () =>
    planningPdf({
      header: header(context, `Planning général des surveillances — ${name}`),
      slots: planningSlots(context.sessions),
      rows: planningByPerson(context.project, context.sessions, context.assignments),
      firstHeading: 'Surveillant',
    }),
  );
}

export function exportClassPlanning(
  context: PlanContext,
  output: PdfOutput = savePdfDocument,
): Promise<void> {
  const name = periodName(context);
  return output(`planning-surveillance-classes-${name}`, () =>
    planningPdf({
      header: header(context, `Planning des évaluations par classe et par niveau — ${name}`),
      slots: planningSlots(context.sessions),
      rows: planningByClass(context.project, context.sessions, context.assignments),
      firstHeading: 'Classe',
    }),
  );
}

/** All sheets in one file, or one person's sheet. */
export function exportSheets(
  context: PlanContext,
  sheets: readonly PersonSheet[],
  one?: PersonSheet,
  output: PdfOutput = savePdfDocument,
): Promise<void> {
  const name = periodName(context);
  const found = context.project.evaluation_periods.some((p) => p.id === context.periodId);
  const fileName = one ? `fiche-surveillance-${one.name}` : `fiches-surveillance-${found ? name : 'periode'}`;
  return output(fileName, () => sheetsPdf(header(context, ''), name, one ? [one] : sheets));
}

export { personSheets };
