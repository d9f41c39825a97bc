/** The 16 colours the interface gives classes, teachers and other entities by position. */
export const entityPalette: readonly string[] = [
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

/** The colour of option-course cells. */
export const optionCourseColor = '#6b7280';

function positionOf(id: string, ids: readonly string[]): number {
  return Math.max(0, ids.indexOf(id));
}

/** The colour of an id by its position in a list of ids (the first colour when it is not listed). */
export function paletteColor(id: string, ids: readonly string[]): string {
  return entityPalette[positionOf(id, ids) % 16];
}

/** The same over the eight darker colours only. */
export function darkPaletteColor(id: string, ids: readonly string[]): string {
  return entityPalette[8 + (positionOf(id, ids) % 8)];
}
