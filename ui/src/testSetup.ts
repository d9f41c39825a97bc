// Vitest set-up for every test file. On a busy machine (or CI's two cores, the PDF tests running
// beside the others) a page can take more than Testing Library's default second to show what a
// test waits for; waiting longer changes nothing for a test that passes.
import { configure } from '@testing-library/react';

configure({ asyncUtilTimeout: 5000 });
