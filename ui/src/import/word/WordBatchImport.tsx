import { CircleCheck, FileInput, RotateCcw, TriangleAlert, Undo2, Upload } from 'lucide-react';
import { useState } from 'react';

import { Button } from '../../kit/Button';
import { Card } from '../../kit/Card';
import { commandClient } from '../../lib/commandClient';
import type { BatchImportResult, Institution } from '../../lib/documentTypes';
import { base64ToBytes } from '../../lib/excelModule';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { openFileDialog } from '../../lib/host/window';
import { confirmTimetableChange } from '../../lib/followUp/declarationMatching';
import { classesOf, existingCourses } from '../files/batchPreview';
import { AmberInfo, DropZone } from '../ImportParts';
import { NoticeList } from '../NoticeList';
import {
  ClassSelect,
  ImportButtons,
  PreviewTable,
  ReplaceQuestion,
  type ReplaceChoice,
} from '../PreviewParts';
import { batchCoursesText, groupKeptText } from '../importFigures';
import { classForTableLabel } from '../matching/tableLabels';
import { readWordTimetables, type WordTable } from '../readers/wordReader';
import {
  associatedTables,
  doubledAssociations,
  replaceWithWordBatch,
  runWordBatch,
  undoWordBatch,
  type WordBatchClassResult,
} from './wordBatch';

const notify = (message: string, variant: 'success' | 'error') =>
  toastStore.getState().push(message, variant);

/** What a replacing import removed, kept and created, shown once for the whole document. */
function replacementLines(answer: BatchImportResult): string[] {
  const lines: string[] = [];
  if (answer.courses_removed > 0) lines.push(`${answer.courses_removed} ancien(s) cours remplacé(s).`);
  for (const group of answer.groups_kept) {
    lines.push(groupKeptText(group));
  }
  if (answer.teachers_created.length > 0)
    lines.push(`Enseignant(s) créé(s) : ${answer.teachers_created.join(', ')}.`);
  if (answer.subjects_created.length > 0)
    lines.push(`Matière(s) créée(s) : ${answer.subjects_created.join(', ')}.`);
  return lines;
}

