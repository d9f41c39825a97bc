import { useEffect, useRef, useState } from 'react';

import { followProjectChanges } from '../lib/projectFollowing';
import { projectStore } from '../lib/projectStore';
import { AppLayout } from './AppLayout';
import { reportFrontendReady } from './frontendReady';
import { navigateTo, openDetail, startLocation } from './navigation';
import { PageContent } from './PageContent';
import { QuestionDialog } from './QuestionDialog';
import { ToastContainer } from './ToastContainer';
import { useUndoRedoKeys } from './useUndoRedoKeys';

/** Loads the project, reports the interface ready, then shows one page at a time in the shell. */
export function AppRoot() {
  const institution = projectStore((s) => s.institution);
  const loading = projectStore((s) => s.loading);
  const error = projectStore((s) => s.error);
  const [location, setLocation] = useState(startLocation);
  const started = useRef(false);

  useEffect(() => {
    if (started.current) return;
    started.current = true;
    void projectStore.getState().refresh();
    void followProjectChanges();
    reportFrontendReady();
  }, []);
  useUndoRedoKeys();

  if (loading) {
    return (
      <div className="flex h-full items-center justify-center bg-surface-0 text-secondary">Chargement...</div>
    );
  }
  if (error !== null || institution === null) {
    return (
      <div
        className="flex h-full items-center justify-center bg-surface-0 p-8 text-center text-critical"
        role="alert"
      >
        {`Erreur : ${error ?? ''}`}
      </div>
    );
  }

  return (
    <>
      <AppLayout
        page={location.page}
        onNavigate={(page) => setLocation(navigateTo(page))}
        institutionName={institution.name}
        onOpenTeacher={(id) => setLocation(openDetail('teacher', id))}
        onOpenClass={(id) => setLocation(openDetail('class', id))}
        onOpenRoom={(id) => setLocation(openDetail('room', id))}
      >
        <PageContent institution={institution} location={location} onLocation={setLocation} />
      </AppLayout>
      <ToastContainer />
      <QuestionDialog />
    </>
  );
}
