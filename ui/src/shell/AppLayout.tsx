import type { ReactNode } from 'react';

import { navigationItem, type PageKey } from './navigation';
import { Sidebar } from './sidebar/Sidebar';
import { TitleBar } from './titlebar/TitleBar';

interface AppLayoutProps {
  page: PageKey;
  onNavigate: (page: PageKey) => void;
  institutionName: string;
  onOpenTeacher: (id: string) => void;
  onOpenClass: (id: string) => void;
  onOpenRoom: (id: string) => void;
  children: ReactNode;
}

export function AppLayout({
  page,
  onNavigate,
  institutionName,
  onOpenTeacher,
  onOpenClass,
  onOpenRoom,
  children,
}: AppLayoutProps) {
  const colour = navigationItem(page).color;
  return (
    <div className="flex h-full bg-surface-0 text-primary">
      <Sidebar page={page} onNavigate={onNavigate} institutionName={institutionName} />
      {/* A size container: the top bar folds its labels by the width it gets, not the window's. */}
      <div className="@container flex min-w-0 flex-1 flex-col">
        <TitleBar
          page={page}
          onOpenTeacher={onOpenTeacher}
          onOpenClass={onOpenClass}
          onOpenRoom={onOpenRoom}
          onOpenSubjects={() => onNavigate('subjects')}
        />
        <main
          className="min-h-0 flex-1 overflow-y-auto"
          style={{ backgroundColor: `color-mix(in srgb, ${colour} 4%, var(--surface-0))` }}
        >
          <div className="mx-auto max-w-6xl p-8">{children}</div>
        </main>
      </div>
    </div>
  );
}
