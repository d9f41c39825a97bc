import {
  BookOpen,
  CalendarDays,
  ClipboardCheck,
  ClipboardList,
  DoorOpen,
  FileInput,
  LayoutDashboard,
  ListTodo,
  School,
  Settings,
  ShieldCheck,
  Users,
  type LucideIcon,
} from 'lucide-react';

export type PageKey =
  | 'dashboard'
  | 'timetable'
  | 'teachers'
  | 'subjects'
  | 'rooms'
  | 'classes'
  | 'activities'
  | 'constraints'
  | 'attendance'
  | 'surveillance'
  | 'settings'
  | 'import-timetable';

export interface NavigationItem {
  id: PageKey;
  label: string;
  icon: LucideIcon;
  /** #rrggbb */
  color: string;
}

/** The pages, in sidebar order. */
export const navigationItems: readonly NavigationItem[] = [
  { id: 'dashboard', label: 'Tableau de bord', icon: LayoutDashboard, color: '#495057' },
  { id: 'timetable', label: 'Emploi du temps', icon: CalendarDays, color: '#2a78d6' },
  { id: 'teachers', label: 'Enseignants', icon: Users, color: '#4a3aa7' },
  { id: 'subjects', label: 'Matières', icon: BookOpen, color: '#eb6834' },
  { id: 'rooms', label: 'Salles', icon: DoorOpen, color: '#20a39e' },
  { id: 'classes', label: 'Classes & groupes', icon: School, color: '#d6336c' },
  { id: 'activities', label: 'Activités', icon: ListTodo, color: '#008300' },
  { id: 'constraints', label: 'Contraintes', icon: ShieldCheck, color: '#e34948' },
  { id: 'attendance', label: 'Gestion quotidienne', icon: ClipboardList, color: '#0ea5e9' },
  { id: 'surveillance', label: 'Surveillances', icon: ClipboardCheck, color: '#c026d3' },
  { id: 'settings', label: 'Paramètres', icon: Settings, color: '#52525b' },
  { id: 'import-timetable', label: 'Import emploi du temps', icon: FileInput, color: '#f59e0b' },
];

/** The entry of a key; an unknown key shows the dashboard's. */
export function navigationItem(key: string): NavigationItem {
  return navigationItems.find((item) => item.id === key) ?? navigationItems[0];
}

/** Which page is shown, and which record's detail when the page has one. */
export interface ShellLocation {
  page: PageKey;
  teacherId: string | null;
  classId: string | null;
  roomId: string | null;
}

export const startLocation: ShellLocation = {
  page: 'dashboard',
  teacherId: null,
  classId: null,
  roomId: null,
};

/** Choosing a page, even the current one, leaves any detail. */
export function navigateTo(page: PageKey): ShellLocation {
  return { ...startLocation, page };
}

/** At most one detail is open, and only on its own page. */
export function openDetail(kind: 'teacher' | 'class' | 'room', id: string): ShellLocation {
  if (kind === 'teacher') return { ...startLocation, page: 'teachers', teacherId: id };
  if (kind === 'class') return { ...startLocation, page: 'classes', classId: id };
  return { ...startLocation, page: 'rooms', roomId: id };
}
