const sixHexDigits = /^#?[0-9a-f]{6}$/i;
const cssHexColor = /^#(?:[0-9a-f]{3}|[0-9a-f]{6})$/i;

/**
 * The text colour that reads on a fill: "#111111" on light fills and on anything that is not six
 * hexadecimal digits (with or without "#"), "#ffffff" on dark ones.
 */
export function contrastTextColor(color: string | null | undefined): string {
  if (!color || !sixHexDigits.test(color)) return '#111111';
  const hex = color.replace('#', '');
  const channel = (at: number) => parseInt(hex.slice(at, at + 2), 16);
  const luminance = (0.299 * channel(0) + 0.587 * channel(2) + 0.114 * channel(4)) / 255;
  return luminance > 0.6 ? '#111111' : '#ffffff';
}

/**
 * A colour that may be written into HTML as it is: "#" and 3 or 6 hexadecimal digits. Subject
 * colours come from files and could carry anything, quotes included.
 */
export function safeCssColor(color: string | null | undefined): string | null {
  return color && cssHexColor.test(color) ? color : null;
}
