import { PanelLeftClose } from 'lucide-react';
import { useEffect, useState } from 'react';

import { LogoMark } from './LogoMark';
import { navigationItems, type PageKey } from '../navigation';
import { readSidebarCollapsed, storeSidebarCollapsed } from './sidebarState';
import { useNarrowWindow } from './useNarrowWindow';

interface SidebarProps {
  page: PageKey;
  onNavigate: (page: PageKey) => void;
  institutionName: string;
}

/**
 * The pages. In a wide window it is expanded or collapsed as the user last chose; in a narrow one
 * it stays a rail, and unfolding it lays it over the page until a page is chosen, without changing
 * that stored choice.
 */
export function Sidebar({ page, onNavigate, institutionName }: SidebarProps) {
  const [stored, setStored] = useState(readSidebarCollapsed);
  const narrow = useNarrowWindow();
  const [floating, setFloating] = useState(false);
  useEffect(() => setFloating(false), [narrow]);
  useEffect(() => {
    if (!floating) return;
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && setFloating(false);
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [floating]);

  const collapsed = narrow ? !floating : stored;
  const toggle = () => {
    if (narrow) {
      setFloating(!floating);
      return;
    }
    storeSidebarCollapsed(!stored);
    setStored(!stored);
  };
  const choose = (key: PageKey) => {
    setFloating(false);
    onNavigate(key);
  };
  const projectName = institutionName === '' ? 'Nouvel établissement' : institutionName;
  const mark = (
    <span className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg bg-accent text-white">
      <LogoMark size={20} />
    </span>
  );

  const width = collapsed ? 'w-[4.5rem]' : 'w-64';
  const placing = floating ? 'fixed inset-y-0 left-0 z-40 shadow-xl' : 'h-full';
  return (
    // In a narrow window the rail's width stays taken while the sidebar lies over the page.
    <div className={narrow ? 'w-[4.5rem] shrink-0' : 'contents'}>
      {floating && <div className="fixed inset-0 z-30 bg-black/30" aria-hidden="true" onClick={toggle} />}
      <aside
        className={`flex shrink-0 flex-col border-r border-line bg-surface-1 transition-[width] duration-150 ${width} ${placing}`}
      >
        <div className="flex h-20 shrink-0 items-center gap-3 border-b border-line px-4">
          {collapsed ? (
            <button type="button" onClick={toggle} title="Déplier le menu" aria-label="Déplier le menu">
              {mark}
              <h1 className="sr-only">VORNE</h1>
              <span className="sr-only" data-testid="project-name">
                {projectName}
              </span>
            </button>
          ) : (
            <>
              {mark}
              <div className="min-w-0 flex-1">
                <h1 className="text-base leading-tight font-bold text-primary">VORNE</h1>
                <p className="truncate text-xs text-muted" data-testid="project-name" title={projectName}>
                  {projectName}
                </p>
              </div>
              <button
                type="button"
                onClick={toggle}
                title="Réduire le menu"
                aria-label="Réduire le menu"
                className="shrink-0 rounded-lg p-1 text-muted hover:bg-surface-2 hover:text-primary"
              >
                <PanelLeftClose size={18} aria-hidden="true" />
              </button>
            </>
          )}
        </div>
        <nav aria-label="Navigation principale" className="flex-1 overflow-y-auto p-3">
          <ul className="space-y-1">
            {navigationItems.map((item) => {
              const current = item.id === page;
              const Icon = item.icon;
              return (
                <li key={item.id}>
                  {item.id === 'settings' && <div className="my-2 border-t border-line" />}
                  <button
                    type="button"
                    onClick={() => choose(item.id)}
                    title={collapsed ? item.label : undefined}
                    aria-label={item.label}
                    aria-current={current ? 'page' : undefined}
                    className={`flex w-full items-center gap-3 rounded-lg px-3 py-2.5 text-left text-sm font-medium transition-colors ${
                      current ? 'text-white' : 'text-secondary hover:bg-surface-2'
                    }`}
                    style={current ? { backgroundColor: item.color } : undefined}
                  >
                    <Icon
                      size={18}
                      className="shrink-0"
                      style={current ? undefined : { color: item.color }}
                      aria-hidden="true"
                    />
                    {!collapsed && <span className="truncate">{item.label}</span>}
                  </button>
                </li>
              );
            })}
          </ul>
        </nav>
      </aside>
    </div>
  );
}
