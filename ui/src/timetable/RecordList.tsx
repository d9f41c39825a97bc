import type { Institution } from '../lib/documentTypes';
import { badgeColour, type ListedRecord, type RecordAggregate, type ViewKey } from './pageViews';

interface RecordListProps {
  project: Institution;
  view: ViewKey;
  records: ListedRecord[];
  allRecords: ListedRecord[];
  aggregates: Map<string, RecordAggregate>;
  display: 'grid' | 'list';
  onOpen: (record: ListedRecord) => void;
}

function Dots({ colours, neutral }: { colours: string[]; neutral: boolean }) {
  if (colours.length === 0 && neutral)
    return <span className="size-2.5 rounded-full bg-surface-2 ring-1 ring-line" />;
  return (
    <span className="flex gap-1">
      {colours.slice(0, 8).map((colour) => (
        <span key={colour} className="size-2.5 rounded-full" style={{ backgroundColor: colour }} />
      ))}
    </span>
  );
}

/** The view's records as cards or rows; each opens its timetable. */
export function RecordList({
  project,
  view,
  records,
  allRecords,
  aggregates,
  display,
  onOpen,
}: RecordListProps) {
  const subjectsLine = (id: string) => {
    const teacher = project.teachers.find((known) => known.id === id);
    if (!teacher) return '';
    return teacher.subject_ids
      .flatMap((subjectId) => {
        const subject = project.subjects.find((known) => known.id === subjectId);
        return subject ? [subject.short_name || subject.name] : [];
      })
      .join(', ');
  };
  if (display === 'list') {
    return (
      <ul className="divide-y divide-line rounded-xl border border-line bg-surface-1">
        {records.map((record) => {
          const aggregate = aggregates.get(record.id);
          return (
            <li key={record.id}>
              <button
                type="button"
                onClick={() => onOpen(record)}
                className="flex w-full items-center gap-3 px-4 py-2 text-left hover:bg-surface-2"
              >
                <Dots colours={aggregate?.colours ?? []} neutral />
                <span className="font-medium text-primary">{record.label}</span>
                {view === 'teacher' && <span className="text-xs text-muted">{subjectsLine(record.id)}</span>}
                <span className="ml-auto text-sm text-secondary">
                  {aggregate && aggregate.hours > 0 ? `${aggregate.hours}h/semaine` : ''}
                </span>
              </button>
            </li>
          );
        })}
      </ul>
    );
  }
  return (
    <div className="grid grid-cols-[repeat(auto-fill,minmax(12rem,1fr))] gap-3">
      {records.map((record) => {
        const aggregate = aggregates.get(record.id);
        const position = allRecords.findIndex((known) => known.id === record.id);
        return (
          <button
            key={record.id}
            type="button"
            onClick={() => onOpen(record)}
            className="flex flex-col gap-2 rounded-xl border border-line bg-surface-1 p-4 text-left shadow-sm hover:border-accent"
          >
            <span className="flex items-start gap-2">
              <span className="flex-1 font-semibold text-primary">{record.label}</span>
              {aggregate && aggregate.hours > 0 && (
                <span
                  className="rounded-full px-2 py-0.5 text-xs font-semibold text-white"
                  style={{ backgroundColor: badgeColour(position) }}
                >
                  {`${aggregate.hours}h`}
                </span>
              )}
            </span>
            {view === 'teacher' && <span className="text-xs text-muted">{subjectsLine(record.id)}</span>}
            {aggregate && aggregate.colours.length > 0 ? (
              <Dots colours={aggregate.colours} neutral={false} />
            ) : (
              <span className="text-xs text-muted">Pas de cours</span>
            )}
          </button>
        );
      })}
    </div>
  );
}
