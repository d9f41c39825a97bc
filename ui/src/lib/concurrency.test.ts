import { describe, expect, it } from 'vitest';

import { mapConcurrently } from './concurrency';

/** A call that finishes when the test says so. */
function gate<T>() {
  let open!: (value: T) => void;
  let fail!: (reason: unknown) => void;
  const promise = new Promise<T>((resolve, reject) => {
    open = resolve;
    fail = reject;
  });
  return { promise, open, fail };
}
const settle = () => new Promise((done) => setTimeout(done, 0));

describe('mapConcurrently', () => {
  it('keeps the items order whatever order the calls finish in, with at most `limit` under way', async () => {
    const gates = [0, 1, 2, 3, 4].map(() => gate<string>());
    let running = 0;
    let most = 0;
    const started: number[] = [];
    const all = mapConcurrently(['a', 'b', 'c', 'd', 'e'], 2, async (item, index) => {
      started.push(index);
      most = Math.max(most, ++running);
      const value = await gates[index].promise;
      running--;
      return `${item}${value}`;
    });
    await settle();
    expect(started).toEqual([0, 1]);
    gates[1].open('1');
    await settle();
    expect(started).toEqual([0, 1, 2]);
    // The later items finish first, the first one last.
    for (const index of [2, 3, 4]) {
      gates[index].open(String(index));
      await settle();
    }
    expect(started).toEqual([0, 1, 2, 3, 4]);
    gates[0].open('0');
    await expect(all).resolves.toEqual(['a0', 'b1', 'c2', 'd3', 'e4']);
    expect(most).toBe(2);
  });

  it('rejects with the first failure and starts no further call', async () => {
    const gates = [0, 1, 2, 3].map(() => gate<number>());
    const started: number[] = [];
    const all = mapConcurrently([0, 1, 2, 3], 2, async (item) => {
      started.push(item);
      return gates[item].promise;
    });
    await settle();
    gates[0].fail(new Error('Ce fichier n’est pas un PDF lisible'));
    await expect(all).rejects.toThrow('PDF lisible');
    gates[1].open(1);
    await settle();
    expect(started).toEqual([0, 1]);
  });

  it('answers an empty list at once, and treats a limit under one as one', async () => {
    await expect(mapConcurrently([], 4, async () => 1)).resolves.toEqual([]);
    const order: number[] = [];
    await mapConcurrently([1, 2, 3], 0, async (item) => {
      order.push(item);
      return item;
    });
    expect(order).toEqual([1, 2, 3]);
  });
});
