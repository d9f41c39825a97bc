import { Plus, Trash2 } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { IconButton } from '../../kit/IconButton';
import { Modal } from '../../kit/Modal';
import { SelectField } from '../../kit/SelectField';
import { TextField } from '../../kit/TextField';
import { commandClient } from '../../lib/commandClient';
import type { Institution, JsonValue, SurveillanceSession } from '../../lib/documentTypes';
import { calendarStart } from '../periods/calendarModel';
import { mapPlanRows, type MappedPlan } from '../excel/planMapping';
import { readDuration } from '../formReaders';
import { sendChange, toastError, toastSuccess } from '../sendCommand';
import {
  builtInTemplates,
  examDays,
  layOutTemplate,
  readPassingTimes,
  unreadTimeWarning,
  savedTemplates,
  templateLevels,
  type ExamTemplate,
  type TemplateRow,
} from './examTemplates';

interface TemplatesDialogProps {
  project: Institution;
  sessions: readonly SurveillanceSession[];
  onPreview: (plan: MappedPlan & { source: string }) => void;
  onClose: () => void;
}

const defaultTimes = '08:00, 10:30, 15:00';

/** "Modèles de compositions": a standard evaluation laid out over the chosen days and times. */
export function TemplatesDialog({ project, sessions, onPreview, onClose }: TemplatesDialogProps) {
  const saved = savedTemplates(project.surveillance_templates);
  const all = [...saved, ...builtInTemplates];
  const nameFor = (template: ExamTemplate) =>
    template.builtIn ? `${template.name} (${project.name || 'établissement'})` : template.name;
  const [chosenId, setChosenId] = useState('compo-college');
  const [name, setName] = useState(() => nameFor(builtInTemplates[0]));
  const [rows, setRows] = useState<(TemplateRow & { hoursText: string })[]>(() =>
    editable(builtInTemplates[0]),
  );
  const [firstDay, setFirstDay] = useState(() => calendarStart(sessions));
  const [dayCount, setDayCount] = useState('3');
  const [times, setTimes] = useState(defaultTimes);
  const chosen = all.find((t) => t.id === chosenId) ?? builtInTemplates[0];

  const load = (template: ExamTemplate) => {
    setChosenId(template.id);
    setName(nameFor(template));
    setRows(editable(template));
  };
  const change = (index: number, fields: Partial<TemplateRow & { hoursText: string }>) =>
    setRows((current) => current.map((r, at) => (at === index ? { ...r, ...fields } : r)));
  const rowsOut = (): TemplateRow[] =>
    rows.map(({ hoursText, ...r }) => ({ ...r, durationHours: readDuration(hoursText) }));

  // Entries of another shape stay in the stored list untouched.
  const otherStored = (id: string): JsonValue[] =>
    project.surveillance_templates.filter(
      (entry) => !(entry !== null && typeof entry === 'object' && !Array.isArray(entry) && entry.id === id),
    );
  const save = async () => {
    if (name.trim() === '') {
      toastError('Donnez un nom au modèle.');
      return;
    }
    const id = chosen.builtIn ? crypto.randomUUID() : chosen.id;
    const entry = { id, name: name.trim(), description: chosen.description ?? '', rows: rowsOut() };
    const list = [entry as unknown as JsonValue, ...otherStored(id)];
    if (await sendChange(() => commandClient.setSurveillanceTemplates(list))) {
      setChosenId(id);
      toastSuccess(`Modèle « ${entry.name} » enregistré.`);
    }
  };
  const remove = async () => {
    if (await sendChange(() => commandClient.setSurveillanceTemplates(otherStored(chosen.id)))) {
      load(builtInTemplates[0]);
    }
  };
  const preview = () => {
    const { times: passing, unread } = readPassingTimes(times);
    if (firstDay === '' || passing.length === 0) {
      toastError('Indiquez la date de début et au moins un horaire de passage.');
      return;
    }
    const days = examDays(project, firstDay, Number.parseInt(dayCount, 10));
    const layout = layOutTemplate(project, rowsOut(), days, passing);
    if (layout.rows.length === 0) {
      toastError('Aucune épreuve à poser : vérifiez les niveaux du modèle et vos classes.');
      return;
    }
    const mapped = mapPlanRows(project, layout.rows);
    onPreview({
      items: mapped.items,
      warnings: [...unread.map(unreadTimeWarning), ...layout.notices, ...mapped.warnings],
      source: name.trim() || 'Modèle',
    });
  };

  return (
    <Modal open onClose={onClose} title="Modèles de compositions" size="full">
      <p className="mb-4 text-sm text-secondary">
        Choisissez un modèle, adaptez les disciplines, les durées et les niveaux à votre établissement, puis
        indiquez les jours et les horaires de passage : VORNE pose chaque épreuve en même temps pour toutes
        les classes concernées, sans jamais faire composer une classe deux fois à la même heure. Les durées
        proposées sont indicatives.
      </p>
      <div className="mb-4 grid grid-cols-4 gap-3">
        <SelectField
          label="Modèle"
          value={chosen.id}
          onChange={(value) => load(all.find((t) => t.id === value) ?? builtInTemplates[0])}
          options={all.map((t) => ({ value: t.id, label: t.builtIn ? t.name : `★ ${t.name}` }))}
        />
        <TextField label="Premier jour" type="date" value={firstDay} onChange={setFirstDay} />
        <TextField label="Nombre de jours" type="number" min={1} value={dayCount} onChange={setDayCount} />
        <TextField label="Horaires de passage" value={times} placeholder={defaultTimes} onChange={setTimes} />
      </div>
      <div className="overflow-auto rounded-lg border border-line">
        <table className="w-full text-left text-sm">
          <thead className="bg-surface-2 text-secondary">
            <tr>
              <th className="px-2 py-1.5 font-medium">Discipline (« / » = en parallèle)</th>
              <th className="px-2 py-1.5 font-medium">Durée (h)</th>
              <th className="px-2 py-1.5 font-medium">Niveaux</th>
              <th className="px-2 py-1.5 font-medium">Série</th>
              <th />
            </tr>
          </thead>
          <tbody className="divide-y divide-line">
            {rows.map((r, index) => (
              <tr key={index}>
                <td className="px-2 py-1">
                  <input
                    aria-label="Discipline"
                    value={r.discipline}
                    onChange={(event) => change(index, { discipline: event.target.value })}
                    className="w-full rounded border border-line bg-surface-2 px-2 py-1 text-primary"
                  />
                </td>
                <td className="px-2 py-1">
                  <input
                    aria-label="Durée (h)"
                    type="number"
                    min={0.5}
                    step={0.5}
                    value={r.hoursText}
                    onChange={(event) => change(index, { hoursText: event.target.value })}
                    className="w-20 rounded border border-line bg-surface-2 px-2 py-1 text-primary"
                  />
                </td>
                <td className="px-2 py-1">
                  <div className="flex flex-wrap gap-1">
                    {templateLevels.map((level) => {
                      const on = r.levels.includes(level);
                      return (
                        <button
                          key={level}
                          type="button"
                          aria-pressed={on}
                          onClick={() =>
                            change(index, {
                              levels: on ? r.levels.filter((l) => l !== level) : [...r.levels, level],
                            })
                          }
                          className={`rounded-full px-2 py-0.5 text-xs ${on ? 'bg-accent text-white' : 'border border-line text-secondary'}`}
                        >
                          {level}
                        </button>
                      );
                    })}
                  </div>
                </td>
                <td className="px-2 py-1">
                  <select
                    aria-label="Série"
                    value={r.series ?? ''}
                    onChange={(event) => change(index, { series: event.target.value })}
                    className="rounded border border-line bg-surface-2 px-2 py-1 text-primary"
                  >
                    <option value="">Toutes</option>
                    <option value="L">L</option>
                    <option value="S">S</option>
                  </select>
                </td>
                <td className="px-2 py-1">
                  <IconButton
                    icon={Trash2}
                    size="sm"
                    variant="danger"
                    title="Retirer cette épreuve"
                    onClick={() => setRows((current) => current.filter((_, at) => at !== index))}
                  />
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      </div>
      <div className="mt-2">
        <Button
          variant="ghost"
          size="sm"
          onClick={() =>
            setRows((current) => [
              ...current,
              { discipline: '', durationHours: 2, hoursText: '2', levels: [], series: '' },
            ])
          }
        >
          <Plus size={14} aria-hidden="true" /> Ajouter une épreuve
        </Button>
      </div>
      <div className="mt-4 flex flex-wrap items-end gap-3">
        <div className="w-96">
          <TextField label="Nom du modèle à enregistrer" value={name} onChange={setName} />
        </div>
        <Button variant="secondary" onClick={() => void save()}>
          Enregistrer le modèle
        </Button>
        {!chosen.builtIn && (
          <Button variant="danger" onClick={() => void remove()}>
            Supprimer
          </Button>
        )}
        <div className="flex-1" />
        <Button onClick={preview}>Prévisualiser les séances</Button>
      </div>
    </Modal>
  );
}

function editable(template: ExamTemplate) {
  return template.rows.map((r) => ({ ...r, levels: [...r.levels], hoursText: String(r.durationHours) }));
}
