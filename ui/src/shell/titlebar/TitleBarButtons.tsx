import { Copy, Minus, Square, X, type LucideIcon } from 'lucide-react';
import { useEffect, useState } from 'react';

import { flushPendingAutosave } from '../../lib/projectStore';
import { windowControls } from '../../lib/host/window';
import { closeLabel } from '../texts';

const ignore = () => {};

/** Writes the pending autosave first: the window closing ends the application. */
async function closeWindow(): Promise<void> {
  await flushPendingAutosave();
  await windowControls.close().catch(ignore);
}

interface WindowButtonProps {
  icon: LucideIcon;
  iconSize: number;
  title: string;
  onClick: () => void;
  closing?: boolean;
}

function WindowButton({ icon: Icon, iconSize, title, onClick, closing }: WindowButtonProps) {
  const hover = closing ? 'hover:bg-critical hover:text-white' : 'hover:bg-surface-2';
  return (
    <button
      type="button"
      onClick={onClick}
      title={title}
      aria-label={title}
      className={`inline-flex h-8 w-8 items-center justify-center rounded-md text-muted transition-colors ${hover}`}
    >
      <Icon size={iconSize} aria-hidden="true" />
    </button>
  );
}

/**
 * Minimise, maximise or restore, and close. Without a window to drive (the page opened in a
 * browser), the buttons are not shown.
 */
export function TitleBarButtons() {
  const [maximized, setMaximized] = useState<boolean | null>(null);

  useEffect(() => {
    let ended = false;
    let unlisten: (() => void) | null = null;
    windowControls.isMaximized().then(
      async (state) => {
        if (ended) return;
        setMaximized(state);
        const stop = await windowControls.onResized(() => {
          windowControls.isMaximized().then((now) => !ended && setMaximized(now), ignore);
        });
        if (ended) stop();
        else unlisten = stop;
      },
      () => !ended && setMaximized(null),
    );
    return () => {
      ended = true;
      unlisten?.();
    };
  }, []);

  if (maximized === null) return null;
  return (
    <div className="flex shrink-0 items-center gap-0.5">
      <WindowButton
        icon={Minus}
        iconSize={15}
        title="Réduire"
        onClick={() => void windowControls.minimize().catch(ignore)}
      />
      <WindowButton
        icon={maximized ? Copy : Square}
        iconSize={13}
        title={maximized ? 'Restaurer' : 'Agrandir'}
        onClick={() => void windowControls.toggleMaximize().catch(ignore)}
      />
      <WindowButton icon={X} iconSize={15} title={closeLabel} onClick={() => void closeWindow()} closing />
    </div>
  );
}
