import { useEffect, useState } from 'react';

import { commandClient } from '../../lib/commandClient';
import type { Institution } from '../../lib/documentTypes';
import { base64ToBytes } from '../../lib/excelModule';
import { confirmTimetableChange } from '../../lib/followUp/declarationMatching';
import { projectStore } from '../../lib/projectStore';
import { toastStore } from '../../lib/toastStore';
import { rejectionText } from '../../lib/transports/transport';
import { openFileDialog } from '../../lib/host/window';
import { classesOf, levelsOf } from '../files/batchPreview';
import { toImportedSession, type MappedSession } from '../matching/gridMapping';
import { pickTableForClass } from '../matching/tableLabels';
import { preparePdfReading, readTimetableFile } from '../readers/timetableFile';
import { fileNameOf, type ParsedTimetable } from '../timetableText';
import { readWordTimetables } from '../readers/wordReader';
import type { ReplaceChoice } from '../PreviewParts';
import { PreviewStep } from './PreviewStep';
import {
  editAfterRemoval,
  existingCoursesOf,
  nothingToImport,
  prepareSinglePreview,
  type SinglePreview,
  type TableChoice,
} from './singlePreview';
import {
  ClassStep,
  FileStep,
  ImportSteps,
  SingleResult,
  TableChoiceStep,
  type SingleImportSummary,
} from './SingleSteps';
import { coursesToPlace } from '../importFigures';

const notify = (message: string, variant: 'success' | 'error') =>
  toastStore.getState().push(message, variant);

