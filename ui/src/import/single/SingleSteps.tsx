import { Check, CircleCheck, CircleX, FileInput, RotateCcw, TriangleAlert, Upload } from 'lucide-react';
import { Fragment } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { EmptyState } from '../../kit/EmptyState';
import type { StudentSet } from '../../lib/documentTypes';
import { AmberInfo, DropZone, ResultActions, WarningBox } from '../ImportParts';
import type { TableChoice } from './singlePreview';
import { importedCoursesText, placementNotes } from '../importFigures';

const green = '#008300';
const amber = '#f59e0b';
const teal = '#20a39e';

/** Three numbered pills: the current one filled, the passed ones checked. */
export function ImportSteps({ step }: { step: 1 | 2 | 3 }) {
  const labels = ['Classe', 'Fichier', 'Aperçu'];
  return (
    <ol aria-label="Étapes" className="flex items-center justify-center gap-2">
      {labels.map((label, index) => {
        const number = index + 1;
        const state = number === step ? 'current' : number < step ? 'passed' : 'later';
        return (
          <Fragment key={label}>
            {index > 0 && <li aria-hidden="true" className="h-px w-8 bg-line" />}
            <li
              aria-current={state === 'current' ? 'step' : undefined}
              className={`flex items-center gap-2 rounded-full px-3 py-1 text-sm font-medium ${
                state === 'passed'
                  ? 'bg-good/10 text-good'
                  : state === 'later'
                    ? 'bg-surface-2 text-muted'
                    : 'text-white'
              }`}
              style={state === 'current' ? { backgroundColor: green } : undefined}
            >
              {state === 'passed' ? <Check size={14} aria-hidden="true" /> : <span>{number}</span>}
              {label}
            </li>
          </Fragment>
        );
      })}
    </ol>
  );
}

interface ClassStepProps {
  levels: StudentSet[];
  classes: StudentSet[];
  levelId: string | null;
  classId: string;
  onLevel: (id: string) => void;
  onClass: (id: string) => void;
  onNext: () => void;
}

export function ClassStep({ levels, classes, levelId, classId, onLevel, onClass, onNext }: ClassStepProps) {
  const offered =
    levels.length > 0 ? classes.filter((set) => levelId !== null && set.parent_id === levelId) : classes;
  return (
    <Card title="1. Choisir la classe" icon={FileInput} className="space-y-4 p-5">
      <AmberInfo>
        Pour un établissement qui a déjà un emploi du temps fait ailleurs (PLANETE ou un autre outil) et veut
        le retrouver dans VORNE, classe par classe. Les enseignants n'ont pas besoin d'exister déjà : ils sont
        créés automatiquement depuis le fichier — la classe, elle, doit déjà exister (page Classes).
      </AmberInfo>
      {classes.length === 0 ? (
        <EmptyState
          icon={TriangleAlert}
          title="Aucune classe créée"
          description={'Créez d\'abord la classe dans "Classes & groupes", puis revenez ici.'}
        />
      ) : (
        <>
          {levels.length > 0 && (
            <div role="group" aria-label="Niveaux" className="flex flex-wrap gap-2">
              {levels.map((level) => (
                <button
                  key={level.id}
                  type="button"
                  aria-pressed={level.id === levelId}
                  onClick={() => onLevel(level.id)}
                  className={`rounded-full border px-3 py-1 text-sm font-medium ${
                    level.id === levelId
                      ? 'border-transparent text-white'
                      : 'border-line text-secondary hover:text-primary'
                  }`}
                  style={level.id === levelId ? { backgroundColor: amber } : undefined}
                >
                  {level.name}
                </button>
              ))}
            </div>
          )}
          {levels.length > 0 && levelId === null ? (
            <p className="text-sm text-secondary">Choisissez d'abord un niveau ci-dessus.</p>
          ) : offered.length === 0 ? (
            <p className="text-sm text-secondary">Aucune classe dans ce niveau.</p>
          ) : (
            <div role="group" aria-label="Classes" className="grid grid-cols-3 gap-2 xl:grid-cols-4">
              {offered.map((set) => (
                <button
                  key={set.id}
                  type="button"
                  aria-pressed={set.id === classId}
                  onClick={() => onClass(set.id)}
                  className="rounded-lg border px-3 py-2 text-sm font-medium text-primary"
                  style={
                    set.id === classId
                      ? { borderColor: amber, color: amber, backgroundColor: `${amber}1a` }
                      : { borderColor: 'var(--border)' }
                  }
                >
                  {set.name}
                </button>
              ))}
            </div>
          )}
          <div className="flex justify-end">
            <Button onClick={onNext} disabled={classId === ''}>
              Suivant
            </Button>
          </div>
        </>
      )}
    </Card>
  );
}

interface FileStepProps {
  className: string;
  reading: boolean;
  onChoose: () => void;
  onBack: () => void;
}

