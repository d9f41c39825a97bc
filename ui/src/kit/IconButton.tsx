import type { LucideIcon } from 'lucide-react';

export type IconButtonVariant = 'ghost' | 'solid' | 'danger';

interface IconButtonProps {
  icon: LucideIcon;
  onClick?: () => void;
  /** Tooltip and accessible name. */
  title: string;
  variant?: IconButtonVariant;
  size?: 'sm' | 'md' | 'lg';
  /** Pixels; each size has its own by default. */
  iconSize?: number;
  /** Classes of the icon alone, such as its own colour. */
  iconClassName?: string;
  disabled?: boolean;
}

const sizes = { sm: 'h-8 w-8', md: 'h-9 w-9', lg: 'h-11 w-11' };
const iconSizes = { sm: 16, md: 18, lg: 20 };

const variants: Record<IconButtonVariant, string> = {
  ghost: 'text-muted enabled:hover:bg-surface-2 enabled:hover:text-primary',
  solid: 'bg-accent text-white enabled:hover:bg-accent-hover',
  danger: 'text-muted enabled:hover:bg-critical/10 enabled:hover:text-critical',
};

export function IconButton({
  icon: Icon,
  onClick,
  title,
  variant = 'ghost',
  size = 'md',
  iconSize,
  iconClassName,
  disabled,
}: IconButtonProps) {
  return (
    <button
      type="button"
      onClick={onClick}
      title={title}
      aria-label={title}
      disabled={disabled}
      className={`inline-flex shrink-0 items-center justify-center rounded-full transition-colors duration-150 disabled:cursor-not-allowed disabled:opacity-50 ${sizes[size]} ${variants[variant]}`}
    >
      <Icon size={iconSize ?? iconSizes[size]} className={iconClassName} aria-hidden="true" />
    </button>
  );
}
