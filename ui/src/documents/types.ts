/** What a document's head shows. */
export interface DocumentHeader {
  /** The project's name, or "Établissement" when it is empty. */
  schoolName: string;
  /** The identity line (`headerSubtitle`). */
  subtitle: string;
  /** No line is drawn when absent or empty. */
  personLine?: string | null;
  title: string;
}

/** One entry of a document grid. */
export interface TimetableCell {
  /** Index into the grid's days. */
  day: number;
  /** Index into the grid's periods of the first period covered. */
  period: number;
  /** Consecutive periods covered, 1 or more. */
  duration: number;
  title: string;
  /** May be empty. */
  subtitle: string;
  room?: string | null;
  /** "#rrggbb", or none. */
  color?: string | null;
  /** Only on the cells of a level grid. */
  className?: string;
}

/** One timetable of a document that holds several. */
export interface TimetablePage {
  header: DocumentHeader;
  cells: TimetableCell[];
  /**
   * A level's page: its classes, side by side, each course in its class's column at its own start
   * (the cells carry `className`). Absent for one class, teacher or room.
   */
  levelClasses?: string[];
}

export type ReportAlignment = 'left' | 'right' | 'center';

export interface ReportColumn {
  /** The row field shown in the column. */
  key: string;
  /** Header text. */
  label: string;
  /** "left" when not given. */
  align?: ReportAlignment;
}

/** A report row: each column key to its text; a missing key shows an empty cell. */
export type ReportRow = Record<string, string | number | null | undefined>;
