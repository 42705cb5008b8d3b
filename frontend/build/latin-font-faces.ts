import type { AtRule, Declaration, Plugin } from 'postcss';

// The font packages label each face with a comment such as "inter-latin-ext-500-normal".
const keptFace = /-(latin|latin-ext)-\d+-normal$/;

function labelOf(face: AtRule): string {
  const previous = face.prev();
  return previous?.type === 'comment' ? previous.text.trim() : '';
}

// The font packages declare every subset, each as woff2 with a woff fallback. The page needs only
// Latin and Latin Extended, and WebKit reads woff2, so the rest would only swell the program.
export function latinFontFacesOnly(): Plugin {
  return {
    postcssPlugin: 'korvane-latin-font-faces-only',
    // Once, before the build resolves the faces' URLs, so that the dropped fonts are never emitted as files.
    Once(root) {
      root.walkAtRules('font-face', (face) => {
        const src = face.nodes?.find((node): node is Declaration => node.type === 'decl' && node.prop === 'src');
        const woff2 = src?.value
          .split(/,\s*(?=url\()/)
          .find((source) => /format\(\s*["']woff2["']\s*\)/.test(source));
        if (!src || !woff2 || !keptFace.test(labelOf(face))) {
          face.remove();
          return;
        }
        src.value = woff2;
      });
    },
  };
}
