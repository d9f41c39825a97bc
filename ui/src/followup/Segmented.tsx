interface SegmentedOption<T extends string> {
  value: T;
  label: string;
  disabled?: boolean;
  title?: string;
}

interface SegmentedProps<T extends string> {
  label: string;
  value: T;
  options: SegmentedOption<T>[];
  onChange: (value: T) => void;
}

/** A choice among a few views, shown as joined buttons. */
export function Segmented<T extends string>({ label, value, options, onChange }: SegmentedProps<T>) {
  return (
    <div
      role="radiogroup"
      aria-label={label}
      className="inline-flex rounded-lg border border-line bg-surface-2 p-0.5"
    >
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          role="radio"
          aria-checked={option.value === value}
          disabled={option.disabled}
          title={option.title}
          onClick={() => onChange(option.value)}
          className={`rounded-md px-3 py-1 text-sm font-medium disabled:cursor-not-allowed disabled:opacity-50 ${
            option.value === value ? 'bg-accent text-white' : 'text-secondary enabled:hover:text-primary'
          }`}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
