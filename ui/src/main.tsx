import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

import './index.css';
import { exposeHostForBrowserTests, isBrowserTest } from './lib/host/testHook';
import { applyTheme, readThemePreference } from './lib/theme';
import { AppRoot } from './shell/AppRoot';

exposeHostForBrowserTests();
if (isBrowserTest()) {
  void import('./shell/documentTestEntries').then((entries) => entries.exposeDocumentsForBrowserTests());
}
// Before the first drawing, so the page never flashes in the other theme.
applyTheme(readThemePreference());

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
