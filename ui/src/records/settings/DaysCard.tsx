import { CalendarDays, Plus, X } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { IconButton } from '../../kit/IconButton';
import { TextField } from '../../kit/TextField';
import type { TimeGrid } from '../../lib/documentTypes';
import { withDay, withoutDay } from './gridEdits';

/** "Jours de la semaine": each change sends the whole grid. */
export function DaysCard({ grid, onGrid }: { grid: TimeGrid; onGrid: (grid: TimeGrid) => void }) {
  const [typed, setTyped] = useState('');
  const add = () => {
    const next = withDay(grid, typed);
    if (next === null) return;
    onGrid(next);
    setTyped('');
  };
  return (
    <Card title="Jours de la semaine" icon={CalendarDays} accent="#2a78d6">
      <ul className="divide-y divide-line">
        {grid.days.map((day, index) => (
          <li key={`${index}-${day}`} className="flex items-center gap-3 px-5 py-2">
            <span className="flex-1 text-sm text-primary">{day}</span>
            <IconButton
              icon={X}
              size="sm"
              variant="danger"
              title="Retirer"
              onClick={() => onGrid(withoutDay(grid, index))}
            />
          </li>
        ))}
      </ul>
      <div className="flex items-end gap-2 border-t border-line px-5 py-4">
        <div className="flex-1">
          <TextField value={typed} onChange={setTyped} placeholder="Ex: Dimanche" />
        </div>
        <Button variant="secondary" onClick={add}>
          <Plus size={16} aria-hidden="true" />
          Ajouter
        </Button>
      </div>
    </Card>
  );
}
