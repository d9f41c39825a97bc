import { useEffect, useRef, useState } from 'react';

import { AttendancePage } from '../followup/AttendancePage';
import { InvigilationPage } from '../invigilation/InvigilationPage';
import { projectStore } from '../lib/projectStore';
import { AppLayout } from './AppLayout';
import { EmptyPage } from './EmptyPage';
import { reportFrontendReady } from './frontendReady';
import { navigateTo, navigationItems, openDetail, startLocation } from './navigation';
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

  // The pages come with their own work; until then a key without one opens its title.
  const item = navigationItems.find((entry) => entry.id === location.page);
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
        {location.page === 'attendance' ? (
          <AttendancePage project={institution} />
        ) : location.page === 'surveillance' ? (
          <InvigilationPage />
        ) : (
          item && <EmptyPage key={item.id} title={item.label} icon={item.icon} />
        )}
      </AppLayout>
      <ToastContainer />
    </>
  );
}
