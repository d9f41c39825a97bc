/** pdf.js's reading side, loaded as a module where a worker reads files in its own thread. */
declare module 'pdfjs-dist/build/pdf.worker.min.mjs' {
  export const WorkerMessageHandler: unknown;
}
