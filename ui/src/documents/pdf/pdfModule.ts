import type { TDocumentDefinitions } from 'pdfmake/interfaces';

import { packDefinitionText } from './definitionTransfer';
import type { Layout } from './pdfEngine';
import type { PdfJob, PdfPasses, PdfReply } from './pdfJobs';
import { pageCountTracker } from './pageFooter';
import { pdfProgress } from './pdfProgress';

type JobRequest = { job: 'layout' | 'render'; definition: TDocumentDefinitions } | { job: 'passes' };
type Send = (job: PdfJob) => void;

/** The page's side of the PDF module: every pass runs in the PDF worker. */
export interface PdfEngine {
  /** Lays the document out (fitting tries): its page count and where each `id` node begins. */
  layOutPdf(definition: TDocumentDefinitions): Promise<Layout>;
  /** The whole PDF as Base64 text; `onPage` hears each page as its drawing starts. */
  renderPdfBase64(
    definition: TDocumentDefinitions,
    onPage?: (page: number, pages: number) => void,
  ): Promise<string>;
  /** Layouts and whole renders made so far, and their time (the benchmark reads them). */
  passes(): Promise<PdfPasses>;
}

interface Pending {
  resolve(answer: unknown): void;
  reject(failure: Error): void;
  onPage?: (page: number, pages: number) => void;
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
    const definition =
      request.job === 'passes' ? null : await packDefinitionText(request.definition, nextTask);
    return new Promise<unknown>((resolve, reject) => {
      const id = nextId++;
      const job = (
        request.job === 'passes' ? { id, job: 'passes' } : { id, job: request.job, definition }
      ) as PdfJob;
      pending.set(id, { resolve, reject, onPage });
      send(job);
    });
  };
  return {
    layOutPdf: (definition) => run({ job: 'layout', definition }) as Promise<Layout>,
    renderPdfBase64: (definition, onPage) => run({ job: 'render', definition }, onPage) as Promise<string>,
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

/** The worker, answering once pdfmake and its fonts have loaded in it. */
function startWorker(): Promise<PdfEngine> {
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
      engine = null;
      for (const waiting of pending.values()) waiting.reject(failure);
      pending.clear();
      if (!ready) reject(failure);
    };
  });
}

/**
 * Without Worker (the unit tests' jsdom and node), the same jobs run on this thread through the same
 * messages, structured-cloned both ways, so the tests go through what the worker receives.
 */
async function inThisThread(): Promise<PdfEngine> {
  const [module, { runPdfJob }] = await Promise.all([import('./pdfEngine'), import('./pdfJobs')]);
  const pending = new Map<number, Pending>();
  return engineOver((job) => {
    void runPdfJob(module, structuredClone(job), (reply) => receive(pending, structuredClone(reply)));
  }, pending);
}

let engine: Promise<PdfEngine> | null = null;

/** Starts the PDF module once, on the first PDF build; a failed start is tried again next time. */
export function loadPdfEngine(): Promise<PdfEngine> {
  // The built interface always has workers: the in-thread road is left out of it.
  const inTests = import.meta.env.MODE === 'test' && typeof Worker === 'undefined';
  engine ??= (inTests ? inThisThread() : startWorker()).catch((failure: unknown) => {
    engine = null;
    if (failure instanceof Error && failure.message.startsWith('le module PDF')) throw failure;
    throw loadFailure(failure instanceof Error ? failure.message : String(failure));
  });
  return engine;
}

/**
 * Renders a pdfmake document definition; answers the whole PDF as Base64 text. A long document
 * shows which page is being drawn (`pdfProgress`).
 */
export async function createPdfBase64(definition: TDocumentDefinitions): Promise<string> {
  const pdf = await loadPdfEngine();
  try {
    return await pdf.renderPdfBase64(definition, (page, pages) => pdfProgress.getState().show(page, pages));
  } finally {
    pdfProgress.getState().clear();
  }
}
