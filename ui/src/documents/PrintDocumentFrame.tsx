import type { Ref } from 'react';

interface PrintDocumentFrameProps {
  /** The document of `printDocumentHtml`. */
  html: string;
  /** The frame's accessible name. */
  title: string;
  ref?: Ref<HTMLIFrameElement>;
}

/**
 * Shows a print document in a frame of its own. The frame runs no script (the document has
 * none, and names from the project stay text), and shares the app's origin only so that the
 * page may call `printDocumentFrame` on it.
 */
export function PrintDocumentFrame({ html, title, ref }: PrintDocumentFrameProps) {
  return (
    <iframe
      ref={ref}
      title={title}
      srcDoc={html}
      sandbox="allow-same-origin allow-modals"
      className="h-full w-full rounded-md border border-line bg-white"
    />
  );
}

/** Opens the system's print dialog for the frame's document. */
export function printDocumentFrame(frame: HTMLIFrameElement | null): void {
  frame?.contentWindow?.print();
}
