import { useState } from 'react';

import { MultiFileImport } from './files/MultiFileImport';
import { SingleImport } from './single/SingleImport';
import { WordBatchImport } from './word/WordBatchImport';

export type ImportMode = 'single' | 'files' | 'batch';

const modes: { value: ImportMode; label: string }[] = [
  { value: 'single', label: 'Classe par classe' },
  { value: 'files', label: 'Plusieurs fichiers PDF ou Excel' },
  { value: 'batch', label: 'Document Word complet (plusieurs classes)' },
];

/** The timetable import: several files (first), one class at a time, or one Word document. */
export function ImportTimetablePage() {
  const [mode, setMode] = useState<ImportMode>('files');
  // Choosing "files" again rebuilds its content empty.
  const [filesRun, setFilesRun] = useState(0);

  const choose = (value: ImportMode) => {
    if (value === 'files') setFilesRun((run) => run + 1);
    setMode(value);
  };

  return (
    <div className="mx-auto flex max-w-5xl flex-col gap-5">
      <div
        role="group"
        aria-label="Mode d'import"
        className="flex flex-wrap gap-1 self-center rounded-xl border border-line bg-surface-1 p-1"
      >
        {modes.map(({ value, label }) => (
          <button
            key={value}
            type="button"
            aria-pressed={mode === value}
            onClick={() => choose(value)}
            className={`rounded-lg px-4 py-2 text-sm font-medium transition-colors ${
              mode === value ? 'text-white' : 'bg-transparent text-secondary hover:text-primary'
            }`}
            style={mode === value ? { backgroundColor: '#008300' } : undefined}
          >
            {label}
          </button>
        ))}
      </div>
      {mode === 'files' && <MultiFileImport key={filesRun} />}
      {/* Both stay mounted while the page is shown, so switching between them keeps their state. */}
      <div hidden={mode !== 'single'}>
        <SingleImport />
      </div>
      <div hidden={mode !== 'batch'}>
        <WordBatchImport />
      </div>
    </div>
  );
}
