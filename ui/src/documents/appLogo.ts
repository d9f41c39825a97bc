import appLogoPng from './app-logo.png?inline';
import pdfLogoPng from './pdf-logo.png?inline';

/**
 * The application's logo, a 240 × 240 PNG with transparency drawn from icons/vorne.svg
 * (scripts/make-app-logo.mjs), as a data URL: the head of the Word and print documents and the
 * help centre's About panel show it.
 */
export const appLogo: string = appLogoPng;

/**
 * The same logo on white, without an alpha channel, for the PDF documents' white pages: pdfmake
 * embeds such a PNG as it is, where a transparent one is decoded and compressed again in every
 * document built, each fitting try included (about a fifth of a second each in the window).
 */
export const pdfLogo: string = pdfLogoPng;
