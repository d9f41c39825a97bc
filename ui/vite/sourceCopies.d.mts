export function copyOfSource(source: string): { copy: string; file: string } | null;
