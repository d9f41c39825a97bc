import type { PagePictures, PicturesReply } from './pagePicturesJobs';

type OnPage = (page: number, pages: number) => void;

interface Pending {
  resolve(pictures: PagePictures): void;
  reject(failure: Error): void;
  onPage: OnPage;
}

interface Drawer {
  draw(pdf: Blob, onPage: OnPage): Promise<PagePictures>;
}

/**
 * The drawing worker, kept from one print to the next (it loads pdf.js once); null where the
 * engine has no worker or no offscreen canvas in one, and the page draws instead.
 */
let drawer: Promise<Drawer | null> | null = null;

function startDrawer(): Promise<Drawer | null> {
  if (typeof Worker === 'undefined' || typeof OffscreenCanvas === 'undefined') return Promise.resolve(null);
  return new Promise((resolve) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL('./pagePicturesWorker.ts', import.meta.url), { type: 'module' });
    } catch {
      resolve(null);
      return;
    }
    const pending = new Map<number, Pending>();
    let nextId = 1;
    const drawing: Drawer = {
      draw: (pdf, onPage) =>
        new Promise((resolveJob, reject) => {
          const id = nextId++;
          pending.set(id, { resolve: resolveJob, reject, onPage });
          worker.postMessage({ id, pdf });
        }),
    };
    worker.onmessage = (event: MessageEvent<PicturesReply>) => {
      const reply = event.data;
      if (reply.kind === 'ready') {
        if (!reply.usable) worker.terminate();
        resolve(reply.usable ? drawing : null);
        return;
      }
      const job = pending.get(reply.id);
      if (!job) return;
      if (reply.kind === 'page') return job.onPage(reply.page, reply.pages);
      pending.delete(reply.id);
      if (reply.kind === 'failed') job.reject(new Error(reply.message));
      else job.resolve({ pictures: reply.pictures, width: reply.width, height: reply.height });
    };
    worker.onerror = (event) => {
      event.preventDefault();
      worker.terminate();
      // The next print starts another; one that failed to load draws on the page (a settled
      // answer stays as it was).
      drawer = null;
      resolve(null);
      for (const job of pending.values())
        job.reject(new Error(event.message || 'le dessin des pages a échoué'));
      pending.clear();
    };
  });
}

/** Starts the drawing worker ahead of the pictures, so that pdf.js loads while the PDF is built. */
export function preparePagePictures(): Promise<Drawer | null> {
  drawer ??= startDrawer();
  return drawer;
}

/** Whether this engine draws the pictures in the worker (the window's test checks it does). */
export async function picturesDrawnOffThePage(): Promise<boolean> {
  return (await preparePagePictures()) !== null;
}

/**
 * A PDF's pages as pictures, drawn off the page's thread where the engine allows it. `onPage`
 * hears of each page as its drawing starts.
 */
export async function pagePictures(pdf: Blob, onPage: OnPage = () => {}): Promise<PagePictures> {
  const worker = await preparePagePictures();
  if (worker) return worker.draw(pdf, onPage);
  const { drawPagesHere } = await import('./pagePicturesHere');
  return drawPagesHere(await pdf.text(), onPage);
}
