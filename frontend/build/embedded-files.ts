import type { Plugin } from 'vite';

// The window's program embeds exactly these files under these names.
export const pageFile = 'index.html';
export const scriptFile = 'assets/index-CiqYK5XC.js';
export const styleFile = 'assets/index-DvwnPln9.css';

const embeddedFiles = [pageFile, scriptFile, styleFile];

function referencesIn(html: string): string[] {
  return [...html.matchAll(/\b(?:src|href)\s*=\s*["']?([^"'\s>]+)/g)].map((match) => match[1]);
}

function nonDataUrlsIn(css: string): string[] {
  return [...css.matchAll(/url\(\s*["']?([^"')]*)/g)]
    .map((match) => match[1])
    .filter((url) => !url.startsWith('data:'));
}

// Fails the build when the output would not fit the embedded file table or
// would make the page fetch anything besides its own two files.
export function embeddedFilesOnly(): Plugin {
  return {
    name: 'korvane-embedded-files-only',
    apply: 'build',
    generateBundle: {
      order: 'post',
      handler(_options, bundle) {
        const names = Object.keys(bundle).sort();
        if (names.join() !== [...embeddedFiles].sort().join()) {
          this.error(`build must produce exactly ${embeddedFiles.join(', ')}; got ${names.join(', ')}`);
        }
        const page = bundle[pageFile];
        const style = bundle[styleFile];
        if (page.type !== 'asset' || style.type !== 'asset') {
          this.error('page and stylesheet must be assets');
        }
        const strayReferences = referencesIn(String(page.source)).filter(
          (ref) => ref !== `/${scriptFile}` && ref !== `/${styleFile}`,
        );
        if (strayReferences.length > 0) {
          this.error(`${pageFile} refers to ${strayReferences.join(', ')}`);
        }
        const strayUrls = nonDataUrlsIn(String(style.source));
        if (strayUrls.length > 0) {
          this.error(`stylesheet refers to ${strayUrls.join(', ')}`);
        }
      },
    },
  };
}
