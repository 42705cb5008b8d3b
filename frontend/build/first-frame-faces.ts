import type { HtmlTagDescriptor, Plugin } from 'vite';
import { firstFrameFaces } from '../src/firstFrameFaces';

// The page asks for the first frame's font files as it is read, beside its script, rather than once the
// script has run and asks for the faces.
export function preloadFirstFrameFaces(): Plugin {
  return {
    name: 'korvane-preload-first-frame-faces',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, context): HtmlTagDescriptor[] {
        const names = Object.keys(context.bundle ?? {});
        return firstFrameFaces.map(({ file }) => {
          const name = names.find((candidate) => candidate.startsWith(`assets/${file}-`) && candidate.endsWith('.woff2'));
          if (name === undefined) throw new Error(`the build has no font file ${file}`);
          return {
            tag: 'link',
            attrs: { rel: 'preload', href: `/${name}`, as: 'font', type: 'font/woff2', crossorigin: true },
            injectTo: 'head',
          };
        });
      },
    },
  };
}
