import { ArrowLeft, CalendarDays, ListTodo, Pencil, Plus, ShieldCheck, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { StatTile } from '../../kit/StatTile';
import type { EntityKind } from '../../documents/timetable/timetableCells';
import type { Activity, Constraint } from '../../lib/documentTypes';
import { kindParts } from '../constraints/constraintFields';
import type { Lookups } from '../shared/lookups';
import { RowButtons } from '../shared/RowButtons';
import { recordRule, recordRuleSummary } from './recordRules';

function BackLink({ label, onBack }: { label: string; onBack: () => void }) {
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

/** The page of a record the project no longer holds (deleted elsewhere, or undone). */
export function MissingRecord({
  backLabel,
  title,
  onBack,
}: {
  backLabel: string;
  title: string;
  onBack: () => void;
}) {
  return (
    <div className="space-y-4">
      <BackLink label={backLabel} onBack={onBack} />
      <EmptyState title={title} />
    </div>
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

/**
 * The way back to the list, then the record's name, badges and one line, with the button that
 * opens its own dialog.
 */
export function DetailHeader({
  backLabel,
  onBack,
  title,
  badges,
  line,
  onEditInfo,
}: {
  backLabel: string;
  onBack: () => void;
  title: string;
  badges: ReactNode;
  line: string;
  onEditInfo: () => void;
}) {
  return (
    <>
      <BackLink label={backLabel} onBack={onBack} />
      <div className="flex flex-wrap items-start justify-between gap-4">
        <div className="min-w-0">
          <div className="flex flex-wrap items-center gap-2">
            <h1 className="text-2xl font-semibold text-primary">{title}</h1>
            {badges}
          </div>
          <p className="mt-1 text-sm text-secondary">{line}</p>
        </div>
        <Button variant="secondary" onClick={onEditInfo}>
          <Pencil size={16} aria-hidden="true" /> Modifier les informations
        </Button>
      </div>
    </>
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

/**
 * "Contraintes applicables": the rules a class or a teacher holds, each with its kind's label;
 * `example` is the empty card's hint.
 */
export function OwnRulesCard({
  example,
  lookups,
  ...card
}: Pick<ListCardProps<Constraint>, 'rows' | 'onAdd' | 'onEdit' | 'onDelete'> & {
  example: string;
  lookups: Lookups;
}) {
  return (
    <RulesCard
      {...card}
      title="Contraintes applicables"
      icon={ShieldCheck}
      accent="#e34948"
      addLabel="Ajouter une contrainte"
      emptyTitle="Aucune contrainte"
      emptyText={example}
      label={(constraint) => recordRule(kindParts(constraint.kind).name)?.label}
      summary={(constraint) => recordRuleSummary(constraint.kind, lookups)}
    />
  );
}

type CoursesCardProps = Omit<
  ListCardProps<Activity>,
  'icon' | 'accent' | 'addLabel' | 'title' | 'emptyTitle' | 'emptyText'
> &
  Partial<Pick<ListCardProps<Activity>, 'title' | 'emptyTitle' | 'emptyText'>> & {
    describe: (course: Activity) => { dot?: string; title: string; line: string };
  };

/**
 * A detail page's courses: an optional colour dot, a title and a line for each. The texts default
 * to those of a class or a teacher, whose courses are all theirs.
 */
export function CoursesCard({
  describe,
  title = 'Activités',
  emptyTitle = 'Aucune activité',
  emptyText = 'Ajoutez une activité directement depuis cette page, sans passer par la page Activités.',
  ...card
}: CoursesCardProps) {
  return (
    <ListCard
      {...card}
      title={title}
      emptyTitle={emptyTitle}
      emptyText={emptyText}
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
