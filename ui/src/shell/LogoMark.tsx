interface LogoMarkProps {
  className?: string;
}

/** The application's mark: a white V on the accent blue. */
export function LogoMark({ className }: LogoMarkProps) {
  return (
    <svg viewBox="0 0 64 64" className={className} aria-hidden="true">
      <rect width="64" height="64" rx="14" fill="#1C5CAB" />
      <path d="M16 17h8.5L32 39.5 39.5 17H48L36.2 48h-8.4z" fill="#fff" />
      <rect x="16" y="51" width="32" height="3" rx="1.5" fill="#fff" opacity=".55" />
    </svg>
  );
}
