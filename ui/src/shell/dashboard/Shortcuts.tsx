import { BookOpen, CalendarDays, DoorOpen, ListTodo, School, Users, type LucideIcon } from 'lucide-react';

import { Card } from '../../kit/Card';
import type { PageKey } from '../navigation';
import type { Navigate } from './dashboardPieces';

const shortcuts: { label: string; page: PageKey; icon: LucideIcon; colour: string }[] = [
  { label: 'Enseignants', page: 'teachers', icon: Users, colour: '#4a3aa7' },
  { label: 'Matières', page: 'subjects', icon: BookOpen, colour: '#eb6834' },
  { label: 'Salles', page: 'rooms', icon: DoorOpen, colour: '#20a39e' },
  { label: 'Classes & groupes', page: 'classes', icon: School, colour: '#d6336c' },
  { label: 'Activités', page: 'activities', icon: ListTodo, colour: '#008300' },
  { label: 'Emploi du temps', page: 'timetable', icon: CalendarDays, colour: '#2a78d6' },
];

/** "Accès rapides": a button per main page. */
export function Shortcuts({ onNavigate }: { onNavigate: Navigate }) {
  return (
    <Card title="Accès rapides" className="grid grid-cols-1 gap-3 p-5 sm:grid-cols-2 lg:grid-cols-3">
      {shortcuts.map(({ label, page, icon: Icon, colour }) => (
        <button
          key={page}
          type="button"
          onClick={() => onNavigate(page)}
          className="flex items-center gap-3 rounded-xl border border-line p-3 text-left text-sm font-medium text-primary transition-colors hover:bg-surface-2"
        >
          <span
            className="inline-flex h-9 w-9 shrink-0 items-center justify-center rounded-lg"
            style={{ color: colour, backgroundColor: `${colour}1a` }}
          >
            <Icon size={18} aria-hidden="true" />
          </span>
          {label}
        </button>
      ))}
    </Card>
  );
}
