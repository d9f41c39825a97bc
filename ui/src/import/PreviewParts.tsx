import { TriangleAlert } from 'lucide-react';
import type { ReactNode } from 'react';

import { Button } from '../kit/Button';
import { WarningBox } from './ImportParts';

/** What to do with the courses the chosen classes already have; null until the user answers. */
export type ReplaceChoice = 'replace' | 'keep' | null;

/** A preview's bordered table: `head` holds the header cells, `children` the rows. */
export function PreviewTable({
  head,
  fixed = false,
  children,
}: {
  head: ReactNode;
  /** Columns keep the widths their header cells give, whatever the rows hold. */
  fixed?: boolean;
  children: ReactNode;
}) {
  return (
    <div className="overflow-x-auto rounded-lg border border-line">
      <table className={fixed ? 'w-full table-fixed text-sm' : 'w-full text-sm'}>
        <thead className="bg-surface-2 text-left text-secondary">
          <tr>{head}</tr>
        </thead>
        <tbody>{children}</tbody>
      </table>
    </div>
  );
}

/**
 * The project's class a read class or table goes to. A class chosen twice is marked "⚠";
 * `none` is the first choice (create the class, or leave the table out).
 */
export function ClassSelect({
  label,
  value,
  onChange,
  none,
  classes,
  doubled,
}: {
  label: string;
  value: string;
  onChange: (value: string) => void;
  none: { value: string; text: string };
  classes: readonly { id: string; name: string }[];
  doubled: ReadonlySet<string>;
}) {
  return (
    <select
      aria-label={label}
      value={value}
      onChange={(event) => onChange(event.target.value)}
      className="w-full rounded-lg border border-line bg-surface-2 px-2 py-1.5 text-sm text-primary outline-none focus:border-accent"
    >
      <option value={none.value}>{none.text}</option>
      {classes.map((set) => (
        <option key={set.id} value={set.id}>
          {doubled.has(set.id) ? `⚠ ${set.name}` : set.name}
        </option>
      ))}
    </select>
  );
}

/** The question asked when the classes already have courses: replace them, or keep them. */
export function ReplaceQuestion({
  title,
  name,
  replace,
  onReplace,
  replaceText,
  keepText,
}: {
  title: string;
  /** The radio group's name, one per page. */
  name: string;
  replace: ReplaceChoice;
  onReplace: (choice: ReplaceChoice) => void;
  replaceText: ReactNode;
  keepText: ReactNode;
}) {
  const choice = (value: 'replace' | 'keep', text: ReactNode) => (
    <label className="flex cursor-pointer items-start gap-2">
      <input
        type="radio"
        name={name}
        checked={replace === value}
        onChange={() => onReplace(value)}
        className="mt-1"
      />
      <span>{text}</span>
    </label>
  );
  return (
    <WarningBox icon={<TriangleAlert size={16} aria-hidden="true" />} title={title}>
      <div className="mt-2 space-y-2">
        {choice('replace', replaceText)}
        {choice('keep', keepText)}
      </div>
    </WarningBox>
  );
}

/** "Retour" and the import button, which reads "Import en cours..." while the import runs. */
export function ImportButtons({
  onBack,
  onImport,
  disabled,
  importing,
  label,
}: {
  onBack: () => void;
  onImport: () => void;
  disabled: boolean;
  importing: boolean;
  label: string;
}) {
  return (
    <div className="flex justify-end gap-2">
      <Button variant="secondary" onClick={onBack}>
        Retour
      </Button>
      <Button onClick={onImport} disabled={disabled}>
        {importing ? 'Import en cours...' : label}
      </Button>
    </div>
  );
}
