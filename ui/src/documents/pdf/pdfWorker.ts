// The PDF worker: pdfmake and its fonts load here, and every layout and render runs here, off the
// page's thread. Jobs come one at a time from the page's build queue.
import * as engine from './pdfEngine';
import { type PdfJob, type PdfReply, runPdfJob } from './pdfJobs';

const worker = self as unknown as {
  postMessage(reply: PdfReply | { kind: 'ready' }): void;
  onmessage: ((event: MessageEvent<PdfJob>) => void) | null;
};

worker.onmessage = (event) => void runPdfJob(engine, event.data, (reply) => worker.postMessage(reply));
worker.postMessage({ kind: 'ready' });
