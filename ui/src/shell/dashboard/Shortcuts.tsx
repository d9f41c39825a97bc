import { Card } from '../../kit/Card';
import { navigationItem, type PageKey } from '../navigation';
import type { Navigate } from './dashboardPieces';

/** The pages offered, each with the sidebar's label, icon and colour. */
const shortcutPages: readonly PageKey[] = [
  'teachers',
  'subjects',
  'rooms',
  'classes',
  'activities',
  'timetable',
];

/** "Accès rapides": a button per main page. */
export function Shortcuts({ onNavigate }: { onNavigate: Navigate }) {
  return (
    <Card title="Accès rapides" className="grid grid-cols-1 gap-3 p-5 sm:grid-cols-2 lg:grid-cols-3">
      {shortcutPages.map(navigationItem).map(({ id, label, icon: Icon, color }) => (
        <button
          key={id}
          type="button"
          onClick={() => onNavigate(id)}
          className="flex items-center gap-3 rounded-xl border border-line p-3 text-left text-sm font-medium text-primary transition-colors hover:bg-surface-2"
        >
          <span
            className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg"
            style={{ color, backgroundColor: `${color}1a` }}
          >
            <Icon size={18} aria-hidden="true" />
          </span>
          {label}
        </button>
      ))}
    </Card>
  );
}
