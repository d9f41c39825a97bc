// The follow-up of a whole school year on the synthetic large lycée (36 classes, 76 teachers, 980
// weekly sessions, its planted timetable as the last generation), from October to July with the
// usual breaks and about 2,000 attendance exceptions: what the daily follow-up page derives when
// the project changes (the school follow-up, every teacher's follow-up with the pending count and
// the absences to make up) and the statistics over the year (rows by teacher, subject and month,
// and the total), timed together on a fresh copy of the project each round (no lookup kept).
//
//   ui/node_modules/.bin/vite-node bench/followup.ts [--rounds N] [--exceptions N]
//   (pin it with taskset -c N when the machine is shared)
//
// Last line: `followup_year_ms=… sessions=… exceptions=…` (the median of the rounds, the dated
// sessions of the year, the exceptions). Needs build/vorne-bench (make build). Not part of the
// test suite.
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import path from "node:path";
import { performance } from "node:perf_hooks";

import { pageFigures } from "../ui/src/followup/pageFigures";
import type {
  AttendanceException,
  AttendanceReason,
  AttendanceStatus,
  Institution,
} from "../ui/src/lib/documentTypes";
import { followUpSummary } from "../ui/src/lib/followUp/followUp";
import { weeklyDates } from "../ui/src/lib/followUp/followUpIndex";
import {
  overallRow,
  reportSessions,
  rowsByMonth,
  rowsBySubject,
  rowsByTeacher,
} from "../ui/src/lib/followUp/followUpReport";

const root = path.resolve(import.meta.dirname, "..");
const option = (name: string, fallback: number) => {
  const at = process.argv.indexOf(name);
  return at >= 0 ? Number(process.argv[at + 1]) : fallback;
};
const rounds = option("--rounds", 21);
const exceptionCount = option("--exceptions", 2000);

function loadSchool(): Institution {
  const folder = mkdtempSync(path.join(tmpdir(), "vorne-followup-bench-"));
  try {
    const file = path.join(folder, "lycee-large.tmxapp.json");
    execFileSync(path.join(root, "build/vorne-bench"), [
      "school",
      "lycee-large",
      "--timetable",
      "--out",
      file,
    ]);
    return JSON.parse(readFileSync(file, "utf8")) as Institution;
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

const calendar = {
  year_start_date: "2025-10-06",
  year_end_date: "2026-07-17",
  non_teaching_periods: [
    ["Toussaint", "2025-11-01", "2025-11-02"],
    ["Vacances de Noël", "2025-12-20", "2026-01-04"],
    ["Vacances de février", "2026-02-14", "2026-02-22"],
    ["Korité", "2026-03-20", "2026-03-20"],
    ["Vacances de Pâques", "2026-04-04", "2026-04-19"],
    ["Fête du Travail", "2026-05-01", "2026-05-01"],
    ["Ascension", "2026-05-14", "2026-05-14"],
    ["Lundi de Pentecôte", "2026-05-25", "2026-05-25"],
    ["Tabaski", "2026-05-27", "2026-05-28"],
  ].map(([label, start_date, end_date], index) => ({
    id: `periode-${index}`,
    label,
    start_date,
    end_date,
  })),
};

/** A fixed pseudo-random sequence (32-bit LCG), so that every run declares the same sessions. */
function sequence(seed: number) {
  let state = seed >>> 0;
  return (bound: number) => {
    state = (Math.imul(state, 1664525) + 1013904223) >>> 0;
    return state % bound;
  };
}

const reasons: AttendanceReason[] = [
  "PersonalLeave",
  "Strike",
  "Exam",
  "Visit",
  "Council",
  "Other",
];

function declarations(
  project: Institution,
  count: number,
): AttendanceException[] {
  const draw = sequence(7);
  const placements = project.last_generation?.placements ?? [];
  const datesByDay = new Map<number, string[]>();
  const exceptions: AttendanceException[] = [];
  for (let made = 0; made < count; made += 1) {
    const placement = placements[draw(placements.length)];
    const day = placement.start.day;
    if (!datesByDay.has(day)) {
      datesByDay.set(
        day,
        weeklyDates(
          calendar.year_start_date,
          calendar.year_end_date,
          day,
          calendar.non_teaching_periods,
        ),
      );
    }
    const dates = datesByDay.get(day)!;
    const kind = draw(10);
    const status: AttendanceStatus =
      kind < 6 ? "Absent" : kind < 8 ? "MadeUp" : "Cancelled";
    exceptions.push({
      id: `declaration-${made}`,
      activity_id: placement.activity_id,
      block_index: placement.block_index,
      date: dates[draw(dates.length)],
      status,
      makeup_date: status === "MadeUp" ? calendar.year_end_date : null,
      note: draw(3) === 0 ? "Note de la direction" : null,
      reason: reasons[draw(reasons.length)],
      validated: draw(5) !== 0,
    });
  }
  return exceptions;
}

/** Everything the page and the year's statistics compute after a change of the project. */
function followUpYear(project: Institution) {
  const summary = followUpSummary(project);
  const figures = pageFigures(project);
  const rows = [
    rowsByTeacher(project),
    rowsBySubject(project),
    rowsByMonth(project),
  ];
  return {
    summary,
    figures,
    rows: rows.flat().length,
    total: overallRow(project),
  };
}

const median = (values: number[]) =>
  [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const school = loadSchool();
const project: Institution = { ...school, calendar, attendance_exceptions: [] };
project.attendance_exceptions = declarations(project, exceptionCount);

const times: number[] = [];
let last = followUpYear({ ...project });
const sessions = reportSessions(project).length;
for (let round = 0; round < rounds; round += 1) {
  const fresh = { ...project };
  const started = performance.now();
  last = followUpYear(fresh);
  times.push(performance.now() - started);
}
// The same project again: its lookups and follow-ups are kept, only the reports are walked anew.
followUpYear(project);
const warmStarted = performance.now();
followUpYear(project);
const warm = performance.now() - warmStarted;

console.log(
  `school=lycee-large teachers=${project.teachers.length} weekly_sessions=${project.last_generation?.placements.length}` +
    ` rows=${last.rows} due_hours=${last.summary.dueHours} pending=${last.figures.pendingCount}` +
    ` absences=${last.figures.absencesToMakeUp.length}`,
);
console.log(
  `rounds=${rounds} fastest_ms=${Math.min(...times).toFixed(1)} slowest_ms=${Math.max(...times).toFixed(1)} again_same_project_ms=${warm.toFixed(2)}`,
);
console.log(
  `followup_year_ms=${median(times).toFixed(1)} sessions=${sessions} exceptions=${project.attendance_exceptions.length}`,
);
