// A small client of Chromium's DevTools protocol for the page's tests: starts Debian's
// chromium headless (software WebGL through SwiftShader) with an empty profile, serves a
// folder on 127.0.0.1, and drives one tab: navigate, evaluate, input, screenshots,
// downloads. The protocol travels over a WebSocket of its own below (text frames only, as
// the protocol needs), so any Node.js from 18 on runs it without flags.

import { spawn } from 'node:child_process';
import { createHash, randomBytes } from 'node:crypto';
import { createServer, request } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.png': 'image/png', '.otf': 'font/otf', '.ttc': 'font/collection', '.lib': 'application/octet-stream',
};

// A static server of the folder, as any web host would be: no special headers.
export function serve(folder, extra = {}) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = extra[path] || join(folder, normalize(path === '/' ? '/index.html' : path));
    try {
      if (!statSync(file).isFile()) throw new Error('no file');
      response.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
      response.end(request.method === 'HEAD' ? undefined : readFileSync(file));
    } catch (e) {
      response.writeHead(404);
      response.end();
    }
  });
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () => resolve({
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((done) => server.close(done)),
  })));
}

// [SECTION] A WebSocket client: the opening handshake, masked text frames out, frames in.
class ProtocolSocket {
  constructor(address) {
    this.onmessage = null;
    this.onclose = null;
    this.pending = Buffer.alloc(0);
    this.parts = [];
    this.opened = new Promise((resolve, reject) => {
      const key = randomBytes(16).toString('base64');
      const call = request(address.replace(/^ws:/, 'http:'), {
        headers: { Connection: 'Upgrade', Upgrade: 'websocket', 'Sec-WebSocket-Key': key, 'Sec-WebSocket-Version': '13' },
      });
      call.on('upgrade', (response, socket, head) => {
        const accept = createHash('sha1').update(key + '258EAFA5-E914-47DA-95CA-C5AB0DC85B11').digest('base64');
        if (response.headers['sec-websocket-accept'] !== accept) {
          reject(new Error('not a WebSocket answer'));
          return;
        }
        this.socket = socket;
        socket.on('data', (data) => this.receive(data));
        socket.on('close', () => { if (this.onclose) this.onclose(); });
        if (head.length) this.receive(head);
        resolve();
      });
      call.on('error', reject);
      call.end();
    });
  }

  send(text) {
    const payload = Buffer.from(text);
    const length = payload.length;
    const header = length < 126 ? Buffer.from([0x81, 0x80 | length])
      : length < 65536 ? Buffer.from([0x81, 0x80 | 126, length >> 8, length & 0xff])
        : Buffer.concat([Buffer.from([0x81, 0x80 | 127]), (() => { const b = Buffer.alloc(8); b.writeBigUInt64BE(BigInt(length)); return b; })()]);
    const mask = randomBytes(4);
    for (let i = 0; i < length; i++) payload[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, payload]));
  }

  receive(data) {
    this.pending = Buffer.concat([this.pending, data]);
    for (;;) {
      if (this.pending.length < 2) return;
      const opcode = this.pending[0] & 0x0f;
      const final = (this.pending[0] & 0x80) !== 0;
      let length = this.pending[1] & 0x7f;
      let at = 2;
      if (length === 126) {
        if (this.pending.length < 4) return;
        length = this.pending.readUInt16BE(2);
        at = 4;
      } else if (length === 127) {
        if (this.pending.length < 10) return;
        length = Number(this.pending.readBigUInt64BE(2));
        at = 10;
      }
      if (this.pending.length < at + length) return;
      const payload = this.pending.subarray(at, at + length);
      this.pending = this.pending.subarray(at + length);
      if (opcode === 0x9) {
        this.socket.write(Buffer.concat([Buffer.from([0x8a, 0x80 | payload.length]), Buffer.alloc(4), payload]));
      } else if (opcode === 0x1 || opcode === 0x0) {
        this.parts.push(Buffer.from(payload));
        if (final) {
          const text = Buffer.concat(this.parts).toString('utf8');
          this.parts = [];
          if (this.onmessage) this.onmessage({ data: text });
        }
      }
    }
  }

  close() {
    if (this.socket) this.socket.destroy();
  }
}

// [SECTION] Chromium and its tabs

export const CHROMIUM = process.env.MORVANE_CHROMIUM || '/usr/bin/chromium';

export async function launch({ width = 1200, height = 800 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'morvane-web-profile-'));
  const flags = [
    '--headless=new', '--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-default-browser-check', '--disable-features=Translate',
    `--user-data-dir=${profile}`, `--window-size=${width},${height}`, '--remote-debugging-port=0', 'about:blank',
  ];
  if (process.getuid && process.getuid() === 0) flags.unshift('--no-sandbox');
  const child = spawn(CHROMIUM, flags, { stdio: ['ignore', 'ignore', 'pipe'] });
  const address = await new Promise((resolve, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error('chromium did not start:\n' + seen)), 30000);
    child.stderr.on('data', (chunk) => {
      seen += chunk;
      const found = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
      if (found) {
        clearTimeout(timer);
        resolve(found[1]);
      }
    });
    child.on('exit', () => reject(new Error('chromium ended:\n' + seen)));
  });
  const browser = new Browser(child, profile);
  await browser.connect(address);
  return browser;
}

