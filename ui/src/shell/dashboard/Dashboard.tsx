import {
  ArrowRight,
  BellRing,
  BookOpen,
  Building2,
  CalendarClock,
  CalendarDays,
  CircleCheck,
  Clock,
  DoorOpen,
  ListTodo,
  School,
  TriangleAlert,
  Users,
  type LucideIcon,
} from 'lucide-react';
import { useMemo, type ReactNode } from 'react';

import { Card } from '../../kit/Card';
import { StatTile } from '../../kit/StatTile';
import type { Institution } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import type { PageKey } from '../navigation';
import {
  dashboardFigures,
  progressFill,
  type DashboardAlert,
  type DashboardFigures,
} from './dashboardFigures';

interface DashboardProps {
  onNavigate: (page: PageKey) => void;
  onOpenTeacher: (id: string) => void;
}

function ActionLink({ children, onClick }: { children: ReactNode; onClick: () => void }) {
  return (
    <button
      type="button"
      onClick={onClick}
      className="inline-flex shrink-0 items-center gap-1 text-sm font-medium text-accent hover:underline"
    >
      {children}
      <ArrowRight size={14} aria-hidden="true" />
    </button>
  );
}

function TodayFigure({ value, label, dot }: { value: number; label: string; dot?: string }) {
  return (
    <div className="min-w-16 text-center">
      <div className="text-2xl font-bold text-primary">{value}</div>
      <div className="flex items-center justify-center gap-1 text-xs text-muted">
        {dot && <span className={`h-2 w-2 rounded-full ${dot}`} aria-hidden="true" />}
        {label}
      </div>
    </div>
  );
}

function TodayCard({
  figures,
  onNavigate,
}: {
  figures: DashboardFigures;
  onNavigate: DashboardProps['onNavigate'];
}) {
  const { today } = figures;
  return (
    <Card className="flex flex-wrap items-center gap-6 p-5">
      <span
        className="inline-flex h-12 w-12 items-center justify-center rounded-xl"
        style={{ color: '#0ea5e9', backgroundColor: '#0ea5e91a' }}
      >
        <CalendarClock size={22} aria-hidden="true" />
      </span>
      <div className="min-w-0 flex-1 basis-52">
        <div className="text-xs font-semibold tracking-wide text-muted uppercase">Aujourd'hui</div>
        <div className="text-lg font-semibold text-primary" data-testid="today-date">
          {today.label}
        </div>
      </div>
      <div className="grid grid-cols-4 gap-4 sm:gap-6" data-testid="today-figures">
        <TodayFigure value={today.sessions} label="Cours prévus" />
        <TodayFigure value={today.absent} label="Absences" dot="bg-critical" />
        <TodayFigure value={today.madeUp} label="Rattrapages" dot="bg-good" />
        <TodayFigure value={today.cancelled} label="Annulés" dot="bg-warning" />
      </div>
      <ActionLink onClick={() => onNavigate('attendance')}>Gérer la journée</ActionLink>
    </Card>
  );
}

function AlertsCard({
  alerts,
  follow,
}: {
  alerts: DashboardAlert[];
  follow: (alert: DashboardAlert) => void;
}) {
  if (alerts.length === 0) return null;
  return (
    <Card title="Alertes" icon={BellRing} accent="#e34948" className="divide-y divide-line">
      {alerts.map((alert) => (
        <div key={alert.key} className="flex flex-wrap items-center gap-3 px-5 py-3" data-alert={alert.key}>
          <TriangleAlert size={18} className="shrink-0 text-critical" aria-hidden="true" />
          <p className="min-w-0 flex-1 basis-56 text-sm text-primary">{alert.message}</p>
          <ActionLink onClick={() => follow(alert)}>{alert.action}</ActionLink>
        </div>
      ))}
    </Card>
  );
}

function TimetableCard({
  figures,
  onNavigate,
}: {
  figures: DashboardFigures;
  onNavigate: DashboardProps['onNavigate'];
}) {
  const generation = figures.generation;
  return (
    <Card
      title="Emploi du temps"
      icon={CalendarDays}
      accent="#2a78d6"
      outerClassName="flex flex-col lg:col-span-2"
      className="flex flex-1 flex-col justify-center gap-4 p-5"
    >
      {generation ? (
        <>
          <div className="flex flex-wrap items-center gap-4">
            {generation.unplaced === 0 ? (
              <CircleCheck size={22} className="shrink-0 text-good" aria-hidden="true" />
            ) : (
              <TriangleAlert size={22} className="shrink-0 text-warning" aria-hidden="true" />
            )}
            <div className="min-w-0 flex-1" data-testid="timetable-summary">
              <p className="font-bold text-primary">{`${generation.placedPercent}% des activités placées`}</p>
              <p className="text-sm text-muted">
                {`${generation.unplaced} non placée(s) · ${generation.softViolations} violation(s) souple(s)`}
              </p>
            </div>
            <ActionLink onClick={() => onNavigate('timetable')}>Voir</ActionLink>
          </div>
          <ProgressBar percent={generation.placedPercent} colour="#2a78d6" />
        </>
      ) : (
        <div className="flex flex-wrap items-center gap-4">
          <p className="min-w-0 flex-1 text-sm text-muted">Aucun emploi du temps généré pour le moment.</p>
          <ActionLink onClick={() => onNavigate('timetable')}>Générer maintenant</ActionLink>
        </div>
      )}
    </Card>
  );
}

