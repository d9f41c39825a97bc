import { useEffect } from 'react';

import { reportFrontendReady } from './frontendReady';
import { LogoMark } from './LogoMark';

/** The interface's root. The project, the pages and the shell's frame come with later work;
 * for now it shows the application's identity and reports that the interface is up. */
export function AppRoot() {
  useEffect(() => {
    reportFrontendReady();
  }, []);

  return (
    <main className="flex h-full flex-col items-center justify-center gap-4 bg-slate-50 text-slate-800 dark:bg-slate-900 dark:text-slate-100">
      <LogoMark className="h-16 w-16" />
      <h1 className="text-3xl font-semibold tracking-tight">VORNE</h1>
      <p className="text-sm text-slate-500 dark:text-slate-400">
        Logiciel d'Emploi du Temps et de Suivi Académique — Suite BRANTEX
      </p>
    </main>
  );
}