class Browser {
  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.next = 1;
    this.waiting = new Map();
    this.listeners = [];
  }

  connect(address) {
    this.socket = new ProtocolSocket(address);
    // A browser that has gone answers nothing more.
    this.socket.onclose = () => {
      for (const { reject } of this.waiting.values()) reject(new Error('the browser has gone'));
      this.waiting.clear();
    };
    this.socket.onmessage = (event) => {
      const message = JSON.parse(event.data);
      if (message.id && this.waiting.has(message.id)) {
        const { resolve, reject } = this.waiting.get(message.id);
        this.waiting.delete(message.id);
        if (message.error) reject(new Error(message.error.message)); else resolve(message.result);
      } else if (message.method) {
        for (const listener of this.listeners) listener(message);
      }
    };
    return this.socket.opened;
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.next++;
    this.socket.send(JSON.stringify({ id, method, params, sessionId }));
    return new Promise((resolve, reject) => this.waiting.set(id, { resolve, reject }));
  }

  // A new tab of that size, with its console and downloads watched.
  async open(width, height, downloads) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank' });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const tab = new Tab(this, sessionId);
    await tab.send('Page.enable');
    await tab.send('Runtime.enable');
    await tab.resize(width, height);
    if (downloads) {
      await this.send('Browser.setDownloadBehavior', { behavior: 'allowAndName', downloadPath: downloads, eventsEnabled: true });
    }
    return tab;
  }

  async close() {
    try { await this.send('Browser.close'); } catch (e) { /* already going */ }
    this.socket.close();
    await new Promise((resolve) => {
      if (this.child.exitCode !== null) resolve(); else this.child.on('exit', resolve);
      setTimeout(() => { this.child.kill('SIGKILL'); resolve(); }, 5000);
    });
    rmSync(this.profile, { recursive: true, force: true });
  }
}

class Tab {
  constructor(browser, sessionId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.console = [];
    this.downloads = [];
    browser.listeners.push((message) => {
      if (message.method === 'Browser.downloadProgress' && message.params.state === 'completed') {
        this.downloads.push(message.params);
      }
      if (message.sessionId !== sessionId) return;
      if (message.method === 'Runtime.consoleAPICalled') {
        this.console.push(message.params.args.map((a) => a.value !== undefined ? a.value : a.description).join(' '));
      } else if (message.method === 'Runtime.exceptionThrown') {
        this.console.push('exception: ' + JSON.stringify(message.params.exceptionDetails.exception?.description ||
          message.params.exceptionDetails.text));
      } else if (message.method === 'Page.downloadWillBegin') {
        this.downloadName = message.params.suggestedFilename;
      }
    });
  }

  send(method, params = {}) {
    return this.browser.send(method, params, this.sessionId);
  }

  async resize(width, height, scale = 1, mobile = false) {
    this.width = width;
    this.height = height;
    await this.send('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile });
  }

  async goto(url) {
    await this.send('Page.navigate', { url });
  }

  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (result.exceptionDetails) throw new Error('page: ' + (result.exceptionDetails.exception?.description || result.exceptionDetails.text));
    return result.result.value;
  }

  // Polls until the expression is true in the page; the page's own time, not ours, decides.
  async until(expression, what, seconds = 30) {
    const end = Date.now() + seconds * 1000;
    for (;;) {
      let value = false;
      try { value = await this.evaluate(expression); } catch (e) { /* not there yet */ }
      if (value) return value;
      if (Date.now() > end) throw new Error('waited in vain for ' + what + '\nconsole:\n' + this.console.join('\n'));
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
  }

  async screenshot() {
    const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(data, 'base64');
  }

  // As a keyboard types it: the modifier keys go down first and up last.
  async key(key, { ctrl = false, shift = false, code, keyCode } = {}) {
    const modifiers = (ctrl ? 2 : 0) | (shift ? 8 : 0);
    const held = [];
    if (ctrl) held.push({ key: 'Control', code: 'ControlLeft', windowsVirtualKeyCode: 17 });
    if (shift) held.push({ key: 'Shift', code: 'ShiftLeft', windowsVirtualKeyCode: 16 });
    for (const modifier of held) await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...modifier, modifiers });
    const base = { key, code: code || key, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers };
    await this.send('Input.dispatchKeyEvent', { type: 'rawKeyDown', ...base });
    await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
    for (const modifier of held.reverse()) await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...modifier });
  }

  async click(x, y, button = 'left') {
    await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button, clickCount: 1 });
    await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button, clickCount: 1 });
  }

  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A quick stroke from (x, y) by dx.
  async swipe(x, y, dx) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    for (let i = 1; i <= 5; i++) {
      await this.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: [{ x: x + (dx * i) / 5, y }] });
    }
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A finger held still for `ms`.
  async press(x, y, ms) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    await new Promise((resolve) => setTimeout(resolve, ms));
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  async setFile(selector, path) {
    const { root } = await this.send('DOM.getDocument');
    const { nodeId } = await this.send('DOM.querySelector', { nodeId: root.nodeId, selector });
    await this.send('DOM.setFileInputFiles', { nodeId, files: [path] });
  }
}
