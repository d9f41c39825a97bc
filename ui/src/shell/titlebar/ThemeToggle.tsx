import { Moon, Sun } from 'lucide-react';
import { useEffect, useState } from 'react';

import { applyTheme, readThemePreference, type Theme } from '../../lib/theme';

export function ThemeToggle() {
  const [theme, setTheme] = useState<Theme>('light');

  useEffect(() => {
    const preferred = readThemePreference();
    applyTheme(preferred);
    setTheme(preferred);
  }, []);

  const toggle = () => {
    const next = theme === 'light' ? 'dark' : 'light';
    applyTheme(next);
    setTheme(next);
  };

  const title = theme === 'light' ? 'Passer en thème sombre' : 'Passer en thème clair';
  const Icon = theme === 'light' ? Moon : Sun;
  return (
    <button
      type="button"
      onClick={toggle}
      title={title}
      aria-label={title}
      className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg text-muted transition-colors hover:bg-surface-2 hover:text-primary"
    >
      <Icon size={17} aria-hidden="true" />
    </button>
  );
}
