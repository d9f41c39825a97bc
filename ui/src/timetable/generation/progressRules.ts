import type { GenerationProgress } from '../../lib/documentTypes';
import { type GenerationMode, modeTexts } from './modes';

/** The figures of "generation-progress" the dialog keeps: the last event's, or the start values. */
export interface ProgressFigures {
  /** Null until the first event. */
  step: number | null;
  placed: number | null;
  placedTotal: number | null;
  current: number;
  total: number;
  deep: boolean;
  percent: number;
}

export const startFigures: ProgressFigures = {
  step: null,
  placed: null,
  placedTotal: null,
  current: 0,
  total: 0,
  deep: false,
  percent: 0,
};

const count = (value: unknown): number | null =>
  typeof value === 'number' && Number.isFinite(value) ? value : null;

/** An event's payload as the dialog reads it; missing or malformed fields take their defaults. */
export function figuresOfEvent(payload: unknown): ProgressFigures {
  const fields = (typeof payload === 'object' && payload !== null ? payload : {}) as Partial<
    Record<keyof GenerationProgress, unknown>
  >;
  const current = count(fields.current) ?? 0;
  const total = count(fields.total) ?? 0;
  return {
    step: count(fields.step) ?? 0,
    placed: count(fields.placed),
    placedTotal: count(fields.placed_total),
    current,
    total,
    deep: fields.deep === true,
    percent: total > 0 ? Math.min(100, (current / total) * 100) : 0,
  };
}

/**
 * The figures shown after `next` arrives. Within one step the bar never moves back: the quality
 * step's total grows when the solver finds a better week (« 7 s / 8 s » becoming « 7 s / 12 s »),
 * which would otherwise pull a nearly full bar back to half.
 */
export function followingFigures(shown: ProgressFigures, next: ProgressFigures): ProgressFigures {
  const sameStep = shown.step === next.step && shown.deep === next.deep;
  return sameStep && next.percent < shown.percent ? { ...next, percent: shown.percent } : next;
}

/** Seconds as minutes and two-digit seconds: 0:00, 2:05, 75:00. */
export function timeText(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}

/** The step shown with a spinner; the last step of a mode is never active while it runs. */
export function activeStep(mode: GenerationMode, step: number | null): number {
  if (step === null) return 0;
  if (mode === 'exact') return step >= 3 ? 2 : 1;
  if (mode === 'complete') return 1;
  // A full run: attempts (0), the deep search (1), the quality phase once the week is complete (2).
  if (step >= 2) return 3;
  return step >= 1 ? 2 : 1;
}

const placedKnown = (figures: ProgressFigures) =>
  figures.placed !== null && figures.placedTotal !== null && figures.placedTotal !== 0;

/** The dialog's large figure and its caption (none when the figure is a step's text). */
export function mainFigure(
  mode: GenerationMode,
  figures: ProgressFigures,
): { figure: string; caption: string | null } {
  if (placedKnown(figures)) {
    const reached = figures.placed === figures.placedTotal ? ' — 100 % atteint' : '';
    return { figure: `${figures.placed} / ${figures.placedTotal}`, caption: `séances placées${reached}` };
  }
  if (figures.deep || mode !== 'full') {
    return { figure: `${modeTexts[mode].steps[activeStep(mode, figures.step)]}…`, caption: null };
  }
  const total = figures.total === 0 ? '…' : String(figures.total);
  return { figure: `${figures.current} / ${total}`, caption: 'essais de placement' };
}

/** The progress bar's width in percent, never under 3 so that it always shows. */
export function barWidth(
  mode: GenerationMode,
  figures: ProgressFigures,
  elapsedSeconds: number,
  exactSeconds: number,
): number {
  let value = figures.percent;
  if (placedKnown(figures)) value = Math.min(100, ((figures.placed ?? 0) / (figures.placedTotal ?? 1)) * 100);
  else if (mode === 'exact') value = Math.min(100, (elapsedSeconds / exactSeconds) * 100);
  return Math.max(3, value);
}

/** A step's text as the list shows it; the deep search of a full run adds its seconds. */
export function stepText(mode: GenerationMode, figures: ProgressFigures, index: number): string {
  const text = modeTexts[mode].steps[index];
  const counted =
    mode === 'full' && figures.deep && figures.total > 0 && index === activeStep(mode, figures.step);
  return counted ? `${text} (${figures.current} s / ${figures.total} s)` : text;
}
