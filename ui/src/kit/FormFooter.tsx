import type { ReactNode } from 'react';

import { Button } from './Button';
import { FormProblems } from './FormProblems';

interface FormFooterProps {
  /** What keeps the form from being saved, as `useFormCheck` shows it. */
  problems: readonly string[];
  onCancel: () => void;
  onSave: () => void;
  saveLabel: string;
  saving?: boolean;
  /** Buttons between "Annuler" and the save button ("Ajouter et continuer"). */
  children?: ReactNode;
}

/** A form dialog's last row: what is missing, "Annuler", then the save button. */
export function FormFooter({
  problems,
  onCancel,
  onSave,
  saveLabel,
  saving = false,
  children,
}: FormFooterProps) {
  return (
    <>
      <FormProblems problems={problems} />
      <Button variant="secondary" onClick={onCancel}>
        Annuler
      </Button>
      {children}
      <Button disabled={saving} onClick={onSave}>
        {saveLabel}
      </Button>
    </>
  );
}
