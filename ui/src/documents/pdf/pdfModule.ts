import type { TDocumentDefinitions } from 'pdfmake/interfaces';

import type { TimeGrid } from '../../lib/documentTypes';
import type { TimetablePage } from '../types';
import { packDefinitionText } from './definitionTransfer';
import type { Layout } from './pdfEngine';
import type { PdfJob, PdfPasses, PdfReply } from './pdfJobs';
import { pageCountTracker } from './pageFooter';
import { pdfProgress } from './pdfProgress';
import type { TimetableDocument } from './timetableDocuments';

/**
 * A finished PDF: its Base64 text in a Blob. The PDF worker makes it; the page's thread hands it
 * on (to the file's write, or to printing) without reading a megabyte of text in one task.
 */
export type PdfBase64 = Blob;

type OnPage = (page: number, pages: number) => void;

type JobRequest =
  | { job: 'layout' | 'render'; definition: TDocumentDefinitions }
  | { job: 'timetable'; document: TimetableDocument }
  | { job: 'fit-timetables'; grid: TimeGrid; pages: TimetablePage[] }
  | { job: 'passes' };
type Send = (job: PdfJob) => void;

/** The page's side of the PDF module: every pass runs in a PDF worker. */
export interface PdfEngine {
  /** Lays the document out (fitting tries): its page count and where each `id` node begins. */
  layOutPdf(definition: TDocumentDefinitions): Promise<Layout>;
  /** The whole PDF; `onPage` hears each page as its drawing starts. */
  renderPdfBase64(definition: TDocumentDefinitions, onPage?: OnPage): Promise<PdfBase64>;
  /** A timetable document made, fitted and rendered in the worker from its data. */
  renderTimetablePdf(document: TimetableDocument, onPage?: OnPage): Promise<PdfBase64>;
  /** The scale each timetable takes on its own page (`fitTimetables`). */
  fitTimetables(grid: TimeGrid, pages: TimetablePage[]): Promise<number[]>;
  /** Layouts and whole renders made so far, and their time (the benchmark reads them). */
  passes(): Promise<PdfPasses>;
}

interface Pending {
  resolve(answer: unknown): void;
  reject(failure: Error): void;
  onPage?: OnPage;
}

/**
 * Lets the page handle what waits (a click, a drawing) between building a definition and sending
 * it: each is a task of its own on the page's thread. A message, unlike a timer, is not slowed
 * down while the window is hidden.
 */
function nextTask(): Promise<void> {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      resolve();
    };
    channel.port2.postMessage(null);
  });
}

function engineOver(send: Send, pending: Map<number, Pending>): PdfEngine {
  let nextId = 1;
  const run = async (request: JobRequest, onPage?: Pending['onPage']) => {
    await nextTask();
    // Packing throws on a function the worker cannot receive: the build fails here, in its caller.
    const sent =
      request.job === 'layout' || request.job === 'render'
        ? { ...request, definition: await packDefinitionText(request.definition, nextTask) }
        : request;
    return new Promise<unknown>((resolve, reject) => {
      const id = nextId++;
      const job = { ...sent, id } as PdfJob;
      pending.set(id, { resolve, reject, onPage });
      send(job);
    });
  };
  return {
    layOutPdf: (definition) => run({ job: 'layout', definition }) as Promise<Layout>,
    renderPdfBase64: (definition, onPage) => run({ job: 'render', definition }, onPage) as Promise<PdfBase64>,
    renderTimetablePdf: (document, onPage) =>
      run({ job: 'timetable', document }, onPage) as Promise<PdfBase64>,
    fitTimetables: (grid, pages) => run({ job: 'fit-timetables', grid, pages }) as Promise<number[]>,
    passes: () => run({ job: 'passes' }) as Promise<PdfPasses>,
  };
}

function receive(pending: Map<number, Pending>, reply: PdfReply): void {
  const waiting = pending.get(reply.id);
  if (!waiting) return;
  if (reply.kind === 'progress') {
    waiting.onPage?.(reply.page, reply.pages);
    return;
  }
  pending.delete(reply.id);
  if (reply.kind === 'failed') {
    waiting.reject(new Error(reply.message));
  } else {
    pageCountTracker.pages = Math.max(pageCountTracker.pages, reply.trackedPages);
    waiting.resolve(reply.answer);
  }
}

function loadFailure(reason: string): Error {
  return new Error(`le module PDF n'a pas pu être chargé (${reason})`);
}

