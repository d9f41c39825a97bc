import { ArrowDown, ArrowUp, Clock, Coffee, Plus, Wand2, X } from 'lucide-react';
import { useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { CheckboxField } from '../../kit/CheckboxField';
import { IconButton } from '../../kit/IconButton';
import { TextField } from '../../kit/TextField';
import { confirmBox } from '../../lib/confirmBox';
import type { TimeGrid } from '../../lib/documentTypes';
import { useProject } from '../shared/useProject';
import { breakQuestion, gridProblem, sessionsInPeriod } from './gridChecks';
import { flippedBreak, movedPeriod, withoutPeriod, withTypedPeriod } from './gridEdits';
import { fieldsFromPeriods, initialGeneratorFields, type GeneratorFields } from './periodGenerator';
import { PeriodGeneratorDialog } from './PeriodGeneratorDialog';

/** "Créneaux horaires": the periods in order, their moves and breaks, an entry row and the generator. */
export function PeriodsCard({ grid, onGrid }: { grid: TimeGrid; onGrid: (grid: TimeGrid) => void }) {
  const [from, setFrom] = useState('');
  const [to, setTo] = useState('');
  const [isBreak, setIsBreak] = useState(false);
  const [problem, setProblem] = useState<string | null>(null);
  const { project } = useProject();
  // The generator's fields outlive the dialog: what the grid's labels cannot give keeps its earlier value.
  const [generator, setGenerator] = useState<GeneratorFields | null>(null);
  const [earlier, setEarlier] = useState(initialGeneratorFields);
  const last = grid.periods.length - 1;

  const add = () => {
    const next = withTypedPeriod(grid, from, to, isBreak);
    const refused = next === null ? 'Indiquez les heures « De » et « à ».' : gridProblem(next.periods);
    setProblem(refused);
    if (next === null || refused !== null) return;
    onGrid(next);
    setFrom('');
    setTo('');
    setIsBreak(false);
  };

  /** A period that holds sessions becomes a break only once the user knows how many leave the timetable. */
  const flipBreak = async (index: number) => {
    const period = grid.periods[index];
    const sessions = period.is_break ? 0 : sessionsInPeriod(project, index);
    if (
      sessions > 0 &&
      !(await confirmBox(breakQuestion(period.label, sessions), { confirmLabel: 'Marquer comme pause' }))
    ) {
      return;
    }
    onGrid(flippedBreak(grid, index));
  };

  return (
    <Card
      title="Créneaux horaires"
      icon={Clock}
      accent="#2a78d6"
      action={
        <Button
          size="sm"
          variant="secondary"
          onClick={() => setGenerator(fieldsFromPeriods(grid.periods, earlier))}
        >
          <Wand2 size={16} aria-hidden="true" />
          Générer
        </Button>
      }
    >
      <ul className="divide-y divide-line">
        {grid.periods.map((period, index) => (
          <li
            key={`${index}-${period.label}`}
            className={`flex items-center gap-2 px-5 py-1.5 ${period.is_break ? 'bg-warning/10' : ''}`}
          >
            <span className="w-8 text-xs text-muted">{index + 1}</span>
            <span className="flex-1 text-sm text-primary">{period.label}</span>
            {period.is_break && <Badge variant="warning">Pause</Badge>}
            <IconButton
              icon={ArrowUp}
              size="sm"
              title="Monter"
              disabled={index === 0}
              onClick={() => onGrid(movedPeriod(grid, index, -1))}
            />
            <IconButton
              icon={ArrowDown}
              size="sm"
              title="Descendre"
              disabled={index === last}
              onClick={() => onGrid(movedPeriod(grid, index, 1))}
            />
            <IconButton
              icon={Coffee}
              size="sm"
              title={period.is_break ? 'Retirer la pause' : 'Marquer comme pause / récréation'}
              onClick={() => flipBreak(index)}
            />
            <IconButton
              icon={X}
              size="sm"
              variant="danger"
              title="Retirer"
              onClick={() => onGrid(withoutPeriod(grid, index))}
            />
          </li>
        ))}
      </ul>
      <div className="flex flex-wrap items-end gap-3 border-t border-line px-5 py-4">
        <div className="w-32">
          <TextField label="De" type="time" value={from} onChange={setFrom} />
        </div>
        <div className="w-32">
          <TextField label="à" type="time" value={to} onChange={setTo} />
        </div>
        <div className="pb-2">
          <CheckboxField label="Pause" checked={isBreak} onChange={setIsBreak} />
        </div>
        <Button variant="secondary" onClick={add}>
          <Plus size={16} aria-hidden="true" />
          Ajouter
        </Button>
        {problem !== null && (
          <p role="alert" className="basis-full text-sm text-critical">
            {problem}
          </p>
        )}
      </div>
      {generator !== null && (
        <PeriodGeneratorDialog
          start={generator}
          onClose={(fields) => {
            setEarlier(fields);
            setGenerator(null);
          }}
          onReplace={(periods) => onGrid({ ...grid, periods })}
        />
      )}
    </Card>
  );
}
