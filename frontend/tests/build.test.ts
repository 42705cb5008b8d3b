// @vitest-environment node
import { mkdtemp, readdir, readFile, rm } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { fileURLToPath } from 'node:url';
import { build } from 'vite';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { pageFile, scriptFile, styleFile } from '../build/embedded-files';

const frontendRoot = fileURLToPath(new URL('..', import.meta.url));

async function filesBelow(folder: string): Promise<string[]> {
  const entries = await readdir(folder, { recursive: true, withFileTypes: true });
  return entries
    .filter((entry) => entry.isFile())
    .map((entry) => relative(folder, join(entry.parentPath, entry.name)))
    .sort();
}

let outDir: string;
let page: string;
let style: string;

beforeAll(async () => {
  outDir = await mkdtemp(join(tmpdir(), 'korvane-dist-'));
  await build({
    root: frontendRoot,
    configFile: join(frontendRoot, 'vite.config.ts'),
    logLevel: 'silent',
    build: { outDir },
  });
  page = await readFile(join(outDir, pageFile), 'utf8');
  style = await readFile(join(outDir, styleFile), 'utf8');
}, 120_000);

afterAll(async () => {
  await rm(outDir, { recursive: true, force: true });
});

describe('front-end build', () => {
  it('writes the page, the entry script, the stylesheet, and beside them only script chunks and fonts', async () => {
    const files = await filesBelow(outDir);
    expect(files).toEqual(expect.arrayContaining([pageFile, scriptFile, styleFile]));
    const added = files.filter((file) => ![pageFile, scriptFile, styleFile].includes(file));
    expect(added.filter((file) => !/^assets\/[\w.-]+\.(js|woff2)$/.test(file))).toEqual([]);
  });

  it.each(['DiscoverView', 'ExplorerView', 'ScannerView', 'DashboardView', 'LoggerView', 'TemplatesView'])(
    'puts %s in a chunk of its own, outside the entry script',
    async (view) => {
      const chunks = (await filesBelow(outDir)).filter((file) => file.startsWith(`assets/${view}-`));
      expect(chunks).toHaveLength(1);
      expect(chunks[0]).toMatch(/\.js$/);
    },
  );

  it('brings the chart library with the Logger only', async () => {
    const scripts = (await filesBelow(outDir)).filter((file) => file.endsWith('.js'));
    const withCharts = [];
    for (const script of scripts) {
      if ((await readFile(join(outDir, script), 'utf8')).includes('recharts-wrapper')) withCharts.push(script);
    }
    expect(withCharts).toEqual([expect.stringMatching(/^assets\/LoggerView-/)]);
  });

  it('gives the page its language, character set, viewport, title, body and root element', () => {
    expect(page).toMatch(/<html lang="nl">/);
    expect(page).toMatch(/<meta charset="UTF-8"/);
    expect(page).toMatch(/<meta name="viewport" content="width=device-width, initial-scale=1.0"/);
    expect(page).toMatch(/<title>Korvane Diagnostics<\/title>/);
    expect(page).toMatch(/<body class="bg-neutral-800 text-neutral-50 font-sans">/);
    expect(page).toMatch(/<div id="root"><\/div>/);
  });

  it('loads the script as a module and the stylesheet by their embedded paths, and nothing else', () => {
    expect(page).toMatch(new RegExp(`<script type="module"[^>]* src="/${scriptFile}"`));
    expect(page).toMatch(new RegExp(`<link rel="stylesheet"[^>]* href="/${styleFile}"`));
    expect(page).not.toMatch(/https?:|\/\/[a-z]/i);
  });

  it('asks for the Latin font files of the first frame as it is read, and for no other', async () => {
    const preloaded = [...page.matchAll(/<link rel="preload" href="\/([^"]+)" as="font" type="font\/woff2" crossorigin>/g)]
      .map((match) => match[1])
      .sort();
    const latin = (await filesBelow(outDir)).filter((file) =>
      /^assets\/(inter-latin-(400|500|600)|dm-mono-latin-400)-normal-[\w-]+\.woff2$/.test(file),
    );
    expect(latin).toHaveLength(4);
    expect(preloaded).toEqual(latin.sort());
    expect(page.match(/rel="preload"/g)).toHaveLength(4);
  });

  it.each([
    ['Inter', 400],
    ['Inter', 500],
    ['Inter', 600],
    ['DM Mono', 400],
    ['DM Mono', 500],
  ])('carries %s %i for Latin and Latin Extended as font files of the build', async (family, weight) => {
    const faces = [...style.matchAll(/@font-face\{([^}]*)\}/g)]
      .map((match) => match[1])
      .filter((face) => face.includes(`font-family:${family};`) && face.includes(`font-weight:${weight};`));
    expect(faces).toHaveLength(2);
    for (const face of faces) {
      const file = face.match(/src:url\(\/(assets\/[\w.-]+\.woff2)\) format\("woff2"\)/)?.[1];
      expect(file).toBeDefined();
      expect((await readFile(join(outDir, file!))).subarray(0, 4).toString('latin1')).toBe('wOF2');
    }
    const ranges = faces.map((face) => face.match(/unicode-range:([^;]*)/)?.[1]);
    expect(ranges.some((range) => range?.startsWith('U+0000-00FF'))).toBe(true);
    expect(ranges.some((range) => range?.startsWith('U+0100-02BA'))).toBe(true);
  });

  it('carries no other font face and refers to no file but the fonts of the build, nor to any address', async () => {
    expect(style.match(/@font-face/g)).toHaveLength(10);
    const urls = [...style.matchAll(/url\(\s*["']?([^"')]*)/g)].map((match) => match[1]);
    const fonts = (await filesBelow(outDir)).filter((file) => file.endsWith('.woff2'));
    expect(fonts).toHaveLength(10);
    expect(urls.filter((url) => !url.startsWith('data:')).sort()).toEqual(fonts.map((font) => `/${font}`).sort());
    expect(style).not.toMatch(/@import/);
  });
});