function IdentityCard({
  project,
  onNavigate,
}: {
  project: Institution;
  onNavigate: DashboardProps['onNavigate'];
}) {
  const rows: [string, string][] = [
    ['Directeur', project.info.director_name],
    ['Adresse', project.info.address],
    ['Téléphone', project.info.phone],
    ['Année scolaire', project.info.school_year],
  ];
  return (
    <Card title="Établissement" icon={Building2} className="space-y-2 p-5">
      {rows.map(([label, value]) => (
        <div key={label} className="flex items-center justify-between gap-3 text-sm">
          <span className="text-muted">{label}</span>
          <span className="max-w-[60%] truncate font-medium text-primary" title={value}>
            {value.trim() === '' ? '—' : value}
          </span>
        </div>
      ))}
      <div className="pt-2">
        <ActionLink onClick={() => onNavigate('settings')}>Modifier</ActionLink>
      </div>
    </Card>
  );
}

/** A full-width bar filled to a percentage kept between 0 and 100. */
function ProgressBar({ percent, colour }: { percent: number; colour: string }) {
  return (
    <div className="h-2 w-full overflow-hidden rounded-full bg-surface-2">
      <div
        className="h-full rounded-full"
        style={{ width: `${progressFill(percent)}%`, backgroundColor: colour }}
      />
    </div>
  );
}

function BoxedFigure({ value, label, colour }: { value: string; label: string; colour: string }) {
  return (
    <div className="min-w-0 flex-1 rounded-xl border border-line px-1.5 py-3 text-center">
      <div className={`text-xl font-bold ${colour}`}>{value}</div>
      <div className="truncate text-xs text-muted" title={label}>
        {label}
      </div>
    </div>
  );
}

const oneDecimal = (hours: number) => hours.toFixed(1);

function QuantumCard({
  figures,
  onNavigate,
}: {
  figures: DashboardFigures;
  onNavigate: DashboardProps['onNavigate'];
}) {
  const summary = figures.followUp;
  return (
    <Card
      title="Quantum horaire"
      icon={Clock}
      accent="#0ea5e9"
      outerClassName="lg:col-span-2"
      className="space-y-4 p-5"
    >
      {summary.configured ? (
        <>
          <div className="flex flex-wrap items-end justify-between gap-3">
            <div>
              <div
                className="text-3xl font-bold text-primary"
                data-testid="realisation-rate"
              >{`${Math.round(figures.rate)}%`}</div>
              <div className="text-xs text-muted">taux de réalisation</div>
            </div>
            <div className="text-sm text-muted">
              {`${oneDecimal(summary.realizedHours)} h réalisées / ${oneDecimal(summary.dueHours)} h dues`}
            </div>
          </div>
          <ProgressBar percent={figures.rate} colour="#0ea5e9" />
          <div className="flex flex-wrap gap-3">
            <BoxedFigure
              value={`${oneDecimal(summary.pendingAbsenceHours)} h`}
              label="absences en attente"
              colour="text-warning"
            />
            <BoxedFigure
              value={`${oneDecimal(summary.pendingValidationHours)} h`}
              label="à valider"
              colour="text-critical"
            />
            <BoxedFigure value={String(summary.madeUpCount)} label="rattrapages" colour="text-good" />
          </div>
          <ActionLink onClick={() => onNavigate('attendance')}>Voir l'analyse détaillée</ActionLink>
        </>
      ) : (
        <p className="text-sm text-muted">
          Calendrier scolaire non configuré — définissez les dates de l'année pour activer le suivi.
        </p>
      )}
    </Card>
  );
}

function LoadCard({
  figures,
  onNavigate,
}: {
  figures: DashboardFigures;
  onNavigate: DashboardProps['onNavigate'];
}) {
  const loads = figures.loads;
  if (loads.declaredCount === 0) return null;
  return (
    <Card title="Charge horaire" icon={Users} accent="#4a3aa7" className="space-y-4 p-5">
      <div className="flex gap-2">
        <BoxedFigure value={String(loads.overloaded.length)} label="surcharge" colour="text-critical" />
        <BoxedFigure value={String(loads.underloadedCount)} label="sous-charge" colour="text-warning" />
        <BoxedFigure value={String(loads.balancedCount)} label="équilibrés" colour="text-good" />
      </div>
      <ActionLink onClick={() => onNavigate('teachers')}>Voir le détail</ActionLink>
    </Card>
  );
}

const shortcuts: { label: string; page: PageKey; icon: LucideIcon; colour: string }[] = [
  { label: 'Enseignants', page: 'teachers', icon: Users, colour: '#4a3aa7' },
  { label: 'Matières', page: 'subjects', icon: BookOpen, colour: '#eb6834' },
  { label: 'Salles', page: 'rooms', icon: DoorOpen, colour: '#20a39e' },
  { label: 'Classes & groupes', page: 'classes', icon: School, colour: '#d6336c' },
  { label: 'Activités', page: 'activities', icon: ListTodo, colour: '#008300' },
  { label: 'Emploi du temps', page: 'timetable', icon: CalendarDays, colour: '#2a78d6' },
];

function Shortcuts({ onNavigate }: { onNavigate: DashboardProps['onNavigate'] }) {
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
        <IdentityCard project={institution} onNavigate={onNavigate} />
      </div>
      <div className="grid grid-cols-1 gap-4 lg:grid-cols-3">
        <QuantumCard figures={figures} onNavigate={onNavigate} />
        <LoadCard figures={figures} onNavigate={onNavigate} />
      </div>
      <Shortcuts onNavigate={onNavigate} />
    </div>
  );
}
