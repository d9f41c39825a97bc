import { Check, ChevronDown } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';

import { listPlacement, type ListPlacement } from './listPlacement';

export interface SelectOption {
  value: string | number;
  label: string;
}

interface SelectFieldProps {
  label?: string;
  value: string | number | null;
  onChange: (value: string | number) => void;
  options: SelectOption[];
  placeholder?: string;
}

export function SelectField({
  label,
  value,
  onChange,
  options,
  placeholder = 'Sélectionner...',
}: SelectFieldProps) {
  const [placement, setPlacement] = useState<ListPlacement | null>(null);
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLUListElement>(null);
  const open = placement !== null;
  const current = options.find((option) => option.value === value);

  useEffect(() => {
    if (!open) return;
    const close = () => setPlacement(null);
    const inside = (target: EventTarget | null) =>
      target instanceof Node && (buttonRef.current?.contains(target) || listRef.current?.contains(target));
    const onPress = (event: MouseEvent) => inside(event.target) || close();
    const onScroll = (event: Event) => listRef.current?.contains(event.target as Node) || close();
    const onKey = (event: KeyboardEvent) => event.key === 'Escape' && close();
    document.addEventListener('mousedown', onPress);
    window.addEventListener('scroll', onScroll, true);
    window.addEventListener('keydown', onKey);
    return () => {
      document.removeEventListener('mousedown', onPress);
      window.removeEventListener('scroll', onScroll, true);
      window.removeEventListener('keydown', onKey);
    };
  }, [open]);

  const toggle = () => {
    const button = buttonRef.current;
    if (open || !button) setPlacement(null);
    else setPlacement(listPlacement(button.getBoundingClientRect(), window.innerHeight));
  };

  return (
    <div className="block">
      {label !== undefined && (
        <span className="mb-1.5 block text-sm font-medium text-secondary">{label}</span>
      )}
      <button
        ref={buttonRef}
        type="button"
        onClick={toggle}
        aria-haspopup="listbox"
        aria-expanded={open}
        aria-label={label}
        className="flex w-full items-center justify-between gap-2 rounded-lg border border-line bg-surface-2 px-3 py-2 text-left text-sm text-primary outline-none focus:border-accent focus:ring-2 focus:ring-accent/20"
      >
        <span className={`truncate ${current ? '' : 'text-muted'}`}>
          {current ? current.label : placeholder}
        </span>
        <ChevronDown
          size={16}
          aria-hidden="true"
          className={`shrink-0 transition-transform ${open ? 'rotate-180' : ''}`}
        />
      </button>
      {placement &&
        createPortal(
          <ul
            ref={listRef}
            role="listbox"
            className="fixed z-[70] max-h-64 overflow-y-auto rounded-lg border border-line bg-surface-1 py-1 shadow-lg"
            style={placement}
          >
            {options.map((option) => {
              const selected = option.value === value;
              return (
                <li
                  key={String(option.value)}
                  role="option"
                  aria-selected={selected}
                  onClick={() => {
                    onChange(option.value);
                    setPlacement(null);
                  }}
                  className={`flex cursor-pointer items-center justify-between gap-3 whitespace-nowrap px-3 py-2 text-sm ${
                    selected ? 'bg-accent/10 font-semibold text-accent' : 'text-primary hover:bg-surface-2'
                  }`}
                >
                  {option.label}
                  {selected && <Check size={14} aria-hidden="true" />}
                </li>
              );
            })}
          </ul>,
          document.body,
        )}
    </div>
  );
}
