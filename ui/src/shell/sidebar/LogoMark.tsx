interface LogoMarkProps {
  size?: number;
  className?: string;
}

/** The application's mark, drawn in the current text colour. */
export function LogoMark({ size = 20, className }: LogoMarkProps) {
  return (
    <svg
      viewBox="0 0 100 100"
      width={size}
      height={size}
      className={className}
      fill="currentColor"
      aria-hidden="true"
    >
      <rect x="34" y="14" width="11" height="72" />
      <rect x="34" y="75" width="36" height="11" />
      <path d="M45 18 L76 10 Q60 24 45 32 Z" />
    </svg>
  );
}
