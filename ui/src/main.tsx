import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';

import './index.css';
import { exposeHostForBrowserTests } from './lib/testHook';
import { AppRoot } from './shell/AppRoot';

exposeHostForBrowserTests();

createRoot(document.getElementById('root')!).render(
  <StrictMode>
    <AppRoot />
  </StrictMode>,
);
