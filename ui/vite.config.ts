/// <reference types="vitest/config" />
import tailwindcss from '@tailwindcss/vite';
import { defineConfig } from 'vite';

import { bundledPackages } from './vite/bundledPackages';

const notices = bundledPackages(import.meta.dirname);

// The built files are compressed into the executable and served from vorne://app/ (window) or
// from the loopback server, so every address in them stays relative to the app's own origin.
export default defineConfig({
  plugins: [tailwindcss(), notices.page],
  worker: { plugins: () => [notices.worker] },
  esbuild: { jsx: 'automatic' },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: 'es2022',
    sourcemap: false,
    chunkSizeWarningLimit: 4096,
    rollupOptions: {
      // Libraries marked "use client" for server rendering: the directive means nothing here.
      onwarn(warning, warn) {
        if (warning.code !== 'MODULE_LEVEL_DIRECTIVE') warn(warning);
      },
    },
  },
  server: { port: 1420, strictPort: true },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}', 'vite/**/*.test.ts'],
    setupFiles: ['src/testSetup.ts'],
    // The suite runs beside the build's other tests; on a busy machine a page test can take
    // several seconds without being wrong.
    testTimeout: 30000,
  },
});
