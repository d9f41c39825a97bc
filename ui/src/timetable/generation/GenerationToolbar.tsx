import { AlertTriangle, CheckCircle2, History, Lock, Wand2 } from 'lucide-react';

import { Button } from '../../kit/Button';
import { IconButton } from '../../kit/IconButton';
import type { Institution } from '../../lib/documentTypes';
import { projectStore } from '../../lib/projectStore';
import { GenerateMenu } from './GenerateMenu';
import { statusBadge } from './resultRules';

interface GenerationToolbarProps {
  project: Institution;
  busy: boolean;
  onStartFull: () => void;
  onComplete: () => void;
  onExact: () => void;
  onProblems: () => void;
  onLocks: () => void;
  onHistory: () => void;
}

/** The page's right-hand controls: the timetable's state, and the ways to (re)generate it. */
export function GenerationToolbar(props: GenerationToolbarProps) {
  const { project, busy } = props;
  const stale = projectStore((s) => s.scheduleStale);
  const result = project.last_generation;
  const badge = statusBadge(result);
  const unplaced = result?.unplaced_activity_ids.length ?? 0;
  const badgeLook = 'inline-flex items-center gap-1.5 rounded-full px-3 py-1 text-xs font-semibold';
  return (
    <div className="flex flex-wrap items-center gap-2">
      {badge !== null &&
        (badge.good ? (
          <span
            className={`${badgeLook} bg-good/15 text-good`}
            title={badge.title}
            data-testid="status-badge"
          >
            <CheckCircle2 size={14} aria-hidden="true" /> {badge.text}
          </span>
        ) : (
          <button
            type="button"
            className={`${badgeLook} bg-warning-bg text-warning hover:opacity-80`}
            title={badge.title}
            data-testid="status-badge"
            onClick={props.onProblems}
          >
            <AlertTriangle size={14} aria-hidden="true" /> {badge.text}
          </button>
        ))}
      {result !== null && unplaced > 0 && (
        <Button
          variant="secondary"
          size="sm"
          disabled={busy}
          title="Garde l'emploi du temps actuel et place seulement les cours non placés (les verrous ne bougent jamais)"
          onClick={props.onComplete}
        >
          <Wand2 size={14} aria-hidden="true" /> Compléter
        </Button>
      )}
      {result !== null && stale && (
        <span
          className={`${badgeLook} border border-warning text-warning`}
          title={
            // « Compléter » is named only when its button stands beside the badge.
            unplaced > 0
              ? 'Des enseignants, salles, classes ou activités ont changé depuis cette génération : les statistiques peuvent ne plus être à jour. Utilisez « Compléter » ou régénérez.'
              : 'Des enseignants, salles, classes ou activités ont changé depuis cette génération : les statistiques peuvent ne plus être à jour. Régénérez pour les remettre à jour.'
          }
        >
          Données modifiées
        </span>
      )}
      {result !== null && (
        <IconButton
          icon={Lock}
          title="Verrouiller / déverrouiller : tout, ou par classe, enseignant, salle"
          size="md"
          onClick={props.onLocks}
        />
      )}
      {project.generation_history.length > 0 && (
        <IconButton icon={History} title="Versions précédentes" size="md" onClick={props.onHistory} />
      )}
      <GenerateMenu
        disabled={busy || project.activities.length === 0}
        onGenerate={props.onStartFull}
        onExact={props.onExact}
        onDiagnostic={props.onProblems}
      />
    </div>
  );
}
