import { Plus, X } from 'lucide-react';
import type { ReactNode } from 'react';

import { IconButton } from '../../kit/IconButton';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import type { ActivityBlock, BlockRelation } from '../../lib/documentTypes';
import { wholePartOrDefault } from '../shared/numbers';
import { checkCutting, relationLabels, type Cutting } from './activityBlocks';
import type { ActivityForm } from './activityForm';

interface CuttingSectionProps {
  form: ActivityForm;
  onChange: (form: ActivityForm) => void;
}

interface ChoiceProps {
  checked: boolean;
  onPick: () => void;
  title: string;
  /** Shown under the title while the choice is on; outside the label, so its fields keep their own names. */
  children?: ReactNode;
}

function Choice({ checked, onPick, title, children }: ChoiceProps) {
  return (
    <div className="text-sm text-primary">
      <label className="flex cursor-pointer items-center gap-2">
        <input type="radio" className="accent-[var(--accent)]" checked={checked} onChange={onPick} />
        {title}
      </label>
      {checked && children !== undefined && <div className="ml-6">{children}</div>}
    </div>
  );
}

/** "Découpage des séances": one session, equal sessions on different days, or each session by hand. */
export function CuttingSection({ form, onChange }: CuttingSectionProps) {
  const check = checkCutting(form);
  const pick = (cutting: Cutting) => onChange({ ...form, cutting });
  const setBlock = (index: number, change: Partial<ActivityBlock>) =>
    onChange({
      ...form,
      customBlocks: form.customBlocks.map((block, at) => (at === index ? { ...block, ...change } : block)),
    });
  const shownTotal = form.totalHours.trim() === '' ? '0' : form.totalHours;

  return (
    <section className="space-y-2">
      <p className="text-sm font-medium text-secondary">Découpage des séances</p>
      <Choice
        checked={form.cutting === 'single'}
        onPick={() => pick('single')}
        title={`En une seule séance (${shownTotal}h d'affilée)`}
      />
      <Choice
        checked={form.cutting === 'equal'}
        onPick={() => pick('equal')}
        title="Réparti en séances égales, sur des jours différents"
      >
        {
          <div className="mt-1 flex items-center gap-2">
            <span className="text-secondary">Durée de chaque séance :</span>
            <div className="w-20">
              <TextField
                type="number"
                min={1}
                ariaLabel="Durée de chaque séance"
                value={form.sessionLength}
                onChange={(sessionLength) => onChange({ ...form, sessionLength })}
              />
            </div>
            <span className={check.equalNote.startsWith('le total') ? 'text-critical' : 'text-secondary'}>
              {`heure(s) — ${check.equalNote}`}
            </span>
          </div>
        }
      </Choice>
      <Choice
        checked={form.cutting === 'custom'}
        onPick={() => pick('custom')}
        title="Personnalisé (durée et placement de chaque séance)"
      >
        {
          <div className="mt-2 space-y-2">
            {form.customBlocks.map((block, index) => (
              <div key={index} className="flex items-center gap-2">
                <div className="w-20">
                  <TextField
                    type="number"
                    min={1}
                    value={String(block.duration)}
                    onChange={(text) =>
                      setBlock(index, { duration: Math.max(1, wholePartOrDefault(text, 1)) })
                    }
                  />
                </div>
                <span className="text-secondary">heure(s)</span>
                {index > 0 && (
                  <div className="w-72">
                    <SelectField
                      value={block.relation}
                      onChange={(value) => setBlock(index, { relation: value as BlockRelation })}
                      options={relationLabels.map((entry) => ({ value: entry.value, label: entry.label }))}
                    />
                  </div>
                )}
                <IconButton
                  icon={X}
                  size="sm"
                  variant="danger"
                  title="Retirer cette séance"
                  onClick={() =>
                    onChange({ ...form, customBlocks: form.customBlocks.filter((_, at) => at !== index) })
                  }
                />
              </div>
            ))}
            <button
              type="button"
              className="inline-flex items-center gap-1 text-sm font-medium text-accent hover:underline"
              onClick={() =>
                onChange({
                  ...form,
                  customBlocks: [
                    ...form.customBlocks,
                    { duration: 1, relation: 'DifferentDay', locked_slot: null },
                  ],
                })
              }
            >
              <Plus size={14} aria-hidden="true" /> Ajouter une séance
            </button>
            {check.sumError !== null && <p className="text-sm text-critical">{check.sumError}</p>}
          </div>
        }
      </Choice>
    </section>
  );
}