/** Every class table of one Word document, each given to an existing class, imported one by one. */
export function WordBatchImport() {
  const project = projectStore((state) => state.institution) as Institution;
  const [tables, setTables] = useState<WordTable[] | null>(null);
  const [warnings, setWarnings] = useState<string[]>([]);
  const [associations, setAssociations] = useState<string[]>([]);
  const [results, setResults] = useState<WordBatchClassResult[] | null>(null);
  const [reading, setReading] = useState(false);
  const [importing, setImporting] = useState(false);
  const [undone, setUndone] = useState(false);
  const [replace, setReplace] = useState<ReplaceChoice>(null);
  /** The replacing import: one command, undone by giving back the project held before it. */
  const [replaced, setReplaced] = useState<{ snapshot: Institution; answer: BatchImportResult } | null>(null);

  const classes = classesOf(project);
  const work = tables ? associatedTables(tables, associations) : [];
  const doubled = doubledAssociations(associations);
  const existing = existingCourses(
    project,
    work.map((entry) => entry.classId),
  );

  const restart = () => {
    setTables(null);
    setWarnings([]);
    setAssociations([]);
    setResults(null);
    setUndone(false);
    setReplace(null);
    setReplaced(null);
  };

  const chooseDocument = async () => {
    try {
      const path = await openFileDialog([{ name: 'Document Word', extensions: ['docx'] }]);
      if (path === null) return;
      setReading(true);
      const read = await readWordTimetables(base64ToBytes(await commandClient.readBinaryFileBase64(path)));
      if (read.tables.length === 0) {
        notify(read.warnings[0] ?? 'Aucun emploi du temps reconnu dans ce document Word.', 'error');
        return;
      }
      const known = classesOf(projectStore.getState().institution ?? project);
      setTables(read.tables);
      setWarnings(read.warnings);
      setAssociations(read.tables.map((table) => classForTableLabel(table.label, known)));
    } catch (reason) {
      notify(`Échec de la lecture du fichier : ${rejectionText(reason)}`, 'error');
    } finally {
      setReading(false);
    }
  };

  const startImport = async () => {
    const start = projectStore.getState().institution ?? project;
    const classIds = work.map((entry) => entry.classId);
    const replacing = existingCourses(start, classIds) > 0 && replace === 'replace';
    const replaced = { kind: 'classes-replaced', classIds: new Set(classIds) } as const;
    if (replacing && !(await confirmTimetableChange(start, replaced))) return;
    setImporting(true);
    setResults([]);
    try {
      if (replacing) {
        const done = await replaceWithWordBatch(commandClient, start, work);
        projectStore.getState().setInstitution(done.project);
        setReplaced({ snapshot: start, answer: done.answer });
        setResults(done.results);
        return;
      }
      await runWordBatch(commandClient, start, work, (next, result) => {
        setResults((done) => [...(done ?? []), result]);
        projectStore.getState().setInstitution(next);
      });
    } catch (reason) {
      notify(`Échec de l'import en lot : ${rejectionText(reason)}`, 'error');
    } finally {
      setImporting(false);
    }
  };

  const undoAll = async () => {
    try {
      const restored = replaced
        ? await commandClient.restoreInstitution(replaced.snapshot)
        : await undoWordBatch(commandClient, projectStore.getState().institution ?? project, results ?? []);
      projectStore.getState().setInstitution(restored);
      setUndone(true);
      notify('Import en lot annulé — tous les cours importés ont été retirés.', 'success');
    } catch (reason) {
      notify(`Échec de l'annulation : ${rejectionText(reason)}`, 'error');
    }
  };

  if (results !== null) {
    const total = results.reduce((sum, result) => sum + result.sessionsImported, 0);
    const toPlace = results.reduce((sum, result) => sum + result.toPlace, 0);
    const replacedLines = replaced && !undone ? replacementLines(replaced.answer) : [];
    const title = importing
      ? 'Import en lot en cours...'
      : undone
        ? 'Import en lot annulé'
        : 'Import en lot terminé';
    return (
      <Card title={title} icon={undone ? RotateCcw : CircleCheck} className="space-y-4 p-5">
        <p className="text-sm text-primary">
          {importing
            ? `${results.length} / ${work.length} classe(s) traitée(s)...`
            : undone
              ? "Tous les cours importés dans ce lot ont été retirés de l'emploi du temps."
              : batchCoursesText(total, toPlace, results.length)}
        </p>
        {replacedLines.map((line) => (
          <p key={line} className="text-sm text-primary">
            {line}
          </p>
        ))}
        <ul className="max-h-[50vh] space-y-2 overflow-y-auto">
          {results.map((result, index) => {
            const created = [
              result.teachersCreated.length > 0
                ? `Enseignant(s) créé(s) : ${result.teachersCreated.join(', ')}. `
                : '',
              result.subjectsCreated.length > 0
                ? `Matière(s) créée(s) : ${result.subjectsCreated.join(', ')}.`
                : '',
            ].join('');
            return (
              <li key={index} className="rounded-lg border border-line px-4 py-3 text-sm">
                <p className="flex justify-between gap-3 text-primary">
                  <span className="font-semibold">{result.studentSetName}</span>
                  <span>
                    {result.sessionsImported} cours importé(s)
                    {result.toPlace > 0 && ` · ${result.toPlace} à placer`}
                  </span>
                </p>
                {!undone && created !== '' && <p className="mt-1 text-xs text-secondary">{created}</p>}
                {!undone && result.skipReasons.length + result.notPlaced.length > 0 && (
                  <ul className="mt-1 list-disc pl-5 text-xs text-warning">
                    {[...result.skipReasons, ...result.notPlaced].map((reason, at) => (
                      <li key={at}>{reason}</li>
                    ))}
                  </ul>
                )}
              </li>
            );
          })}
        </ul>
        <div className="flex justify-end gap-2">
          {!undone && (
            <Button variant="danger" onClick={() => void undoAll()} disabled={importing}>
              <Undo2 size={16} aria-hidden="true" />
              Annuler tout l'import
            </Button>
          )}
          <Button variant="secondary" onClick={restart} disabled={importing}>
            Nouvel import en lot
          </Button>
        </div>
      </Card>
    );
  }

  if (tables !== null) {
    return (
      <Card title="2. Associer chaque classe détectée" icon={FileInput} className="space-y-4 p-5">
        <NoticeList items={warnings} kind="warning" />
        {doubled.size > 0 && (
          <p className="flex items-center gap-2 rounded-lg border border-critical px-4 py-3 text-sm font-medium text-critical">
            <TriangleAlert size={16} aria-hidden="true" />
            Une même classe VORNE est associée à plusieurs tableaux du document — corrigez les associations en
            double avant d'importer.
          </p>
        )}
        <PreviewTable
          head={
            <>
              <th className="px-3 py-2 font-medium">Détecté dans le fichier</th>
              <th className="px-3 py-2 font-medium">Cours reconnus</th>
              <th className="px-3 py-2 font-medium">Classe VORNE</th>
            </>
          }
        >
          {tables.map((table, index) => (
            <tr key={index} className="border-t border-line">
              <td className="px-3 py-2 text-primary">{table.label}</td>
              <td className="px-3 py-2 tabular-nums text-primary">{table.parsed.sessions.length}</td>
              <td className="px-3 py-2">
                <ClassSelect
                  label={`Classe VORNE pour ${table.label}`}
                  value={associations[index]}
                  onChange={(choice) =>
                    setAssociations((all) => all.map((id, at) => (at === index ? choice : id)))
                  }
                  none={{ value: '', text: 'Ignorer cette classe' }}
                  classes={classes}
                  doubled={doubled}
                />
              </td>
            </tr>
          ))}
        </PreviewTable>
        {existing > 0 && (
          <ReplaceQuestion
            title={` ${existing} cours existent déjà dans ces classes`}
            name="word-replace"
            replace={replace}
            onReplace={setReplace}
            replaceText={
              <>
                <strong>Les remplacer par ce document.</strong> Les anciens cours de ces classes sont retirés,
                avec ceux des groupes d'options formés de ces seules classes. « Annuler tout l'import »
                restera possible.
              </>
            }
            keepText={
              <>
                <strong>Les garder.</strong> Un cours du document dont le créneau est déjà pris ne sera pas
                posé sur la grille : il restera à placer.
              </>
            }
          />
        )}
        <ImportButtons
          onBack={restart}
          onImport={() => void startImport()}
          disabled={importing || work.length === 0 || doubled.size > 0 || (existing > 0 && replace === null)}
          importing={importing}
          label={`Importer ${work.length} classe(s)`}
        />
      </Card>
    );
  }

  return (
    <Card title="1. Choisir le document Word" icon={Upload} className="space-y-4 p-5">
      <AmberInfo>
        Importe d'un coup toutes les classes détectées dans un même document Word (un tableau par classe,
        comme un emploi du temps d'établissement complet). Chaque tableau détecté devra être associé à une
        classe déjà créée dans VORNE (page Classes).
      </AmberInfo>
      <DropZone
        label={
          reading ? 'Lecture et analyse du document...' : 'Cliquer pour choisir un document Word (.docx)'
        }
        hint=".docx uniquement — un tableau par classe dans le document"
        disabled={reading}
        onClick={() => void chooseDocument()}
      />
    </Card>
  );
}
