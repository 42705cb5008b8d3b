import { fileURLToPath } from 'node:url';
import react from '@vitejs/plugin-react';
import autoprefixer from 'autoprefixer';
import tailwindcss from 'tailwindcss';
import { defineConfig } from 'vitest/config';
import { embeddedFilesOnly, scriptFile, styleFile } from './build/embedded-files';
import { preloadFirstFrameFaces } from './build/first-frame-faces';
import { latinFontFacesOnly } from './build/latin-font-faces';
import tailwindConfig from './tailwind.config';

export default defineConfig({
  root: fileURLToPath(new URL('.', import.meta.url)),
  plugins: [react(), preloadFirstFrameFaces(), embeddedFilesOnly()],
  css: {
    postcss: { plugins: [latinFontFacesOnly(), tailwindcss(tailwindConfig), autoprefixer()] },
  },
  build: {
    outDir: fileURLToPath(new URL('../dist', import.meta.url)),
    emptyOutDir: true,
    // Fonts stay files of their own: inlined, every start would parse them with the stylesheet.
    assetsInlineLimit: 0,
    // One stylesheet for the page, whichever chunk brings a rule.
    cssCodeSplit: false,
    modulePreload: { polyfill: false },
    rollupOptions: {
      output: {
        entryFileNames: scriptFile,
        assetFileNames: (asset) =>
          asset.names.some((name) => name.endsWith('.css')) ? styleFile : 'assets/[name]-[hash][extname]',
      },
    },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}', 'tests/**/*.test.ts'],
    setupFiles: ['./src/test/setup.ts'],
    // Whole views render in these tests; a loaded two-core machine needs more than the default 5 s for some.
    testTimeout: 20000,
  },
});
