import { SlidersHorizontal, Trash2, UserCheck } from 'lucide-react';
import { useState } from 'react';

import { Badge } from '../../kit/Badge';
import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import { IconButton } from '../../kit/IconButton';
import { commandClient } from '../../lib/commandClient';
import type { SurveillanceSettings } from '../../lib/documentTypes';
import { ConstraintDialog } from './ConstraintDialog';
import { constraintText } from './constraintText';
import { readCountSetting, readHoursSetting } from '../formReaders';
import type { TabProps } from '../tabProps';
import { periodSessions } from '../lookups';
import { sendChange } from '../sendCommand';

/** "Réglages & préférences": the generator's settings, sent at each change, and the per-person rules. */
export function SettingsTab({ project, periodId }: TabProps) {
  const [adding, setAdding] = useState(false);
  const settings = project.surveillance_settings;
  const send = (fields: Partial<SurveillanceSettings>) =>
    void sendChange(() => commandClient.setSurveillanceSettings({ ...settings, ...fields }));

  return (
    <div className="flex flex-col gap-5">
      <Card
        title="Réglages généraux"
        icon={SlidersHorizontal}
        className="flex flex-col gap-3 p-5 text-sm text-primary"
      >
        <Check
          checked={settings.avoid_teacher_own_subject}
          onToggle={() => send({ avoid_teacher_own_subject: !settings.avoid_teacher_own_subject })}
          text="Éviter qu'un enseignant surveille l'épreuve de sa propre discipline"
        />
        <Check
          checked={settings.avoid_teacher_own_class}
          onToggle={() => send({ avoid_teacher_own_class: !settings.avoid_teacher_own_class })}
          text="Éviter qu'un enseignant surveille une classe qu'il enseigne"
        />
        <Check
          checked={settings.respect_teaching_schedule ?? true}
          onToggle={() => send({ respect_teaching_schedule: !(settings.respect_teaching_schedule ?? true) })}
          text="Ne pas désigner un enseignant pendant ses propres cours (à décocher si les cours sont suspendus pendant les compositions)"
        />
        <NumberSetting
          before="Regrouper :"
          value={settings.min_hours_per_day ?? 4}
          step={0.5}
          onText={(text) => send({ min_hours_per_day: readHoursSetting(text) })}
          after="heure(s) de surveillance par personne le même jour avant de faire venir quelqu'un d'autre (moins d'allers-retours ; 0 = répartir sur le plus de personnes)"
        />
        <NumberSetting
          before="Au maximum"
          value={settings.max_per_day ?? 0}
          onText={(text) => send({ max_per_day: readCountSetting(text) })}
          after="surveillance(s) par personne et par jour (0 = sans limite)"
        />
        <NumberSetting
          before="Au maximum"
          value={settings.max_hours_per_day ?? 0}
          step={0.5}
          onText={(text) => send({ max_hours_per_day: readHoursSetting(text) })}
          after="heure(s) de surveillance par personne et par jour (0 = sans limite ; 4 permet par exemple une épreuve de Philosophie entière)"
        />
        <p className="text-muted">
          Toutes ces règles sont des options : cochez, décochez et ajustez-les selon l'organisation de votre
          établissement.
        </p>
      </Card>
      <Card
        title="Préférences & indisponibilités"
        icon={UserCheck}
        action={<Button onClick={() => setAdding(true)}>Ajouter</Button>}
      >
        {project.surveillance_constraints.length === 0 ? (
          <EmptyState
            title="Aucune préférence"
            description="Ajoutez des indisponibilités ou préférences par personne si besoin."
          />
        ) : (
          <ul className="divide-y divide-line">
            {project.surveillance_constraints.map((constraint) => (
              <li key={constraint.id} className="flex items-center gap-3 px-5 py-3">
                <div className="min-w-0 flex-1">
                  {constraint.is_hard && <Badge variant="critical">Dure</Badge>}
                  <div className="text-sm text-primary">{constraintText(project, constraint)}</div>
                </div>
                <IconButton
                  icon={Trash2}
                  variant="danger"
                  size="sm"
                  title="Supprimer"
                  onClick={() =>
                    void sendChange(() => commandClient.deleteSurveillanceConstraint(constraint.id))
                  }
                />
              </li>
            ))}
          </ul>
        )}
      </Card>
      {adding && (
        <ConstraintDialog
          project={project}
          sessions={periodSessions(project, periodId)}
          onClose={() => setAdding(false)}
        />
      )}
    </div>
  );
}

function Check({ checked, onToggle, text }: { checked: boolean; onToggle: () => void; text: string }) {
  return (
    <label className="flex items-start gap-2">
      <input type="checkbox" className="mt-0.5" checked={checked} onChange={onToggle} />
      <span>{text}</span>
    </label>
  );
}

interface NumberSettingProps {
  before: string;
  value: number;
  step?: number;
  after: string;
  onText: (text: string) => void;
}

/**
 * A number sent on every change of its text. The typed text is kept while the field is in use,
 * so clearing it (which sends 0) does not write "0" under the user's cursor.
 */
function NumberSetting({ before, value, step, after, onText }: NumberSettingProps) {
  const [text, setText] = useState<string | null>(null);
  return (
    <label className="flex flex-wrap items-center gap-2">
      <span>{before}</span>
      <input
        type="number"
        min={0}
        step={step}
        aria-label={after}
        value={text ?? String(value)}
        onChange={(event) => {
          setText(event.target.value);
          onText(event.target.value);
        }}
        onBlur={() => setText(null)}
        className="w-20 rounded-lg border border-line bg-surface-2 px-2 py-1 text-sm text-primary"
      />
      <span className="min-w-0 flex-1">{after}</span>
    </label>
  );
}
