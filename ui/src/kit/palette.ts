/** The colours given to records by their place in a list (teachers, classes). */
export const palette = [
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
] as const;

/** The colour of an id by its position in the list (an id not in it takes the first colour). */
export function paletteColour(ids: readonly string[], id: string): string {
  return palette[Math.max(ids.indexOf(id), 0) % palette.length];
}

/** Dark text on light fills, white on dark ones; dark text on a fill that is not "#rrggbb". */
export function readableTextColour(fill: string): string {
  const match = /^#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})$/i.exec(fill);
  if (!match) return '#111111';
  const [red, green, blue] = match.slice(1).map((pair) => parseInt(pair, 16));
  return (0.299 * red + 0.587 * green + 0.114 * blue) / 255 > 0.6 ? '#111111' : '#ffffff';
}
