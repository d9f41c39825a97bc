import type { ReactNode } from 'react';

export type ButtonVariant = 'primary' | 'secondary' | 'ghost' | 'danger';

interface ButtonProps {
  children: ReactNode;
  onClick?: () => void;
  variant?: ButtonVariant;
  size?: 'sm' | 'md';
  type?: 'button' | 'submit' | 'reset';
  disabled?: boolean;
  title?: string;
}

const variants: Record<ButtonVariant, string> = {
  primary: 'bg-accent text-white enabled:hover:bg-accent-hover',
  secondary: 'border border-line bg-surface-2 text-primary enabled:hover:border-accent',
  ghost: 'text-secondary enabled:hover:bg-surface-2',
  danger: 'bg-critical text-white enabled:hover:opacity-90',
};

export function Button({
  children,
  onClick,
  variant = 'primary',
  size = 'md',
  type = 'button',
  disabled,
  title,
}: ButtonProps) {
  const padding = size === 'sm' ? 'px-3 py-1.5' : 'px-4 py-2';
  return (
    <button
      type={type}
      onClick={onClick}
      disabled={disabled}
      title={title}
      className={`inline-flex items-center gap-2 rounded-lg text-sm font-medium transition-colors duration-150 disabled:cursor-not-allowed disabled:opacity-50 ${padding} ${variants[variant]}`}
    >
      {children}
    </button>
  );
}
