import { assignLanes, type Interval } from './boardModel';

/** An item drawn in its lane, with the number of lanes its cluster is drawn with. */
export interface PlacedItem {
  index: number;
  lane: number;
  lanes: number;
}

/** The items of one crowded cluster that do not fit: drawn as one count in the last lane. */
export interface OverflowGroup {
  indices: number[];
  lane: number;
  lanes: number;
  interval: Interval;
}

/**
 * Lanes for a day column that holds at most `maxLanes` side by side. A cluster that needs more
 * keeps its first `maxLanes - 1` lanes and gathers the items of the other lanes into one group,
 * drawn in the last lane over the time they span: 17 exams at 08:00 read as a few blocks and a
 * "+14" rather than as seventeen slivers a few pixels wide.
 */
export function crowdLanes(
  items: readonly Interval[],
  maxLanes: number,
): { placed: PlacedItem[]; overflow: OverflowGroup[] } {
  const slots = assignLanes(items);
  const limit = Math.max(1, Math.floor(maxLanes));
  const order = items
    .map((_, index) => index)
    .sort((a, b) => items[a].start - items[b].start || items[b].end - items[a].end);
  const clusters: number[][] = [];
  let clusterEnd = -Infinity;
  for (const index of order) {
    if (items[index].start >= clusterEnd || clusters.length === 0) clusters.push([]);
    const cluster = clusters[clusters.length - 1];
    clusterEnd = cluster.length === 0 ? items[index].end : Math.max(clusterEnd, items[index].end);
    cluster.push(index);
  }
  const placed: PlacedItem[] = [];
  const overflow: OverflowGroup[] = [];
  for (const cluster of clusters) {
    const lanes = slots[cluster[0]].lanes;
    if (lanes <= limit) {
      for (const index of cluster) placed.push({ index, ...slots[index] });
      continue;
    }
    const hidden = cluster.filter((index) => slots[index].lane >= limit - 1);
    for (const index of cluster) {
      if (slots[index].lane < limit - 1) placed.push({ index, lane: slots[index].lane, lanes: limit });
    }
    overflow.push({
      indices: hidden,
      lane: limit - 1,
      lanes: limit,
      interval: {
        start: Math.min(...hidden.map((index) => items[index].start)),
        end: Math.max(...hidden.map((index) => items[index].end)),
      },
    });
  }
  placed.sort((a, b) => a.index - b.index);
  return { placed, overflow };
}
