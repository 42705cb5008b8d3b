import type { Plugin } from 'vite';

// The page, its entry script and its stylesheet keep these names; the views' chunks and the font files that
// the build adds beside them are named by the build and embedded as they come.
export const pageFile = 'index.html';
export const scriptFile = 'assets/index-CiqYK5XC.js';
export const styleFile = 'assets/index-DvwnPln9.css';

// What may stand beside the three: script chunks and fonts below assets/.
const addedFile = /^assets\/[\w.-]+\.(js|woff2)$/;

function referencesIn(html: string): string[] {
  return [...html.matchAll(/\b(?:src|href)\s*=\s*["']?([^"'\s>]+)/g)].map((match) => match[1]);
}

function nonDataUrlsIn(css: string): string[] {
  return [...css.matchAll(/url\(\s*["']?([^"')]*)/g)]
    .map((match) => match[1])
    .filter((url) => !url.startsWith('data:'));
}

// Fails the build when the output holds a file that the program would not serve, or would make the page
// fetch anything but the build's own files.
export function embeddedFilesOnly(): Plugin {
  return {
    name: 'korvane-embedded-files-only',
    apply: 'build',
    generateBundle: {
      order: 'post',
      handler(_options, bundle) {
        const names = Object.keys(bundle);
        const fixed = [pageFile, scriptFile, styleFile];
        const missing = fixed.filter((name) => !names.includes(name));
        if (missing.length > 0) this.error(`build must produce ${missing.join(', ')}`);
        const stray = names.filter((name) => !fixed.includes(name) && !addedFile.test(name));
        if (stray.length > 0) this.error(`build produced files the program does not serve: ${stray.join(', ')}`);
        const page = bundle[pageFile];
        const style = bundle[styleFile];
        if (page.type !== 'asset' || style.type !== 'asset') {
          this.error('page and stylesheet must be assets');
        }
        const isBuildFont = (ref: string) => ref.endsWith('.woff2') && names.includes(ref.slice(1));
        const strayReferences = referencesIn(String(page.source)).filter(
          (ref) => ref !== `/${scriptFile}` && ref !== `/${styleFile}` && !isBuildFont(ref),
        );
        if (strayReferences.length > 0) {
          this.error(`${pageFile} refers to ${strayReferences.join(', ')}`);
        }
        const strayUrls = nonDataUrlsIn(String(style.source)).filter(
          (url) => !(url.startsWith('/') && names.includes(url.slice(1))),
        );
        if (strayUrls.length > 0) {
          this.error(`stylesheet refers to ${strayUrls.join(', ')}`);
        }
      },
    },
  };
}
