import { Info, TriangleAlert } from 'lucide-react';

interface NoticeListProps {
  items: readonly string[];
  kind: 'info' | 'warning';
}

/** A bordered box in the warning colours, one line per text. */
export function NoticeList({ items, kind }: NoticeListProps) {
  if (items.length === 0) return null;
  const Icon = kind === 'info' ? Info : TriangleAlert;
  return (
    <ul className="space-y-1 rounded-lg border border-warning bg-warning-bg px-3 py-2 text-sm text-primary">
      {items.map((text, index) => (
        <li key={index} className="flex items-start gap-2">
          <Icon size={14} className="mt-0.5 shrink-0 text-warning" aria-hidden="true" />
          <span>{text}</span>
        </li>
      ))}
    </ul>
  );
}
