// The web page end to end, in Debian's chromium headless with software WebGL, served from
// dist/morvane-web on 127.0.0.1 as any static host would serve it. The page's words for
// assistive technology (the live region page.js keeps) say what the canvas shows.
//
//   node --test tests/web/
// MORVANE_WEB_DIST names another build; MORVANE_CLI the morvane-cli that reads the
// downloaded file (build/release's by default); MORVANE_SAMPLES the sample files.

import { test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readdirSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

import { launch, serve } from './browser.mjs';
import { decodePng, distinctColours, findColour } from './png.mjs';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '..', '..');
const dist = process.env.MORVANE_WEB_DIST || join(root, 'dist', 'morvane-web');
const samples = process.env.MORVANE_SAMPLES || resolve(root, '..', 'shared', 'samples');
const cli = process.env.MORVANE_CLI || join(root, 'build', 'release', 'morvane-cli');
const BOARD = [250, 230, 166];  // the settings' default board colour

const noSamples = existsSync(join(samples, 'Allrenjuopenings.lib')) ? false : `sample files not found in ${samples}`;
const noEngine = existsSync(join(dist, 'engine', 'rapfi.wasm')) ? false : 'the page was built without an engine';

async function pageWith(browser, server, { width = 1200, height = 800, downloads, locale } = {}) {
  const tab = await browser.open(width, height, downloads);
  if (locale) {
    const { userAgent } = await tab.send('Browser.getVersion');
    await tab.send('Emulation.setUserAgentOverride', { userAgent, acceptLanguage: locale });
  }
  await tab.goto(server.url);
  await tab.until('window.MorvanePage && MorvanePage.words', 'the page to draw its first frame');
  return tab;
}

const words = (tab) => tab.evaluate('MorvanePage.words');
const movesOf = (line) => line.match(/[a-o](1[0-5]|[1-9])/g) || [];

async function openSample(tab, name) {
  await tab.setFile('#open-input', join(samples, name));
  await tab.until(`MorvanePage.words.status.includes(${JSON.stringify(name)})`, `${name} to open`);
}

// Right goes a move forward, Left one back; returns the line once every press has told.
async function walk(tab, key, keyCode, times = 1) {
  const before = movesOf((await words(tab)).line).length;
  const expected = before + (key === 'ArrowRight' ? times : -times);
  for (let i = 0; i < times; i++) await tab.key(key, { keyCode });
  await tab.until(`(MorvanePage.words.line.match(/[a-o](1[0-5]|[1-9])/g) || []).length === ${expected}`, `${key} to walk`);
  return (await words(tab)).line;
}

// The board square as the screenshot shows it, and the centre of a point on it in CSS
// pixels: the grid's lines lie a sixteenth of the square apart, the first one a sixteenth in.
async function boardOnScreen(tab, pixelRatio = 1) {
  const shot = decodePng(await tab.screenshot());
  const board = findColour(shot, BOARD);
  const cell = (board.right - board.left + 1) / 16;
  return {
    shot, board,
    point: (x, y) => [(board.left + cell * (1 + x)) / pixelRatio, (board.top + cell * (1 + y)) / pixelRatio],
  };
}

