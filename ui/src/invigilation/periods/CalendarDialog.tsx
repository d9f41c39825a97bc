import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import type { Institution, SurveillanceSession } from '../../lib/documentTypes';
import { calendarDays, calendarHours, calendarStart, cellTaken, startHour } from './calendarModel';
import { className, disciplineName, missingSeats } from '../lookups';
import { frenchDate } from '../../lib/frenchFigures';

const rowHeight = 56;

interface CalendarDialogProps {
  project: Institution;
  sessions: readonly SurveillanceSession[];
  onPlace: (date: string, startTime: string) => void;
  onEdit: (session: SurveillanceSession) => void;
  onClose: () => void;
}

/** "Vue calendrier": the period's exams by day and hour; a free cell places a new one. */
export function CalendarDialog({ project, sessions, onPlace, onEdit, onClose }: CalendarDialogProps) {
  const [start, setStart] = useState(() => calendarStart(sessions));
  const [weeks, setWeeks] = useState(2);
  const understaffed = missingSeats(project, sessions);
  const days = start === '' ? [] : calendarDays(project, start, weeks);

  return (
    <Modal open onClose={onClose} title="Vue calendrier — placer les séances" size="full">
      <div className="mb-3 flex flex-wrap items-end gap-3">
        <div className="w-48">
          <TextField label="À partir du" type="date" value={start} onChange={setStart} />
        </div>
        <div className="w-40">
          <SelectField
            label="Étendue"
            value={weeks}
            onChange={(value) => setWeeks(Number(value))}
            options={[1, 2, 3, 4].map((n) => ({ value: n, label: `${n} semaine${n > 1 ? 's' : ''}` }))}
          />
        </div>
        <p className="flex-1 text-sm text-muted">
          Cliquez sur un créneau libre pour y placer une séance, ou sur une séance existante pour la modifier.
        </p>
        <Button variant="secondary" onClick={onClose}>
          Fermer
        </Button>
      </div>
      <div className="overflow-auto rounded-xl border border-line">
        <div className="flex min-w-max">
          <div className="w-12 shrink-0 border-r border-line">
            <div className="h-10 border-b border-line" />
            {calendarHours.map((hour) => (
              <div key={hour} className="pr-1 text-right text-xs text-muted" style={{ height: rowHeight }}>
                {`${hour}h`}
              </div>
            ))}
          </div>
          {days.map(({ date, weekday }) => {
            const ofDay = sessions.filter((s) => s.date === date);
            const [, month, day] = date.split('-');
            return (
              <div key={date} className="shrink-0 border-r border-line" style={{ minWidth: 170 }}>
                <div className="flex h-10 items-center justify-center border-b border-line text-sm font-semibold text-primary">
                  {`${weekday.slice(0, 3)} ${day}/${month}`}
                </div>
                <div className="relative">
                  {calendarHours.map((hour) =>
                    cellTaken(sessions, date, hour) ? (
                      <div key={hour} className="border-t border-line" style={{ height: rowHeight }} />
                    ) : (
                      <button
                        key={hour}
                        type="button"
                        aria-label={`Placer une séance le ${frenchDate(date)} à ${hour}h`}
                        onClick={() => onPlace(date, `${String(hour).padStart(2, '0')}:00`)}
                        className="block w-full border-t border-line hover:bg-accent/10"
                        style={{ height: rowHeight }}
                      />
                    ),
                  )}
                  {calendarHours.map((hour) => {
                    const starting = ofDay.filter((s) => startHour(s) === hour);
                    return starting.map((session, index) => (
                      <button
                        key={session.id}
                        type="button"
                        title={`${disciplineName(project, session.subject_id)} — ${className(project, session.student_set_id)}`}
                        onClick={() => onEdit(session)}
                        className="absolute overflow-hidden rounded-md px-1.5 py-1 text-left text-xs text-white"
                        style={{
                          top: (hour - 7) * rowHeight + 2,
                          height: session.duration_hours * rowHeight - 4,
                          left: `${(index * 100) / starting.length}%`,
                          width: `${100 / starting.length}%`,
                          backgroundColor: understaffed.has(session.id)
                            ? 'var(--warning, #f59e0b)'
                            : 'var(--accent)',
                        }}
                      >
                        <div className="truncate font-semibold">
                          {disciplineName(project, session.subject_id)}
                        </div>
                        <div className="truncate">{className(project, session.student_set_id)}</div>
                      </button>
                    ));
                  })}
                </div>
              </div>
            );
          })}
        </div>
      </div>
    </Modal>
  );
}
