import type { ActivityForm } from './activityForm';

/** "Un cours à deux enseignants", "Un cours à 3 enseignants". */
export function togetherLabel(teachers: number): string {
  return `Un cours à ${teachers === 2 ? 'deux' : teachers} enseignants`;
}

interface TeachingChoiceProps {
  form: ActivityForm;
  onChange: (form: ActivityForm) => void;
}

/**
 * Several teachers ticked while creating: either they teach one course together (co-teaching),
 * or each teaches a parallel course of an option group (an LV2). The user says which.
 */
export function TeachingChoice({ form, onChange }: TeachingChoiceProps) {
  const choices = [
    {
      together: true,
      title: togetherLabel(form.teacherIds.length),
      help: 'Co-enseignement : une seule activité, les enseignants ensemble devant la ou les classes.',
    },
    {
      together: false,
      title: 'Un cours par enseignant',
      help: 'Options en parallèle (ex: LV2) : une activité par enseignant, toutes au même créneau.',
    },
  ];
  return (
    <fieldset className="rounded-lg border border-line p-3">
      <legend className="px-1 text-sm font-medium text-secondary">Plusieurs enseignants cochés</legend>
      <div className="grid grid-cols-1 gap-2 sm:grid-cols-2">
        {choices.map((choice) => (
          <label
            key={choice.title}
            className={`flex cursor-pointer gap-2 rounded-lg border px-3 py-2 text-sm ${form.coTeaching === choice.together ? 'border-accent bg-accent/10' : 'border-line hover:border-accent'}`}
          >
            <input
              type="radio"
              name="teaching"
              className="mt-0.5 accent-[var(--accent)]"
              checked={form.coTeaching === choice.together}
              onChange={() => onChange({ ...form, coTeaching: choice.together })}
            />
            <span>
              <span className="block font-medium text-primary">{choice.title}</span>
              <span className="block text-xs text-muted">{choice.help}</span>
            </span>
          </label>
        ))}
      </div>
    </fieldset>
  );
}
