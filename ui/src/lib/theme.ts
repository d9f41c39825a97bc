export type Theme = 'light' | 'dark';

const themeKey = 'tmxapp-theme';

/** The stored choice; without a valid one, the system's appearance. */
export function readThemePreference(): Theme {
  const stored = localStorage.getItem(themeKey);
  if (stored === 'light' || stored === 'dark') return stored;
  return window.matchMedia?.('(prefers-color-scheme: dark)').matches ? 'dark' : 'light';
}

/** Shows the theme and keeps it for the next start. */
export function applyTheme(theme: Theme): void {
  document.documentElement.setAttribute('data-theme', theme);
  localStorage.setItem(themeKey, theme);
}