/** One existing class, one file: preview, corrections row by row, import, undo. */
export function SingleImport() {
  const project = projectStore((state) => state.institution) as Institution;
  const [step, setStep] = useState<1 | 2 | 3>(1);
  useEffect(preparePdfReading, []);
  const [levelId, setLevelId] = useState<string | null>(null);
  const [classId, setClassId] = useState('');
  const [fileName, setFileName] = useState<string | null>(null);
  const [preview, setPreview] = useState<SinglePreview | null>(null);
  const [tableChoice, setTableChoice] = useState<TableChoice | null>(null);
  const [editing, setEditing] = useState<{ index: number; copy: MappedSession } | null>(null);
  const [replace, setReplace] = useState<ReplaceChoice>(null);
  const [snapshot, setSnapshot] = useState<Institution | null>(null);
  const [summary, setSummary] = useState<SingleImportSummary | null>(null);
  const [reading, setReading] = useState(false);
  const [importing, setImporting] = useState(false);

  const levels = levelsOf(project);
  const classes = classesOf(project);
  const chosenClass = classes.find((set) => set.id === classId);
  const existing = classId === '' ? 0 : existingCoursesOf(project, classId);

  const showPreview = (
    parsed: ParsedTimetable,
    added: readonly string[] = [],
    name: string = fileName ?? '',
  ) => {
    const current = projectStore.getState().institution ?? project;
    const prepared = prepareSinglePreview(parsed, current, classId, added);
    const empty = nothingToImport(prepared, name);
    if (empty !== null) {
      // A teacher's or a scanned file: its reason, and the file step, rather than an empty preview.
      notify(empty, 'error');
      setTableChoice(null);
      return;
    }
    setPreview(prepared);
    setTableChoice(null);
    setEditing(null);
    setStep(3);
  };

  const chooseFile = async () => {
    try {
      const path = await openFileDialog([
        { name: 'Emploi du temps', extensions: ['xlsx', 'xls', 'pdf', 'docx'] },
      ]);
      if (typeof path !== 'string') return;
      setReading(true);
      const content = await commandClient.readBinaryFileBase64(path);
      const name = fileNameOf(path);
      setFileName(name);
      const className = chosenClass?.name ?? '';
      if (path.toLowerCase().endsWith('.docx')) {
        const read = await readWordTimetables(base64ToBytes(content));
        if (read.tables.length === 0) {
          notify(read.warnings[0] ?? 'Aucun emploi du temps reconnu dans ce document Word.', 'error');
          return;
        }
        const picked = read.tables.length === 1 ? read.tables[0] : pickTableForClass(read.tables, className);
        if (picked) showPreview(picked.parsed, read.warnings, name);
        else setTableChoice({ candidates: read.tables, warnings: read.warnings });
        return;
      }
      const timetables = await readTimetableFile(path, content);
      if (timetables.length === 1) {
        showPreview(timetables[0], [], name);
        return;
      }
      const candidates = timetables.map((parsed, index) => ({
        label: parsed.className ?? `Tableau ${index + 1}`,
        parsed,
      }));
      const picked = pickTableForClass(candidates, className);
      if (picked) showPreview(picked.parsed, [], name);
      else setTableChoice({ candidates, warnings: [] });
    } catch (reason) {
      notify(`Échec de la lecture du fichier : ${rejectionText(reason)}`, 'error');
    } finally {
      setReading(false);
    }
  };

  const rows = preview?.rows ?? [];
  const setRows = (next: MappedSession[]) => preview && setPreview({ ...preview, rows: next });

  const startImport = async () => {
    const before = projectStore.getState().institution ?? project;
    const replaced = { kind: 'classes-replaced', classIds: new Set([classId]) } as const;
    const replacing = existingCoursesOf(before, classId) > 0 && replace === 'replace';
    if (replacing && !(await confirmTimetableChange(before, replaced))) return;
    const sessions = rows.map(toImportedSession);
    setImporting(true);
    setSnapshot(before);
    try {
      let next: Institution;
      let figures: Omit<SingleImportSummary, 'undone' | 'toPlace'>;
      if (replacing) {
        const answer = await commandClient.importTimetableBatch(
          [{ student_set_id: classId, sessions }],
          true,
        );
        const report = answer.classes[0];
        next = answer.institution;
        figures = {
          sessionsImported: report.sessions_imported,
          skipReasons: report.skip_reasons,
          notPlaced: report.not_placed,
          placedDespiteConstraints: report.placed_despite_constraints,
          teachersCreated: answer.teachers_created,
          subjectsCreated: answer.subjects_created,
        };
      } else {
        const answer = await commandClient.importTimetableSessions(classId, sessions);
        next = answer.institution;
        figures = {
          sessionsImported: answer.sessions_imported,
          skipReasons: answer.skip_reasons,
          notPlaced: answer.not_placed,
          placedDespiteConstraints: answer.placed_despite_constraints,
          teachersCreated: answer.teachers_created,
          subjectsCreated: answer.subjects_created,
        };
      }
      projectStore.getState().setInstitution(next);
      setSummary({ ...figures, toPlace: coursesToPlace(before, next, classId), undone: false });
    } catch (reason) {
      notify(`Échec de l'import : ${rejectionText(reason)}`, 'error');
    } finally {
      setImporting(false);
    }
  };

  const undoImport = async () => {
    if (!snapshot || !summary || summary.undone) return;
    try {
      projectStore.getState().setInstitution(await commandClient.restoreInstitution(snapshot));
      setSummary({ ...summary, undone: true });
      notify('Import annulé — les cours importés ont été retirés.', 'success');
    } catch (reason) {
      notify(`Échec de l'annulation : ${rejectionText(reason)}`, 'error');
    }
  };

  const restart = () => {
    setStep(1);
    setLevelId(null);
    setClassId('');
    setFileName(null);
    setPreview(null);
    setTableChoice(null);
    setEditing(null);
    setReplace(null);
    setSnapshot(null);
    setSummary(null);
  };

  let card;
  if (summary) {
    card = <SingleResult summary={summary} onUndo={() => void undoImport()} onRestart={restart} />;
  } else if (step === 1) {
    card = (
      <ClassStep
        levels={levels}
        classes={classes}
        levelId={levelId}
        classId={classId}
        onLevel={(id) => {
          setLevelId(id);
          setClassId('');
        }}
        onClass={setClassId}
        onNext={() => setStep(2)}
      />
    );
  } else if (step === 2 && tableChoice) {
    card = (
      <TableChoiceStep
        className={chosenClass?.name ?? ''}
        choice={tableChoice}
        onPick={(index) => showPreview(tableChoice.candidates[index].parsed, tableChoice.warnings)}
        onBack={() => setTableChoice(null)}
      />
    );
  } else if (step === 2) {
    card = (
      <FileStep
        className={chosenClass?.name ?? ''}
        reading={reading}
        onChoose={() => void chooseFile()}
        onBack={() => setStep(1)}
      />
    );
  } else if (preview) {
    card = (
      <PreviewStep
        fileName={fileName}
        timetable={preview.timetable}
        mappingWarnings={preview.mappingWarnings}
        rows={rows}
        grid={project.time_grid}
        editing={editing}
        onEdit={(index) => setEditing({ index, copy: { ...rows[index] } })}
        onEditCopy={(copy) => editing && setEditing({ ...editing, copy })}
        onSave={() => {
          if (!editing) return;
          setRows(rows.map((row, index) => (index === editing.index ? editing.copy : row)));
          setEditing(null);
        }}
        onCancelEdit={() => setEditing(null)}
        onRemove={(removed) => {
          setRows(rows.filter((_, index) => index !== removed));
          const kept = editAfterRemoval(editing?.index ?? null, removed);
          setEditing(kept === null || !editing ? null : { ...editing, index: kept });
        }}
        existingCourses={existing}
        replace={replace}
        onReplace={setReplace}
        importing={importing}
        importEnabled={
          !importing && rows.length > 0 && classId !== '' && (existing === 0 || replace !== null)
        }
        onBack={() => setStep(2)}
        onImport={() => void startImport()}
      />
    );
  }

  return (
    <div className="flex flex-col gap-4">
      <ImportSteps step={summary ? 3 : step} />
      {card}
    </div>
  );
}