export function FileStep({ className, reading, onChoose, onBack }: FileStepProps) {
  return (
    <Card title="2. Choisir le fichier" icon={Upload} className="space-y-4 p-5">
      <p className="flex flex-wrap items-center gap-2 text-sm text-secondary">
        <span
          className="rounded-md px-2 py-0.5 font-semibold"
          style={{ color: teal, backgroundColor: `${teal}1a` }}
        >
          {className}
        </span>
        Excel (.xlsx), Word (.docx) ou PDF, exporté par PLANETE ou un autre outil.
      </p>
      <DropZone
        label={reading ? 'Lecture du fichier...' : 'Cliquer pour choisir un fichier'}
        hint=".xlsx, .xls, .docx ou .pdf"
        disabled={reading}
        onClick={onChoose}
      />
      <div className="flex justify-start">
        <Button variant="secondary" onClick={onBack}>
          Retour
        </Button>
      </div>
    </Card>
  );
}

interface TableChoiceStepProps {
  className: string;
  choice: TableChoice;
  onPick: (index: number) => void;
  onBack: () => void;
}

export function TableChoiceStep({ className, choice, onPick, onBack }: TableChoiceStepProps) {
  return (
    <Card title="2. Choisir la classe dans le document" icon={FileInput} className="space-y-4 p-5">
      <AmberInfo>
        Ce fichier contient plusieurs classes — choisissez celle qui correspond à <strong>{className}</strong>{' '}
        parmi celles reconnues dans le fichier.
      </AmberInfo>
      <div className="grid max-h-[50vh] grid-cols-2 gap-2 overflow-y-auto xl:grid-cols-3">
        {choice.candidates.map((candidate, index) => (
          <button
            key={index}
            type="button"
            onClick={() => onPick(index)}
            className="rounded-lg border border-line px-4 py-3 text-left hover:border-accent"
          >
            <span className="block font-semibold text-primary">{candidate.label}</span>
            <span className="block text-xs text-muted">
              {candidate.parsed.sessions.length} cours reconnu(s)
            </span>
          </button>
        ))}
      </div>
      <Button variant="secondary" onClick={onBack}>
        Retour
      </Button>
    </Card>
  );
}

export interface SingleImportSummary {
  sessionsImported: number;
  teachersCreated: string[];
  subjectsCreated: string[];
  skipReasons: string[];
  notPlaced: string[];
  placedDespiteConstraints: number;
  /** Why an option group kept its courses and the file's rows of its subjects were not added. */
  groupsKept: string[];
  /** The imported courses that wait to be placed, as the answered project holds them. */
  toPlace: number;
  undone: boolean;
}

interface SingleResultProps {
  summary: SingleImportSummary;
  onUndo: () => void;
  onRestart: () => void;
}

export function SingleResult({ summary, onUndo, onRestart }: SingleResultProps) {
  const { undone } = summary;
  const Icon = undone ? RotateCcw : CircleCheck;
  const notes = placementNotes(summary.notPlaced, summary.toPlace);
  return (
    <Card title={undone ? 'Import annulé' : 'Import terminé'} icon={Icon} className="space-y-4 p-5">
      <div className="flex items-start gap-4">
        <Icon size={40} aria-hidden="true" className={undone ? 'text-muted' : 'text-good'} />
        <div className="space-y-1 text-sm text-primary">
          {undone ? (
            <p>Les {summary.sessionsImported} cours importés ont été retirés de l'emploi du temps.</p>
          ) : (
            <>
              <p>{importedCoursesText(summary.sessionsImported, summary.toPlace)}</p>
              {summary.teachersCreated.length > 0 && (
                <p>Enseignant(s) créé(s) : {summary.teachersCreated.join(', ')}</p>
              )}
              {summary.subjectsCreated.length > 0 && (
                <p>Matière(s) créée(s) : {summary.subjectsCreated.join(', ')}</p>
              )}
              {summary.groupsKept.map((text) => (
                <p key={text}>{text}</p>
              ))}
            </>
          )}
        </div>
      </div>
      {!undone && summary.placedDespiteConstraints > 0 && (
        <p className="text-sm text-primary">
          {summary.placedDespiteConstraints} cours posé(s) à leur heure malgré une contrainte enregistrée dans
          VORNE : l'horaire du fichier a priorité.
        </p>
      )}
      {!undone && notes.toPlace.length > 0 && (
        <WarningBox
          icon={<TriangleAlert size={16} aria-hidden="true" />}
          title={` ${notes.toPlace.length} cours à placer`}
        >
          <ul className="mt-2 space-y-1">
            {notes.toPlace.map((text, index) => (
              <li key={index}>{text}</li>
            ))}
          </ul>
        </WarningBox>
      )}
      {!undone && notes.kept.length > 0 && (
        <WarningBox
          icon={<TriangleAlert size={16} aria-hidden="true" />}
          title={` ${notes.kept.length} cours commun(s) gardé(s) malgré un autre cours de la classe`}
        >
          <ul className="mt-2 space-y-1">
            {notes.kept.map((text, index) => (
              <li key={index}>{text}</li>
            ))}
          </ul>
        </WarningBox>
      )}
      {!undone && summary.skipReasons.length > 0 && (
        <WarningBox
          icon={<CircleX size={16} aria-hidden="true" />}
          title={` ${summary.skipReasons.length} ligne(s) ignorée(s)`}
        >
          <ul className="mt-2 space-y-1">
            {summary.skipReasons.map((text, index) => (
              <li key={index}>{text}</li>
            ))}
          </ul>
        </WarningBox>
      )}
      <ResultActions undone={undone} onUndo={onUndo} onRestart={onRestart} />
    </Card>
  );
}
