import { Upload } from 'lucide-react';
import { useEffect, useMemo, useState } from 'react';

import { Card } from '../../kit/Card';
import { commandClient } from '../../lib/commandClient';
import { mapConcurrently } from '../../lib/concurrency';
import type { BatchImportResult, Institution } from '../../lib/documentTypes';
import { confirmTimetableChange } from '../../lib/followUp/declarationMatching';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { openFilesDialog } from '../../lib/host/window';
import { AmberInfo, DropZone } from '../ImportParts';
import { NoticeList } from '../NoticeList';
import type { ReplaceChoice } from '../PreviewParts';
import { preparePdfReading, readTimetableFile } from '../readers/timetableFile';
import {
  buildBatchPreview,
  canImport,
  entriesOfFile,
  existingCourses,
  initialChoices,
  unreadableFileLine,
  type ImportFileEntry,
} from './batchPreview';
import { runBatchImport } from './batchRun';
import { FilesResult } from './FilesResult';
import { FilesReview } from './FilesReview';

/** Files read at the same time when several are chosen. */
const filesReadAtOnce = 4;

const notify = (message: string, variant: 'success' | 'error') =>
  toastStore.getState().push(message, variant);

/** Several class timetables at once: read, recognise each class, review, import, undo. */
export function MultiFileImport() {
  const project = projectStore((state) => state.institution) as Institution;
  const [entries, setEntries] = useState<ImportFileEntry[]>([]);
  useEffect(preparePdfReading, []);
  const [unreadable, setUnreadable] = useState<string[]>([]);
  const [classChoices, setClassChoices] = useState<string[]>([]);
  const [replace, setReplace] = useState<ReplaceChoice>(null);
  const [useFileGrid, setUseFileGrid] = useState(false);
  const [reading, setReading] = useState(false);
  const [importing, setImporting] = useState(false);
  const [undone, setUndone] = useState(false);
  const [snapshot, setSnapshot] = useState<Institution | null>(null);
  const [result, setResult] = useState<BatchImportResult | null>(null);

  const preview = useMemo(
    () => buildBatchPreview(entries, useFileGrid, project),
    [entries, useFileGrid, project],
  );

  const clear = () => {
    setEntries([]);
    setUnreadable([]);
    setClassChoices([]);
    setReplace(null);
    setUseFileGrid(false);
    setSnapshot(null);
    setResult(null);
    setUndone(false);
  };

  const chooseFiles = async () => {
    let paths: string[];
    try {
      paths = await openFilesDialog([{ name: 'Emplois du temps', extensions: ['pdf', 'xlsx', 'xls'] }]);
    } catch (reason) {
      notify(`Échec de la lecture des fichiers : ${rejectionText(reason)}`, 'error');
      return;
    }
    if (paths.length === 0) return;
    setReading(true);
    try {
      // Several files under way at once: one file's bytes travel from the backend while pdf.js's
      // worker reads another (40 PDFs: 6.7 s one after the other).
      const files = await mapConcurrently(paths, filesReadAtOnce, async (path) => {
        try {
          return entriesOfFile(
            path,
            await readTimetableFile(path, await commandClient.readBinaryFileBase64(path)),
          );
        } catch (reason) {
          // A damaged file is named and left out; the other files of the selection go on.
          return { entries: [], unreadable: [unreadableFileLine(path, rejectionText(reason))] };
        }
      });
      const read = files.flatMap((file) => file.entries);
      const lines = files.flatMap((file) => file.unreadable);
      setUnreadable(lines);
      if (read.length === 0) {
        notify(lines[0] ?? 'Aucun cours reconnu dans ces fichiers.', 'error');
        return;
      }
      const current = projectStore.getState().institution ?? project;
      const choices = initialChoices(read, current);
      setEntries(read);
      setClassChoices(choices.classChoices);
      setUseFileGrid(choices.useFileGrid);
      setReplace(null);
    } catch (reason) {
      setUnreadable([]);
      notify(`Échec de la lecture des fichiers : ${rejectionText(reason)}`, 'error');
    } finally {
      setReading(false);
    }
  };

  const startImport = async () => {
    const before = projectStore.getState().institution ?? project;
    const replaceExisting = existingCourses(before, classChoices) > 0 && replace === 'replace';
    const replaced = { kind: 'classes-replaced', classIds: new Set(classChoices) } as const;
    if (replaceExisting && !(await confirmTimetableChange(before, replaced))) return;
    setImporting(true);
    setSnapshot(before);
    try {
      const outcome = await runBatchImport(
        commandClient,
        before,
        entries,
        classChoices,
        preview,
        useFileGrid,
        replaceExisting,
      );
      if (outcome.ok) {
        projectStore.getState().setInstitution(outcome.result.institution);
        setResult(outcome.result);
        setUndone(false);
      } else {
        if (outcome.project) projectStore.getState().setInstitution(outcome.project);
        notify(`Échec de l'import : ${outcome.error}`, 'error');
      }
    } finally {
      setImporting(false);
    }
  };

  const undoImport = async () => {
    if (!snapshot) return;
    try {
      projectStore.getState().setInstitution(await commandClient.restoreInstitution(snapshot));
      setUndone(true);
      notify("Import annulé : le projet est revenu à son état d'avant l'import.", 'success');
    } catch (reason) {
      notify(`Échec de l'annulation : ${rejectionText(reason)}`, 'error');
    }
  };

  if (result) {
    return (
      <FilesResult
        result={result}
        preview={preview}
        unreadable={unreadable}
        undone={undone}
        onUndo={() => void undoImport()}
        onRestart={clear}
      />
    );
  }

  if (entries.length > 0) {
    return (
      <FilesReview
        project={project}
        entries={entries}
        unreadable={unreadable}
        preview={preview}
        classChoices={classChoices}
        onClassChoice={(index, choice) =>
          setClassChoices((choices) => choices.map((value, at) => (at === index ? choice : value)))
        }
        useFileGrid={useFileGrid}
        onUseFileGrid={setUseFileGrid}
        replace={replace}
        onReplace={setReplace}
        importing={importing}
        importEnabled={canImport(preview, classChoices, project, replace, importing)}
        onBack={clear}
        onImport={() => void startImport()}
      />
    );
  }

  return (
    <Card title="1. Choisir les fichiers" icon={Upload} className="space-y-4 p-5">
      <AmberInfo>
        Sélectionnez un ou plusieurs emplois du temps (un fichier PDF ou Excel par classe, téléchargé depuis
        PLANETE ou un autre outil). VORNE reconnaît la classe de chaque fichier et paramètre le projet :
        niveaux, classes, matières, enseignants et grille horaire si besoin. Le reste (horaires officiels,
        salles, contraintes) se complète ensuite.
      </AmberInfo>
      {/* The files of the last selection that gave nothing, each named, stay in sight. */}
      <NoticeList items={unreadable} kind="warning" />
      <DropZone
        label={reading ? 'Lecture des fichiers...' : 'Cliquer pour choisir les fichiers'}
        hint="Plusieurs fichiers .pdf, .xlsx ou .xls"
        disabled={reading}
        onClick={() => void chooseFiles()}
      />
    </Card>
  );
}
