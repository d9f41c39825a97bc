import { Check, Circle, Loader2, Sparkles } from 'lucide-react';
import { useEffect, useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { modeTexts } from './modes';
import { activeStep, barWidth, mainFigure, stepText, timeText } from './progressRules';
import type { RunView } from './useGenerationRun';

/** The clock of a running run, refreshed once a second. */
function useElapsedSeconds(startedAt: number): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  return (Math.max(now, startedAt) - startedAt) / 1000;
}

interface ProgressDialogProps {
  run: RunView;
  onCancel: () => void;
}

/** The live view of a running generation; it covers the page and cannot be dismissed. */
export function ProgressDialog({ run, onCancel }: ProgressDialogProps) {
  const elapsed = useElapsedSeconds(run.startedAt);
  const { mode, figures } = run;
  const active = activeStep(mode, figures.step);
  const { figure, caption } = mainFigure(mode, figures);
  const width = barWidth(mode, figures, elapsed, run.exactSeconds);
  const clockCaption =
    mode === 'exact' ? `temps écoulé · maximum ${timeText(run.exactSeconds)}` : 'temps écoulé';
  return (
    <Modal
      open
      onClose={() => {}}
      dismissible={false}
      title={modeTexts[mode].progressTitle}
      icon={Sparkles}
      size="lg"
      // It is redrawn for the whole run (spinner, bar, clock), and a blur behind it is redrawn
      // with it: 250–300 ms a frame in a window drawn without a GPU, so the result panel that
      // replaces it waited for the last of those frames. The result panel has no blur either.
      blurBackdrop={false}
    >
      <div className="flex flex-col gap-5" data-testid="generation-progress">
        <ol className="flex flex-col gap-2">
          {modeTexts[mode].steps.map((_, index) => (
            <li
              key={index}
              className={`flex items-center gap-2 text-sm ${index === active ? 'font-semibold text-primary' : index < active ? 'text-good' : 'text-muted'}`}
              data-state={index < active ? 'done' : index === active ? 'active' : 'todo'}
            >
              {index < active ? (
                <Check size={16} aria-hidden="true" />
              ) : index === active ? (
                <Loader2 size={16} aria-hidden="true" className="animate-spin text-accent" />
              ) : (
                <Circle size={16} aria-hidden="true" />
              )}
              {stepText(mode, figures, index)}
            </li>
          ))}
        </ol>
        <div className="flex items-end justify-between gap-4">
          <div className="min-w-0">
            <div className="text-2xl font-bold text-primary tabular-nums" data-testid="progress-figure">
              {figure}
            </div>
            {caption !== null && <div className="text-sm text-muted">{caption}</div>}
          </div>
          <div className="text-right">
            <div className="text-xl font-semibold text-primary tabular-nums">{timeText(elapsed)}</div>
            <div className="text-xs text-muted">{clockCaption}</div>
          </div>
        </div>
        <div
          className="h-2.5 overflow-hidden rounded-full bg-surface-2"
          role="progressbar"
          aria-valuenow={Math.round(width)}
        >
          <div
            className="h-full rounded-full bg-accent transition-[width] duration-300"
            style={{ width: `${width}%` }}
          />
        </div>
        <p className="text-xs text-muted">
          Le calcul tourne en continu. Les chiffres peuvent rester stables plusieurs secondes pendant que le
          moteur explore d'autres arrangements : c'est normal. Les cours verrouillés ne bougent pas.
        </p>
        <div className="flex justify-end">
          <Button variant="secondary" disabled={run.cancelRequested} onClick={onCancel}>
            {run.cancelRequested ? 'Arrêt en cours…' : 'Arrêter et garder le meilleur résultat'}
          </Button>
        </div>
      </div>
    </Modal>
  );
}
