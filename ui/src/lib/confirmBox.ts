import { create } from 'zustand';

export interface QuestionOptions {
  /** The button that goes on: the action's own name (« Supprimer », « Restaurer »…). */
  confirmLabel?: string;
  title?: string;
  /** The action takes something away: its button is drawn in the warning colour. */
  danger?: boolean;
}

export interface PendingQuestion extends Required<Omit<QuestionOptions, 'danger'>> {
  message: string;
  danger: boolean;
  answer: (yes: boolean) => void;
}

interface QuestionState {
  /** The question on screen; the ones asked while it is open wait behind it, oldest first. */
  queue: PendingQuestion[];
}

export const questionStore = create<QuestionState>()(() => ({ queue: [] }));

/**
 * Asks the user a yes/no question in the page's own dialog (« Annuler » or the action's name) and
 * resolves with the answer. The window's native box would be titled with the page's address and
 * answer in English, so no question goes through `window.confirm`.
 */
export function confirmBox(message: string, options: QuestionOptions = {}): Promise<boolean> {
  return new Promise((resolve) => {
    const question: PendingQuestion = {
      message,
      confirmLabel: options.confirmLabel ?? 'Confirmer',
      title: options.title ?? 'Confirmation',
      danger: options.danger ?? false,
      answer: (yes) => {
        questionStore.setState((state) => ({ queue: state.queue.filter((q) => q !== question) }));
        resolve(yes);
      },
    };
    questionStore.setState((state) => ({ queue: [...state.queue, question] }));
  });
}

/** The question on screen, if any (for the dialog that shows it, and for tests that answer it). */
export const currentQuestion = (): PendingQuestion | undefined => questionStore.getState().queue[0];
