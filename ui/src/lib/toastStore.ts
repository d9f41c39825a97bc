import { create } from 'zustand';

export type ToastVariant = 'success' | 'error' | 'info';

export interface Toast {
  id: string;
  message: string;
  variant: ToastVariant;
}

interface ToastState {
  /** Oldest first. */
  toasts: Toast[];
  push: (message: string, variant?: ToastVariant) => void;
  dismiss: (id: string) => void;
}

export const toastLifetimeMs = 5000;

export const toastStore = create<ToastState>()((set, get) => ({
  toasts: [],
  push: (message, variant = 'info') => {
    const id = `${Date.now()}-${Math.random().toString(36).slice(2, 10)}`;
    set({ toasts: [...get().toasts, { id, message, variant }] });
    // A toast closed by hand is already gone; the timer then finds nothing.
    setTimeout(() => get().dismiss(id), toastLifetimeMs);
  },
  dismiss: (id) => set({ toasts: get().toasts.filter((toast) => toast.id !== id) }),
}));