test('the page draws the board', async () => {
  const server = await serve(dist);
  const browser = await launch();
  try {
    const tab = await pageWith(browser, server);
    const { shot, board } = await boardOnScreen(tab);
    assert.ok(distinctColours(shot) > 10, 'the screenshot is not blank');
    assert.ok(board.count > 0.2 * shot.width * shot.height, `the board's colour covers the board (${board.count} pixels)`);
    assert.ok(Math.abs((board.right - board.left) - (board.bottom - board.top)) <= 2, 'the board is square');
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a library opens from the file input, walks, takes a move, saves, and its edits outlive the tab',
  { skip: noSamples }, async () => {
    const server = await serve(dist);
    const browser = await launch();
    const downloads = mkdtempSync(join(tmpdir(), 'morvane-web-downloads-'));
    try {
      const tab = await pageWith(browser, server, { downloads });
      await openSample(tab, 'Allrenjuopenings.lib');
      let shown = await words(tab);
      assert.deepEqual(shown.marks.map((m) => m.point), ['H8'], 'the first marks: the centre');
      assert.ok(shown.marks[0].count > 30000);

      assert.equal(await walk(tab, 'ArrowRight', 39), 'h8');
      const third = await walk(tab, 'ArrowRight', 39, 2);
      assert.equal(movesOf(third).length, 3);
      shown = await words(tab);
      assert.match(shown.rules, /Opening: \w+/, 'the opening is named under the board');
      assert.equal(await walk(tab, 'ArrowLeft', 37), movesOf(third).slice(0, 2).join(' '));
      assert.equal(await walk(tab, 'ArrowLeft', 37), 'h8');

      // A1 is far from every continuation of the centre: a click there adds a move.
      const { point } = await boardOnScreen(tab);
      await tab.click(...point(0, 14));
      await tab.until('MorvanePage.words.line === "h8 a1"', 'the click to add a move');
      await tab.key('s', { ctrl: true, code: 'KeyS', keyCode: 83 });
      const end = Date.now() + 20000;
      while (tab.downloads.length === 0 && Date.now() < end) await new Promise((r) => setTimeout(r, 50));
      assert.equal(tab.downloads.length, 1, 'Ctrl+S downloads the library: ' + JSON.stringify(await words(tab)) + tab.console.join('\n'));
      const saved = join(downloads, tab.downloads[0].guid);
      const dump = execFileSync(cli, ['dump', saved], { encoding: 'utf8', maxBuffer: 1 << 28 }).split('\n');
      // A node of move 2 at A1 (x 0, y 14: 0x0e00), under the centre's node. A dump's line:
      // index, parent, first child, next sibling, same position, key, move, move number, texts.
      const fields = (line) => line.split(' ');
      const centre = dump.find((line) => fields(line)[6] === '0707' && fields(line)[7] === '1');
      const added = dump.find((line) => fields(line)[6] === '0e00' && fields(line)[7] === '2');
      assert.ok(centre && added, 'the saved library holds the move');
      assert.equal(added.split(' ')[1], centre.split(' ')[0]);

      // An edit not saved yet: the browser asks before the page goes, and the next visit offers it back.
      await tab.click(...point(14, 0));
      await tab.until('MorvanePage.words.line === "h8 a1 o15"', 'the second move');
      await tab.until('MorvanePage.unsavedEdits', 'the edit to count as unsaved');
      const asked = new Promise((resolve) => browser.listeners.push((message) => {
        if (message.method === 'Page.javascriptDialogOpening') {
          tab.send('Page.handleJavaScriptDialog', { accept: true });
          resolve(message.params.type);
        }
      }));
      await tab.send('Page.reload');
      assert.equal(await asked, 'beforeunload', 'leaving with unsaved edits asks');
      await tab.until('window.MorvanePage && MorvanePage.words && MorvanePage.words.question', 'the offer after the reload');
      shown = await words(tab);
      assert.match(shown.question, /Allrenjuopenings\.lib/);
      assert.match(shown.question, /1/, 'one edit is offered back');
      assert.ok(await tab.evaluate('FS.analyzePath("/files/Allrenjuopenings.lib").exists'),
        'the file the edit belongs to is back, as a recent file');
      const options = JSON.parse(await tab.evaluate('FS.readFile("/settings/morvane_options.json", { encoding: "utf8" })'));
      assert.deepEqual(options.recent_files, ['/files/Allrenjuopenings.lib'], 'the options came back from the browser\'s storage');
    } finally {
      await browser.close();
      await server.close();
      rmSync(downloads, { recursive: true, force: true });
    }
  });

test('on a phone: a tap plays, a swipe walks, a long press steps back', { skip: noSamples }, async () => {
  // ?open= names a file of the same site, which opens as a drop would.
  const server = await serve(dist, { '/samples/VCF.lib': join(samples, 'VCF.lib') });
  const browser = await launch();
  try {
    const tab = await browser.open(390, 844);
    await tab.resize(390, 844, 3, true);
    await tab.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await tab.goto(server.url + '?open=samples/VCF.lib');
    await tab.until('window.MorvanePage && MorvanePage.words && MorvanePage.words.status.includes("VCF.lib")', 'the file named by the address');
    const { point, board } = await boardOnScreen(tab, 3);
    assert.ok(board.count > 0, 'the board is on the phone\'s screen');
    await tab.tap(...point(7, 7));
    await tab.until('MorvanePage.words.line === "h8"', 'a tap to play');
    await tab.tap(...point(7, 6));
    await tab.until('MorvanePage.words.line === "h8 h9"', 'a second tap to play');
    await tab.swipe(...point(3, 7), 120);
    await tab.until('MorvanePage.words.line === "h8"', 'a swipe to the right to step back');
    await tab.swipe(...point(10, 7), -120);
    await tab.until('MorvanePage.words.line === "h8 h9"', 'a swipe to the left to step forward');
    await tab.press(...point(3, 7), 800);
    await tab.until('MorvanePage.words.line === "h8"', 'a long press to step back');
  } finally {
    await browser.close();
    await server.close();
  }
});

test('a Korean browser gets the interface in Korean', { skip: noSamples }, async () => {
  const server = await serve(dist);
  const browser = await launch();
  try {
    const tab = await pageWith(browser, server, { locale: 'ko-KR' });
    await openSample(tab, 'VCF.lib');
    const shown = await words(tab);
    assert.equal(shown.language, 'Korean');
    assert.match(shown.status, /[\uAC00-\uD7A3]/, 'the status line speaks Korean');
  } finally {
    await browser.close();
    await server.close();
  }
});

test('the engine finds the forced win of a VCF puzzle', { skip: noSamples || noEngine }, async () => {
  const server = await serve(dist);
  const browser = await launch();
  try {
    const tab = await pageWith(browser, server);
    await openSample(tab, 'VCF.lib');
    await tab.key('End', { keyCode: 35 });
    await tab.until('MorvanePage.words.line.length > 40', 'the puzzle position');
    await tab.key('a', { code: 'KeyA', keyCode: 65 });
    await tab.until('MorvanePage.words.analysis.length > 0 && MorvanePage.words.analysis[0].eval.startsWith("+M")',
      'the engine to find the win', 120);
  } finally {
    await browser.close();
    await server.close();
  }
});
