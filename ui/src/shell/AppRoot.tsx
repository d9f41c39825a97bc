import { useEffect, useState } from 'react';

import { commandClient } from '../lib/commandClient';
import { reportFrontendReady } from './frontendReady';
import { LogoMark } from './LogoMark';

/** The saved session when there is one, else the project the backend holds. */
async function loadProjectName(): Promise<string> {
  const saved = await commandClient.loadCurrentSession();
  return (saved ?? (await commandClient.getInstitution())).name;
}

/** The interface's root. The pages and the shell's frame come with later work; for now it
 * loads the project, shows whose it is, and reports that the interface is up. */
export function AppRoot() {
  const [projectName, setProjectName] = useState<string | null>(null);
  const [loadError, setLoadError] = useState<string | null>(null);

  useEffect(() => {
    loadProjectName().then(setProjectName, (reason: unknown) => setLoadError(String(reason)));
    reportFrontendReady();
  }, []);

  return (
    <main className="flex h-full flex-col items-center justify-center gap-4 bg-slate-50 text-slate-800 dark:bg-slate-900 dark:text-slate-100">
      <LogoMark className="h-16 w-16" />
      <h1 className="text-3xl font-semibold tracking-tight">VORNE</h1>
      <p className="text-sm text-slate-500 dark:text-slate-400">
        Logiciel d'Emploi du Temps et de Suivi Académique — Suite BRANTEX
      </p>
      {projectName !== null && (
        <p className="text-lg font-medium" data-testid="project-name">
          {projectName}
        </p>
      )}
      {loadError !== null && (
        <p role="alert" className="text-sm text-red-700 dark:text-red-400">
          Échec du chargement du projet : {loadError}
        </p>
      )}
    </main>
  );
}
