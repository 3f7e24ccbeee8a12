// The web page's size and speed in headless Chromium with software WebGL, by hand:
//
//   node bench/web_page_bench.mjs [LIBRARY ...]
//
// Prints the compressed size of the page's script and program, how long the board takes to
// show on a cold first visit, how long each library takes from the file input to its marks
// (Allrenjuopenings.lib from the samples, then the ones named, e.g. synthetic libraries
// written by `lib_bench --write-sample=PATH --nodes=N`), the page's memory after each, and
// the time the page's loop takes per frame while walking the last one with Right and Left.
import { gzipSync } from 'node:zlib';
import { existsSync, readFileSync } from 'node:fs';
import { basename, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, serve } from '../tests/web/browser.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const dist = process.env.MORVANE_WEB_DIST || join(root, 'dist', 'morvane-web');
const samples = process.env.MORVANE_SAMPLES || resolve(root, '..', 'shared', 'samples');
const libraries = [join(samples, 'Allrenjuopenings.lib'), ...process.argv.slice(2)].filter((f) => existsSync(f));

const compressed = ['index.html', 'page.js', 'morvane.js', 'morvane.wasm']
  .map((name) => [name, gzipSync(readFileSync(join(dist, name)), { level: 9 }).length]);
const total = compressed.reduce((sum, [, size]) => sum + size, 0);
console.log(`page, script and program, gzip -9: ${(total / 1048576).toFixed(2)} MiB (` +
  compressed.map(([name, size]) => `${name} ${(size / 1024).toFixed(0)} KiB`).join(', ') + ')');

const server = await serve(dist);
const browser = await launch();
const tab = await browser.open(1200, 800);
await tab.goto(server.url);
await tab.until('window.MorvanePage && MorvanePage.words', 'the first frame', 60);
console.log(`board shown, cold: ${(await tab.evaluate('performance.now()')).toFixed(0)} ms after the address was opened`);

// The loop's own time per call, for the calls that drew a frame.
await tab.evaluate(`(() => {
  window.__frames = [];
  const run = Browser.mainLoop.runIter;
  Browser.mainLoop.runIter = function (f) {
    const start = performance.now();
    run.call(this, f);
    window.__frames.push(performance.now() - start);
  };
  return true;
})()`);

for (const library of libraries) {
  const name = basename(library);
  const start = Date.now();
  await tab.setFile('#open-input', library);
  await tab.until(`MorvanePage.words.status.includes(${JSON.stringify(name)}) && MorvanePage.words.marks.length > 0`,
    name, 300);
  const took = Date.now() - start;
  const memory = await tab.evaluate('wasmMemory.buffer.byteLength');
  console.log(`${name}: open ${took} ms from the file input to its marks (${JSON.stringify((await tab.evaluate('MorvanePage.words')).status)}), ` +
    `page memory ${(memory / 1048576).toFixed(0)} MiB`);
}

await tab.evaluate('window.__frames = []; true');
for (let i = 0; i < 40; i++) {
  await tab.key(i % 10 < 5 ? 'ArrowRight' : 'ArrowLeft', { keyCode: i % 10 < 5 ? 39 : 37 });
  await new Promise((r) => setTimeout(r, 40));
}
const frames = (await tab.evaluate('window.__frames')).filter((ms) => ms > 0.5).sort((a, b) => a - b);
const at = (q) => frames[Math.min(frames.length - 1, Math.floor(q * frames.length))];
console.log(`walking: ${frames.length} frames drawn, the loop's time per frame median ${at(0.5).toFixed(2)} ms, ` +
  `95th percentile ${at(0.95).toFixed(2)} ms, longest ${frames[frames.length - 1].toFixed(2)} ms`);

await browser.close();
await server.close();
