import type { Institution } from '../../lib/documentTypes';
import type { Lookups } from '../shared/lookups';

export interface RoomFigures {
  /** Periods the last timetable places in the room. */
  hours: number;
  /** Percentage of the week's teaching slots, rounded. */
  rate: number;
  /** Distinct classes of the courses placed there. */
  classes: number;
  /** Courses that ask for this very room. */
  fixed: number;
}

export function roomFigures(roomId: string, project: Institution, lookups: Lookups): RoomFigures {
  let hours = 0;
  const classes = new Set<string>();
  for (const placement of project.last_generation?.placements ?? []) {
    if (placement.room_id !== roomId) continue;
    const activity = lookups.activityById.get(placement.activity_id);
    if (!activity) continue;
    hours += activity.blocks[placement.block_index]?.duration ?? 1;
    for (const id of activity.student_set_ids) classes.add(id);
  }
  const { days, periods } = project.time_grid;
  const slots = days.length * periods.filter((period) => !period.is_break).length;
  return {
    hours,
    rate: slots === 0 ? 0 : Math.round((hours / slots) * 100),
    classes: classes.size,
    fixed: project.activities.filter((activity) => activity.room_id === roomId).length,
  };
}
