import { Button } from '../../kit/Button';
import type { IssueRef, IssueSlot } from '../../lib/commandAnswers';
import type { Institution } from '../../lib/documentTypes';
import { ProblemsCentre } from '../problems/ProblemsCentre';
import { ExactDialog } from './ExactDialog';
import { HistoryDialog } from './HistoryDialog';
import { modeTexts } from './modes';
import { ProgressDialog } from './ProgressDialog';
import { ResultPanel } from './ResultPanel';
import type { GenerationFlow } from './useGenerationFlow';

export type IssueOrigin = 'center' | 'precheck';

interface GenerationDialogsProps {
  project: Institution;
  flow: GenerationFlow;
  centreOpen: boolean;
  setCentreOpen: (open: boolean) => void;
  exactOpen: boolean;
  setExactOpen: (open: boolean) => void;
  historyOpen: boolean;
  setHistoryOpen: (open: boolean) => void;
  onGoTo: (origin: IssueOrigin, ref: IssueRef, slot: IssueSlot | null) => void;
  onOpenActivity: (origin: IssueOrigin, activityId: string) => void;
}

/** The dialogs of the generation panel: progress, result, exact mode, history and both issue lists. */
export function GenerationDialogs(props: GenerationDialogsProps) {
  const { project, flow } = props;
  const { view } = flow.run;
  const result = project.last_generation;
  const held = flow.precheck;
  return (
    <>
      {view.phase === 'running' && <ProgressDialog run={view} onCancel={flow.run.cancel} />}
      {view.phase === 'done' && result !== null && (
        <ResultPanel
          project={project}
          result={view.setAside?.result ?? result}
          replaced={view.replaced}
          inPlace={view.setAside !== null ? result : null}
          onTakeNew={() => void flow.run.takeSetAside()}
          onKeepPrevious={() => void flow.run.keepPrevious()}
          onClose={flow.run.closeResult}
          onOpenProblems={() => {
            flow.run.closeResult();
            props.setCentreOpen(true);
          }}
        />
      )}
      <ExactDialog
        open={props.exactOpen}
        settings={flow.exact}
        canKeepCurrent={result !== null}
        onChange={flow.setExact}
        onClose={() => props.setExactOpen(false)}
        onStart={() => {
          props.setExactOpen(false);
          flow.begin('exact');
        }}
      />
      <HistoryDialog open={props.historyOpen} onClose={() => props.setHistoryOpen(false)} />
      <ProblemsCentre
        open={props.centreOpen}
        onClose={() => props.setCentreOpen(false)}
        onGoTo={(ref, slot) => props.onGoTo('center', ref, slot)}
        onOpenActivity={(id) => props.onOpenActivity('center', id)}
        onComplete={() => {
          props.setCentreOpen(false);
          flow.begin('complete');
        }}
      />
      <ProblemsCentre
        open={held !== null && !held.hidden}
        onClose={flow.dropPrecheck}
        fixedList={held?.issues ?? []}
        title="Diagnostic avant génération"
        onGoTo={(ref, slot) => props.onGoTo('precheck', ref, slot)}
        onOpenActivity={(id) => props.onOpenActivity('precheck', id)}
        footer={
          held !== null && (
            <>
              <p className="min-w-0 flex-1 text-sm text-secondary">
                Des points bloquants empêchent d'atteindre 100 % : corrigez-les d'abord si possible.
              </p>
              <Button variant="secondary" onClick={flow.dropPrecheck}>
                Fermer
              </Button>
              <Button onClick={flow.startAnyway}>{`${modeTexts[held.mode].startLabel} quand même`}</Button>
            </>
          )
        }
      />
    </>
  );
}
