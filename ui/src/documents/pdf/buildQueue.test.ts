import { expect, test } from 'vitest';

import { inPdfBuildQueue } from './buildQueue';

test('builds run one after the other, and a failed one does not hold the next', async () => {
  const steps: string[] = [];
  let releaseFirst = () => {};
  const first = inPdfBuildQueue(async () => {
    steps.push('first starts');
    await new Promise<void>((resolve) => (releaseFirst = resolve));
    steps.push('first ends');
    throw new Error('échec');
  });
  const second = inPdfBuildQueue(async () => {
    steps.push('second runs');
    return 'PDF';
  });
  await new Promise((resolve) => setTimeout(resolve, 10));
  expect(steps).toEqual(['first starts']);
  releaseFirst();
  await expect(first).rejects.toThrow('échec');
  await expect(second).resolves.toBe('PDF');
  expect(steps).toEqual(['first starts', 'first ends', 'second runs']);
});
