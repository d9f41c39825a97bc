import { Check, ChevronDown, Search } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { createPortal } from 'react-dom';

import { foldAccents } from '../lib/classNames';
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

/** From this many entries on, the list opens with a search field: a long list is not read line by line. */
export const searchableFrom = 10;

const folded = (text: string) => foldAccents(text).toLowerCase();

/** The entries whose label holds the search text, case and accents aside. */
export function matchingOptions(options: readonly SelectOption[], search: string): SelectOption[] {
  const wanted = folded(search.trim());
  return wanted === '' ? [...options] : options.filter((option) => folded(option.label).includes(wanted));
}

export function SelectField({
  label,
  value,
  onChange,
  options,
  placeholder = 'Sélectionner...',
}: SelectFieldProps) {
  const [placement, setPlacement] = useState<ListPlacement | null>(null);
  const [search, setSearch] = useState('');
  const buttonRef = useRef<HTMLButtonElement>(null);
  const listRef = useRef<HTMLDivElement>(null);
  const open = placement !== null;
  const current = options.find((option) => option.value === value);
  const searchable = options.length >= searchableFrom;
  const shown = searchable ? matchingOptions(options, search) : options;
  const pick = (option: SelectOption) => {
    onChange(option.value);
    setPlacement(null);
  };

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
    setSearch('');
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
          <div
            ref={listRef}
            className="fixed z-[70] flex max-h-72 flex-col overflow-hidden rounded-lg border border-line bg-surface-1 shadow-lg"
            style={placement}
          >
            {searchable && (
              <div className="flex shrink-0 items-center gap-2 border-b border-line px-3 py-2">
                <Search size={14} aria-hidden="true" className="shrink-0 text-muted" />
                <input
                  autoFocus
                  value={search}
                  onChange={(event) => setSearch(event.target.value)}
                  onKeyDown={(event) => {
                    if (event.key === 'Enter' && shown.length > 0) pick(shown[0]);
                  }}
                  placeholder="Rechercher..."
                  aria-label="Rechercher dans la liste"
                  className="w-full bg-transparent text-sm text-primary outline-none placeholder:text-muted"
                />
              </div>
            )}
            <ul role="listbox" aria-label={label} className="min-h-0 overflow-y-auto py-1">
              {shown.map((option) => {
                const selected = option.value === value;
                return (
                  <li
                    key={String(option.value)}
                    role="option"
                    aria-selected={selected}
                    onClick={() => pick(option)}
                    className={`flex cursor-pointer items-center justify-between gap-3 whitespace-nowrap px-3 py-2 text-sm ${
                      selected ? 'bg-accent/10 font-semibold text-accent' : 'text-primary hover:bg-surface-2'
                    }`}
                  >
                    {option.label}
                    {selected && <Check size={14} aria-hidden="true" />}
                  </li>
                );
              })}
              {shown.length === 0 && <li className="px-3 py-2 text-sm text-muted">Aucun résultat</li>}
            </ul>
          </div>,
          document.body,
        )}
    </div>
  );
}
