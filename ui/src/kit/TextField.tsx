interface TextFieldProps {
  label?: string;
  value: string;
  /** The text as typed, also for numbers. */
  onChange: (text: string) => void;
  placeholder?: string;
  type?: string;
  min?: number;
  step?: number | string;
  disabled?: boolean;
  /** The accessible name of a field shown without a label. */
  ariaLabel?: string;
}

export function TextField({
  label,
  value,
  onChange,
  placeholder,
  type = 'text',
  min,
  step,
  disabled,
  ariaLabel,
}: TextFieldProps) {
  return (
    <label className="block">
      {label !== undefined && (
        <span className="mb-1.5 block text-sm font-medium text-secondary">{label}</span>
      )}
      <input
        type={type}
        value={value}
        onChange={(event) => onChange(event.target.value)}
        placeholder={placeholder}
        min={min}
        step={step}
        disabled={disabled}
        aria-label={ariaLabel}
        className="w-full rounded-lg border border-line bg-surface-2 px-3 py-2 text-sm text-primary outline-none placeholder:text-muted focus:border-accent focus:ring-2 focus:ring-accent/20 disabled:cursor-not-allowed disabled:opacity-60"
      />
    </label>
  );
}
