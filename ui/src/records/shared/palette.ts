// Placeholder until the document kit's palette is on this branch: then the imports move there.
const colours = [
  '#2a78d6',
  '#1baf7a',
  '#eda100',
  '#008300',
  '#4a3aa7',
  '#e34948',
  '#e87ba4',
  '#eb6834',
  '#184f95',
  '#127a53',
  '#8a6300',
  '#003d00',
  '#2e2470',
  '#a02b2a',
  '#a14e6d',
  '#a14a1c',
];

export function paletteColor(id: string, ids: readonly string[]): string {
  return colours[Math.max(0, ids.indexOf(id)) % colours.length];
}

export function contrastTextColor(color: string | null | undefined): string {
  if (!color || !/^#?[0-9a-f]{6}$/i.test(color)) return '#111111';
  const hex = color.replace('#', '');
  const channel = (at: number) => parseInt(hex.slice(at, at + 2), 16);
  return (0.299 * channel(0) + 0.587 * channel(2) + 0.114 * channel(4)) / 255 > 0.6 ? '#111111' : '#ffffff';
}
