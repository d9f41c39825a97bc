import appLogoPng from './app-logo.png?inline';

/**
 * The application's logo, a 240 × 240 PNG with transparency drawn from icons/vorne.svg
 * (scripts/make-app-logo.mjs), as a data URL: the head of every document and the help centre's
 * About panel show it.
 */
export const appLogo: string = appLogoPng;
