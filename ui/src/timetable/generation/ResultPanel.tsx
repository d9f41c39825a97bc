import { AlertTriangle, CheckCircle2 } from 'lucide-react';

import { Button } from '../../kit/Button';
import { Modal } from '../../kit/Modal';
import type { TimetableFaults } from '../../lib/commandAnswers';
import type { GenerationResult, Institution } from '../../lib/documentTypes';
import { qualityTiles, resultLine, resultPercent, type Role, unplacedSummary } from './resultRules';
import { useTimetableFaults } from './useTimetableFaults';

const roleBar: Record<Role, string> = { good: 'bg-good', warning: 'bg-warning', critical: 'bg-critical' };
const roleText: Record<Role, string> = {
  good: 'text-good',
  warning: 'text-warning',
  critical: 'text-critical',
};

interface ResultPanelProps {
  project: Institution;
  result: GenerationResult;
  /** The timetable the run replaced, when the result places fewer sessions than it did. */
  replaced: GenerationResult | null;
  /**
   * The timetable still in place when `result` is a stopped run worse than it: the panel then
   * asks which one to keep.
   */
  inPlace?: GenerationResult | null;
  onTakeNew?: () => void;
  onKeepPrevious: () => void;
  onClose: () => void;
  onOpenProblems: () => void;
}

function QualityTiles({ result, faults }: { result: GenerationResult; faults: TimetableFaults | null }) {
  if (result.quality_breakdown === null) return null;
  return (
    <div className="grid grid-cols-2 gap-3 sm:grid-cols-4" data-testid="quality-tiles">
      {qualityTiles(result.quality_breakdown, faults).map((tile) => (
        <div key={tile.label} className="rounded-xl border border-line bg-surface-2 p-3">
          <div className="text-xs text-muted">{tile.label}</div>
          <div className={`text-lg font-bold ${roleText[tile.role]}`}>{tile.figure}</div>
          <div className={`mt-0.5 text-xs ${tile.role === 'critical' ? 'text-critical' : 'text-muted'}`}>
            {tile.caption}
          </div>
          <div className="mt-1.5 h-1 overflow-hidden rounded-full bg-line" data-testid="quality-bar">
            <div className={`h-full rounded-full ${roleBar[tile.role]}`} style={{ width: `${tile.fill}%` }} />
          </div>
        </div>
      ))}
    </div>
  );
}

/** The run placed fewer sessions than the timetable it replaced: both counts, and the way back. */
function FewerThanBefore({
  result,
  replaced,
  onKeep,
}: {
  result: GenerationResult;
  replaced: GenerationResult;
  onKeep: () => void;
}) {
  return (
    <div className="flex flex-wrap items-center gap-3 rounded-lg border border-warning/40 bg-warning-bg px-3 py-2 text-sm text-warning">
      <p className="min-w-0 flex-1">
        {`Ce résultat place ${result.placements.length} séances, contre ${replaced.placements.length} dans l'emploi du temps précédent. Il reste disponible dans les versions précédentes.`}
      </p>
      <Button size="sm" variant="secondary" onClick={onKeep}>
        Garder l'emploi du temps précédent
      </Button>
    </div>
  );
}

/** The stopped run is worse than the timetable in place, which stays until the user takes the run. */
function WorseThanInPlace({ result, inPlace }: { result: GenerationResult; inPlace: GenerationResult }) {
  return (
    <p className="rounded-lg border border-warning/40 bg-warning-bg px-3 py-2 text-sm text-warning">
      {`Génération arrêtée avant la fin : ce résultat place ${result.placements.length} séances avec ` +
        `${result.soft_violations} violation(s) de contrainte souple, contre ${inPlace.placements.length} ` +
        `séances et ${inPlace.soft_violations} dans l'emploi du temps en place. L'emploi du temps précédent ` +
        `reste en place ; le nouveau est gardé dans les versions précédentes.`}
    </p>
  );
}

/** "Emploi du temps généré": the reloaded project's result, whatever the mode kept. */
export function ResultPanel({
  project,
  result,
  replaced,
  inPlace = null,
  onTakeNew,
  onKeepPrevious,
  onClose,
  onOpenProblems,
}: ResultPanelProps) {
  const unplaced = result.unplaced_activity_ids.length;
  const complete = unplaced === 0;
  const hasProblems = unplaced > 0 || result.diagnostics.length > 0;
  const faults = useTimetableFaults(result);
  return (
    <Modal
      open
      onClose={onClose}
      title="Emploi du temps généré"
      icon={complete ? CheckCircle2 : AlertTriangle}
      size="xl"
      // It opens as the whole page behind it is redrawn with the new timetable: with a blur
      // there, that first frame costs 200–400 ms more in a window drawn without a GPU.
      blurBackdrop={false}
    >
      <div className="flex flex-col gap-4" data-testid="generation-result">
        {inPlace !== null && <WorseThanInPlace result={result} inPlace={inPlace} />}
        {result.cancelled && inPlace === null && (
          <p className="rounded-lg bg-warning-bg px-3 py-2 text-sm text-warning">
            Génération annulée — le meilleur emploi du temps trouvé avant l'arrêt est conservé ci-dessous,
            mais une exécution complète aurait pu faire mieux.
          </p>
        )}
        {replaced !== null && <FewerThanBefore result={result} replaced={replaced} onKeep={onKeepPrevious} />}
        <div>
          <div className="flex items-baseline gap-2">
            <span
              className="text-4xl font-bold text-primary"
              data-testid="result-percent"
            >{`${resultPercent(result)}%`}</span>
            <span className="text-sm text-muted">des activités placées</span>
          </div>
          <div className="mt-2 h-2.5 overflow-hidden rounded-full bg-surface-2">
            <div
              className={`h-full rounded-full ${complete ? 'bg-good' : 'bg-warning'}`}
              style={{ width: `${Math.max(0, Math.min(100, result.score))}%` }}
            />
          </div>
          <p className="mt-2 text-sm text-secondary">{resultLine(result, faults)}</p>
        </div>
        <QualityTiles result={result} faults={faults} />
        {hasProblems && (
          <ul
            className="max-h-72 overflow-y-auto rounded-xl border border-line bg-surface-2 p-3 text-sm"
            aria-label="Détail"
          >
            {result.unplaced_activity_ids.map((id, index) => (
              <li key={`${id}-${index}`} className="mb-2">
                <div className="font-medium text-primary">{`Non placée : ${unplacedSummary(project, id)}`}</div>
                {result.unplaced_explanations[index] ? (
                  <div className="text-xs text-muted">{result.unplaced_explanations[index]}</div>
                ) : null}
              </li>
            ))}
            {result.diagnostics.map((text, index) => (
              <li key={`d-${index}`} className="mb-2 text-critical">
                {text}
              </li>
            ))}
          </ul>
        )}
        <div className="flex justify-end gap-2">
          {hasProblems && (
            <Button variant="secondary" onClick={onOpenProblems}>
              Ouvrir le Centre des problèmes
            </Button>
          )}
          {inPlace !== null ? (
            <>
              <Button variant="secondary" onClick={onTakeNew}>
                Prendre le nouveau
              </Button>
              <Button onClick={onClose}>Garder l'emploi du temps précédent</Button>
            </>
          ) : (
            <Button onClick={onClose}>Voir l'emploi du temps</Button>
          )}
        </div>
      </div>
    </Modal>
  );
}
