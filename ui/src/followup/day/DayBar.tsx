import { ChevronLeft, ChevronRight } from 'lucide-react';

import { Button } from '../../kit/Button';
import { IconButton } from '../../kit/IconButton';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { addDays, todayDate } from '../../lib/followUp/civilDate';
import type { Institution } from '../../lib/documentTypes';
import type { SessionStatus } from '../../lib/followUp/followUp';
import { statusFilters } from '../texts';

interface DayBarProps {
  project: Institution;
  day: string;
  onDay: (day: string) => void;
  classId: string | null;
  onClass: (id: string | null) => void;
  status: SessionStatus | null;
  onStatus: (status: SessionStatus | null) => void;
}

const all = '';

/** The chosen day and the day's class and status filters. */
export function DayBar({ project, day, onDay, classId, onClass, status, onStatus }: DayBarProps) {
  const today = todayDate();
  const step = (days: number) => onDay(addDays(day, days) ?? day);
  const classes = project.student_sets.filter((set) => set.level === 'Class' || set.level === 'Group');
  return (
    <div className="flex flex-wrap items-end gap-3">
      <div className="flex items-end gap-1">
        <IconButton icon={ChevronLeft} title="Jour précédent" onClick={() => step(-1)} />
        <TextField type="date" ariaLabel="Jour" value={day} onChange={(text) => text !== '' && onDay(text)} />
        <IconButton icon={ChevronRight} title="Jour suivant" onClick={() => step(1)} />
        {day !== today && (
          <Button size="sm" variant="secondary" onClick={() => onDay(today)}>
            Aujourd'hui
          </Button>
        )}
      </div>
      <div className="w-48">
        <SelectField
          label="Classe / groupe"
          value={classId ?? all}
          onChange={(value) => onClass(value === all ? null : String(value))}
          options={[
            { value: all, label: 'Toutes' },
            ...classes.map((set) => ({ value: set.id, label: set.name })),
          ]}
        />
      </div>
      <div className="w-40">
        <SelectField
          label="Statut"
          value={status ?? all}
          onChange={(value) => onStatus(value === all ? null : (value as SessionStatus))}
          options={[{ value: all, label: 'Tous' }, ...statusFilters]}
        />
      </div>
    </div>
  );
}
