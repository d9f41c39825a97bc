import { ArrowLeft, CalendarDays, ListTodo, Plus, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { StatTile } from '../../kit/StatTile';
import type { EntityKind } from '../../documents/timetable/timetableCells';
import type { Activity, Constraint } from '../../lib/documentTypes';
import { RowButtons } from '../shared/RowButtons';

export function BackLink({ label, onBack }: { label: string; onBack: () => void }) {
  return (
    <button
      type="button"
      onClick={onBack}
      className="inline-flex items-center gap-1 text-sm font-medium text-accent hover:underline"
    >
      <ArrowLeft size={16} aria-hidden="true" />
      {` ${label}`}
    </button>
  );
}

export interface Figure {
  label: string;
  value: string;
  icon: LucideIcon;
  /** The value's colour, when it tells good from bad. */
  colour?: string;
}

export function Figures({ figures }: { figures: Figure[] }) {
  return (
    <div className="grid grid-cols-2 gap-4 lg:grid-cols-4">
      {figures.map((figure) => (
        <StatTile
          key={figure.label}
          label={figure.label}
          icon={figure.icon}
          accent="#4a3aa7"
          value={<span style={figure.colour ? { color: figure.colour } : undefined}>{figure.value}</span>}
        />
      ))}
    </div>
  );
}

export function DetailHeader({
  title,
  badges,
  line,
  action,
}: {
  title: string;
  badges: ReactNode;
  line: string;
  action: ReactNode;
}) {
  return (
    <div className="flex flex-wrap items-start justify-between gap-4">
      <div className="min-w-0">
        <div className="flex flex-wrap items-center gap-2">
          <h1 className="text-2xl font-semibold text-primary">{title}</h1>
          {badges}
        </div>
        <p className="mt-1 text-sm text-secondary">{line}</p>
      </div>
      {action}
    </div>
  );
}

interface ListCardProps<Row> {
  title: string;
  icon: LucideIcon;
  accent: string;
  addLabel: string;
  onAdd: () => void;
  emptyTitle: string;
  emptyText: string;
  rows: Row[];
  onEdit: (row: Row) => void;
  onDelete: (row: Row) => void;
  /** A button of the row before "Modifier" and "Supprimer". */
  rowAction?: (row: Row) => ReactNode;
}

/** A detail page's rules: severity, label and summary of each, with its buttons. */
export function RulesCard({
  label,
  summary,
  ...card
}: ListCardProps<Constraint> & {
  label: (rule: Constraint) => string | undefined;
  summary: (rule: Constraint) => string;
}) {
  return (
    <ListCard
      {...card}
      row={(rule) => (
        <>
          <Badge variant={rule.is_hard ? 'critical' : 'warning'}>{rule.is_hard ? 'Dure' : 'Souple'}</Badge>
          <div className="min-w-0 flex-1">
            {label(rule) !== undefined && <p className="text-sm font-medium text-primary">{label(rule)}</p>}
            <p className="truncate text-sm text-secondary">{summary(rule)}</p>
          </div>
        </>
      )}
      keyOf={(rule) => rule.id}
    />
  );
}

/** A detail page's courses: an optional colour dot, a title and a line for each. */
export function CoursesCard({
  describe,
  ...card
}: Omit<ListCardProps<Activity>, 'icon' | 'accent' | 'addLabel'> & {
  describe: (course: Activity) => { dot?: string; title: string; line: string };
}) {
  return (
    <ListCard
      {...card}
      icon={ListTodo}
      accent="#008300"
      addLabel="Ajouter une activité"
      keyOf={(course) => course.id}
      row={(course) => {
        const { dot, title, line } = describe(course);
        return (
          <>
            {dot !== undefined && (
              <span className="h-3 w-3 shrink-0 rounded-full" style={{ backgroundColor: dot }} />
            )}
            <div className="min-w-0 flex-1">
              <p className="truncate text-sm font-medium text-primary">{title}</p>
              <p className="truncate text-sm text-secondary">{line}</p>
            </div>
          </>
        );
      }}
    />
  );
}

function ListCard<Row>({
  title,
  icon,
  accent,
  addLabel,
  onAdd,
  emptyTitle,
  emptyText,
  rows,
  onEdit,
  onDelete,
  rowAction,
  row,
  keyOf,
}: ListCardProps<Row> & { row: (row: Row) => ReactNode; keyOf: (row: Row) => string }) {
  return (
    <Card
      title={title}
      icon={icon}
      accent={accent}
      action={
        <Button size="sm" onClick={onAdd}>
          <Plus size={16} aria-hidden="true" /> {addLabel}
        </Button>
      }
    >
      {rows.length === 0 ? (
        <EmptyState title={emptyTitle} description={emptyText} />
      ) : (
        <ul className="divide-y divide-line">
          {rows.map((entry) => (
            <li key={keyOf(entry)} className="flex items-center gap-3 px-5 py-2.5">
              {row(entry)}
              {rowAction?.(entry)}
              <RowButtons onEdit={() => onEdit(entry)} onDelete={() => onDelete(entry)} />
            </li>
          ))}
        </ul>
      )}
    </Card>
  );
}

/** The record a detail page shows, as the timetable grid takes it. */
export interface TimetableEntity {
  entityId: string;
  kind: EntityKind;
  entityName: string;
}

/**
 * Draws one record's editable week. The timetable area owns the grid; the shell hands it to the
 * detail pages, as areas never import each other.
 */
export type TimetableView = (entity: TimetableEntity) => ReactNode;

/** "Emploi du temps": the record's week, drawn by the view the shell gives. */
export function TimetableCard({ view, entity }: { view: TimetableView; entity: TimetableEntity }) {
  return (
    <Card title="Emploi du temps" icon={CalendarDays} accent="#4a3aa7" className="p-5">
      {view(entity)}
    </Card>
  );
}
