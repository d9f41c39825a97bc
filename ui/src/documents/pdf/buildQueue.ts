let last: Promise<unknown> = Promise.resolve();

/**
 * Runs PDF builds one after the other. Fitting reads `pageCountTracker`, which every render's
 * footer raises: two builds at once (a double click, two buttons) would spoil each other's
 * measure. Every document that fits itself, or measures a render, goes through here.
 */
export function inPdfBuildQueue<T>(build: () => Promise<T>): Promise<T> {
  const run = last.then(build, build);
  last = run.catch(() => undefined);
  return run;
}
