import type { LucideIcon } from 'lucide-react';

interface IconChipProps {
  icon: LucideIcon;
  /** #rrggbb; the theme's accent when left out. */
  accent?: string;
  /** Side of the square, in pixels. */
  size: number;
  iconSize: number;
  rounded?: string;
}

/** An icon in a colour, on that colour at about 10 %. */
export function IconChip({ icon: Icon, accent, size, iconSize, rounded = 'rounded-lg' }: IconChipProps) {
  const colours = accent
    ? { color: accent, backgroundColor: `${accent}1a` }
    : { color: 'var(--accent)', backgroundColor: 'color-mix(in srgb, var(--accent) 10%, transparent)' };
  return (
    <span
      className={`inline-flex shrink-0 items-center justify-center ${rounded}`}
      style={{ width: size, height: size, ...colours }}
    >
      <Icon size={iconSize} aria-hidden="true" />
    </span>
  );
}
