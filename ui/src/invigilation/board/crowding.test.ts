import { describe, expect, it } from 'vitest';

import { crowdLanes } from './crowding';

const at = (start: number, end: number) => ({ start, end });

describe('crowded day columns', () => {
  it('draws a cluster that fits as it is', () => {
    expect(crowdLanes([at(480, 600), at(510, 600), at(600, 660)], 3)).toEqual({
      placed: [
        { index: 0, lane: 0, lanes: 2 },
        { index: 1, lane: 1, lanes: 2 },
        { index: 2, lane: 0, lanes: 1 },
      ],
      overflow: [],
    });
  });

  it('gathers what does not fit into one count in the last lane, cluster by cluster', () => {
    // 17 exams at 08:00–09:30, then alone at 10:00, then two at 14:00 in a column of three lanes.
    const morning = Array.from({ length: 17 }, () => at(480, 570));
    const { placed, overflow } = crowdLanes([...morning, at(600, 660), at(840, 960), at(840, 900)], 3);
    expect(placed.filter((item) => item.index < 17)).toEqual([
      { index: 0, lane: 0, lanes: 3 },
      { index: 1, lane: 1, lanes: 3 },
    ]);
    expect(placed.filter((item) => item.index >= 17)).toEqual([
      { index: 17, lane: 0, lanes: 1 },
      { index: 18, lane: 0, lanes: 2 },
      { index: 19, lane: 1, lanes: 2 },
    ]);
    expect(overflow).toEqual([
      { indices: Array.from({ length: 15 }, (_, i) => i + 2), lane: 2, lanes: 3, interval: at(480, 570) },
    ]);
  });

  it('keeps one lane, all in the count, in a column too narrow for two', () => {
    const { placed, overflow } = crowdLanes([at(480, 540), at(500, 560)], 1);
    expect(placed).toEqual([]);
    expect(overflow).toEqual([{ indices: [0, 1], lane: 0, lanes: 1, interval: at(480, 560) }]);
  });
});
