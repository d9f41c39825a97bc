import { useEffect, useRef, useState } from 'react';

import { Modal } from '../../kit/Modal';
import { commandClient } from '../../lib/commandClient';
import { runCommands, type RunStep } from '../../lib/commandRun';
import type { Institution, SurveillantKind } from '../../lib/documentTypes';
import { rejectionText } from '../../lib/transports/transport';
import { hoursLabel, personName } from '../lookups';
import { toastError } from '../sendCommand';

export interface SuggestionRequest {
  sessionId: string;
  /** The person to replace; null to fill a free place. */
  replacing: { kind: SurveillantKind; id: string } | null;
}

interface Suggestion {
  kind: SurveillantKind;
  id: string;
  hours: number;
}

/**
 * Asks the backend who is most available, then adds the chosen person and, for a replacement,
 * removes the replaced one: both in one run, so one undo step, and nobody is removed when the
 * addition is refused.
 */
export function SuggestionDialog({
  project,
  request,
  onClose,
}: {
  project: Institution;
  request: SuggestionRequest;
  onClose: () => void;
}) {
  const [suggestions, setSuggestions] = useState<Suggestion[] | null>(null);
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  useEffect(() => {
    let current = true;
    commandClient.suggestSurveillants(request.sessionId, request.replacing).then(
      (answer) => current && setSuggestions(answer as unknown as Suggestion[]),
      (reason: unknown) => {
        if (!current) return;
        toastError(`Échec : ${rejectionText(reason)}`);
        closeRef.current();
      },
    );
    return () => {
      current = false;
    };
  }, [request]);
  if (suggestions === null) return null;

  const choose = async (suggestion: Suggestion) => {
    const { sessionId, replacing } = request;
    const steps: RunStep[] = [
      () => commandClient.addManualSurveillanceAssignment(sessionId, suggestion.kind, suggestion.id),
    ];
    if (replacing)
      steps.push(() => commandClient.removeSurveillanceAssignment(sessionId, replacing.kind, replacing.id));
    const outcome = await runCommands(steps, 'Échec : ');
    if (outcome.error === null) onClose();
  };

  const title = request.replacing
    ? `Remplacer ${personName(project, request.replacing.kind, request.replacing.id)}`
    : 'Compléter la séance';
  return (
    <Modal open onClose={onClose} title={title}>
      <p className="mb-4 text-sm text-secondary">
        Les plus disponibles d'abord : libres à cette heure, sous leurs limites, hors de leur matière et de
        leurs classes, et les moins chargés sur l'année. Le choix sera verrouillé.
      </p>
      {suggestions.length === 0 ? (
        <div className="py-6 text-center">
          <div className="font-medium text-primary">Personne n'est disponible</div>
          <div className="text-sm text-muted">
            Ajoutez du personnel, ou assouplissez la limite par jour dans les réglages.
          </div>
        </div>
      ) : (
        <div className="flex flex-col gap-2">
          {suggestions.map((suggestion, index) => (
            <button
              key={`${suggestion.kind}-${suggestion.id}`}
              type="button"
              onClick={() => void choose(suggestion)}
              className="flex items-center gap-3 rounded-lg border border-line bg-surface-2 px-3 py-2 text-left text-sm hover:border-accent"
            >
              <span className="font-medium text-primary">
                {`${index === 0 ? '★ ' : ''}${personName(project, suggestion.kind, suggestion.id)}`}
              </span>
              <span className="text-muted">{suggestion.kind === 'Teacher' ? 'Enseignant' : 'Personnel'}</span>
              <span className="ml-auto text-muted">{`${hoursLabel(suggestion.hours)} sur l'année`}</span>
            </button>
          ))}
        </div>
      )}
    </Modal>
  );
}
