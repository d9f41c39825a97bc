import { BookOpen, DoorOpen, ListTodo, School, Users } from 'lucide-react';
import { useMemo } from 'react';

import { StatTile } from '../../kit/StatTile';
import { projectStore } from '../../lib/projectStore';
import type { PageKey } from '../navigation';
import { AlertsCard } from './AlertsCard';
import { dashboardFigures, type DashboardAlert } from './dashboardFigures';
import { LoadCard } from './LoadCard';
import { QuantumCard } from './QuantumCard';
import { SchoolCard } from './SchoolCard';
import { Shortcuts } from './Shortcuts';
import { TimetableCard } from './TimetableCard';
import { TodayCard } from './TodayCard';

interface DashboardProps {
  onNavigate: (page: PageKey) => void;
  onOpenTeacher: (id: string) => void;
}

/** The start page: what needs doing today, read from the project, with links to the pages. */
export function Dashboard({ onNavigate, onOpenTeacher }: DashboardProps) {
  const institution = projectStore((s) => s.institution);
  const scheduleStale = projectStore((s) => s.scheduleStale);
  // Once per project change: the year's follow-up walks every session of the year.
  const figures = useMemo(
    () => (institution === null ? null : dashboardFigures(institution, scheduleStale, new Date())),
    [institution, scheduleStale],
  );
  if (institution === null || figures === null) return null;
  const follow = (alert: DashboardAlert) => {
    if ('teacherId' in alert.target) onOpenTeacher(alert.target.teacherId);
    else onNavigate(alert.target.page);
  };
  const { counts } = figures;
  return (
    <div className="space-y-6">
      <TodayCard figures={figures} onNavigate={onNavigate} />
      <AlertsCard alerts={figures.alerts} follow={follow} />
      {/* Columns by the width the page gets (the content column is a size container). */}
      <div className="grid grid-cols-2 gap-4 @xl:grid-cols-3 @5xl:grid-cols-5">
        <StatTile label="Enseignants" value={counts.teachers} icon={Users} accent="#4a3aa7" />
        <StatTile label="Matières" value={counts.subjects} icon={BookOpen} accent="#eb6834" />
        <StatTile label="Salles" value={counts.rooms} icon={DoorOpen} accent="#20a39e" />
        <StatTile label="Classes" value={counts.classes} icon={School} accent="#d6336c" />
        <StatTile label="Activités" value={counts.activities} icon={ListTodo} accent="#008300" />
      </div>
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-3">
        <TimetableCard figures={figures} onNavigate={onNavigate} />
        <SchoolCard project={institution} onNavigate={onNavigate} />
      </div>
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-3">
        <QuantumCard figures={figures} onNavigate={onNavigate} />
        <LoadCard figures={figures} onNavigate={onNavigate} />
      </div>
      <Shortcuts onNavigate={onNavigate} />
    </div>
  );
}