/** A worker, answering once pdfmake and its fonts have loaded in it; `forget` drops it after a failure. */
function startWorker(forget: () => void): Promise<PdfEngine> {
  return new Promise((resolve, reject) => {
    const worker = new Worker(new URL('./pdfWorker.ts', import.meta.url), { type: 'module' });
    const pending = new Map<number, Pending>();
    let ready = false;
    worker.onmessage = (event: MessageEvent<PdfReply | { kind: 'ready' }>) => {
      if (event.data.kind === 'ready') {
        ready = true;
        resolve(engineOver((job) => worker.postMessage(job), pending));
      } else {
        receive(pending, event.data);
      }
    };
    // A worker whose script cannot load or run: every build waiting on it fails, the next starts anew.
    worker.onerror = (event) => {
      event.preventDefault();
      const failure = loadFailure(event.message || 'le fichier du module ne se charge pas');
      worker.terminate();
      forget();
      for (const waiting of pending.values()) waiting.reject(failure);
      pending.clear();
      if (!ready) reject(failure);
    };
  });
}

/**
 * Without Worker (the unit tests' jsdom and node), the same jobs run on this thread through the same
 * messages, structured-cloned both ways, so the tests go through what the worker receives (a
 * Blob, which a worker hands over as it is, stays as it is).
 */
async function inThisThread(): Promise<PdfEngine> {
  const [module, { runPdfJob }] = await Promise.all([import('./pdfEngine'), import('./pdfJobs')]);
  const pending = new Map<number, Pending>();
  const cloned = (reply: PdfReply) =>
    reply.kind === 'done' && reply.answer instanceof Blob ? { ...reply } : structuredClone(reply);
  return engineOver((job) => {
    void runPdfJob(module, structuredClone(job), (reply) => receive(pending, cloned(reply)));
  }, pending);
}

/** The workers started, the first one the PDF module's own; each is started once, when first needed. */
const engines: (Promise<PdfEngine> | null)[] = [];
/** Which of them have loaded pdfmake and answered. */
const loaded: boolean[] = [];

// The built interface always has workers: the in-thread road is left out of it.
const inTests = () => import.meta.env.MODE === 'test' && typeof Worker === 'undefined';

function engineAt(index: number): Promise<PdfEngine> {
  const forget = () => {
    engines[index] = null;
    loaded[index] = false;
  };
  engines[index] ??= (inTests() ? inThisThread() : startWorker(forget)).then(
    (engine) => {
      loaded[index] = true;
      return engine;
    },
    (failure: unknown) => {
      forget();
      if (failure instanceof Error && failure.message.startsWith('le module PDF')) throw failure;
      throw loadFailure(failure instanceof Error ? failure.message : String(failure));
    },
  );
  return engines[index];
}

/** Starts the PDF module once, on the first PDF build; a failed start is tried again next time. */
export function loadPdfEngine(): Promise<PdfEngine> {
  return engineAt(0);
}

/**
 * How many workers share the fitting of a document of many timetables: half the processors, at
 * most four (each holds its own pdfmake and fonts), so the page and the backend keep theirs.
 */
function fittingWorkerCount(): number {
  if (inTests()) return 1;
  return Math.max(1, Math.min(4, Math.floor((navigator.hardwareConcurrency || 2) / 2)));
}

/** Starts every worker that fits timetables, and answers once all have loaded. */
export function startFittingEngines(): Promise<PdfEngine[]> {
  return Promise.all(Array.from({ length: fittingWorkerCount() }, (_, index) => engineAt(index)));
}

/**
 * The PDF module's worker and those of the others that fit timetables beside it which have loaded.
 * The others start here, in the background: a worker just started loads pdfmake and runs its first
 * layouts cold, so the document that starts them does without them (under load, four cold workers
 * took four times as long as the one warm worker alone). One that fails to start is tried again
 * by the next document.
 */
export async function loadFittingEngines(): Promise<PdfEngine[]> {
  const main = await loadPdfEngine();
  const helpers: PdfEngine[] = [];
  for (let index = 1; index < fittingWorkerCount(); index++) {
    const helper = engineAt(index);
    if (loaded[index]) helpers.push(await helper);
    else helper.catch(() => undefined);
  }
  return [main, ...helpers];
}

/** Renders with the progress of a long document shown (`pdfProgress`). */
async function withProgress(render: (onPage: OnPage) => Promise<PdfBase64>): Promise<PdfBase64> {
  try {
    return await render((page, pages) => pdfProgress.getState().show(page, pages));
  } finally {
    pdfProgress.getState().clear();
  }
}

/**
 * Renders a pdfmake document definition; answers the whole PDF. A long document shows which page
 * is being drawn (`pdfProgress`).
 */
export async function createPdfBase64(definition: TDocumentDefinitions): Promise<PdfBase64> {
  const pdf = await loadPdfEngine();
  return withProgress((onPage) => pdf.renderPdfBase64(definition, onPage));
}

/** The same for a timetable document, made in the worker from its data. */
export async function createTimetablePdf(document: TimetableDocument): Promise<PdfBase64> {
  const pdf = await loadPdfEngine();
  return withProgress((onPage) => pdf.renderTimetablePdf(document, onPage));
}
