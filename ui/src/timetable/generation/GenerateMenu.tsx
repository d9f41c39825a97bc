import { ChevronDown, Sparkles } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';

interface GenerateMenuProps {
  disabled: boolean;
  onGenerate: () => void;
  onExact: () => void;
  onDiagnostic: () => void;
}

const items = (props: GenerateMenuProps) => [
  { label: 'Générer', hint: "Génération rapide de tout l'emploi du temps", run: props.onGenerate },
  {
    label: 'Résolution exacte',
    hint: "Vise 100 %, ou prouve que c'est impossible (1 à 10 min)",
    run: props.onExact,
  },
  {
    label: 'Diagnostic',
    hint: 'Vérifie les données : surcharges, doublons, verrous contradictoires',
    run: props.onDiagnostic,
  },
];

/** "Générer" and its arrow menu of the other ways to generate; Escape or a press outside closes it. */
export function GenerateMenu(props: GenerateMenuProps) {
  const [open, setOpen] = useState(false);
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    if (!open) return;
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') setOpen(false);
    };
    const onPress = (event: MouseEvent) => {
      if (!box.current?.contains(event.target as Node)) setOpen(false);
    };
    window.addEventListener('keydown', onKey);
    window.addEventListener('mousedown', onPress);
    return () => {
      window.removeEventListener('keydown', onKey);
      window.removeEventListener('mousedown', onPress);
    };
  }, [open]);
  const part =
    'inline-flex items-center gap-2 bg-accent py-2 text-sm font-medium text-white enabled:hover:bg-accent-hover disabled:cursor-not-allowed disabled:opacity-50';
  return (
    <div ref={box} className="relative inline-flex">
      <button
        type="button"
        className={`${part} rounded-l-lg px-4`}
        disabled={props.disabled}
        onClick={props.onGenerate}
      >
        <Sparkles size={15} aria-hidden="true" /> Générer
      </button>
      <button
        type="button"
        className={`${part} rounded-r-lg border-l border-white/30 px-2`}
        title="Autres façons de générer"
        aria-label="Autres façons de générer"
        aria-expanded={open}
        disabled={props.disabled}
        onClick={() => setOpen((shown) => !shown)}
      >
        <ChevronDown size={15} aria-hidden="true" />
      </button>
      {open && (
        <div
          role="menu"
          className="absolute top-full right-0 z-30 mt-1 w-80 rounded-xl border border-line bg-surface-1 p-1 shadow-xl"
        >
          {items(props).map((item) => (
            <button
              key={item.label}
              type="button"
              role="menuitem"
              className="flex w-full flex-col items-start rounded-lg px-3 py-2 text-left hover:bg-surface-2"
              onClick={() => {
                setOpen(false);
                item.run();
              }}
            >
              <span className="text-sm font-medium text-primary">{item.label}</span>
              <span className="text-xs text-muted">{item.hint}</span>
            </button>
          ))}
        </div>
      )}
    </div>
  );
}
