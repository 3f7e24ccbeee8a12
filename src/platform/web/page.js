// The web page's side of the platform layer: everything the program asks of the browser and
// everything the browser hands the program. The program sees a file system in memory
// (platform/web/web_page.h names its folders); this script fills it from the browser's
// storage before the program starts, mirrors into that storage what the program writes,
// turns written documents into downloads (or writes them back to the file the user picked),
// and passes files, touches, typed text and pasted text in.
//
// [SECTION] Start: the canvas, the storage loaded before the program runs
// [SECTION] The browser's storage: settings, recent files, journals
// [SECTION] What the program writes
// [SECTION] Files coming in: the picker, drops, ?open=
// [SECTION] Input: keys, touch, typing, the clipboard
// [SECTION] Fonts and engines
// [SECTION] WebGL's state, answered from a copy
'use strict';

var MorvanePage = (function () {
  const SETTINGS = '/settings';
  const JOURNALS = '/settings/morvane_journal';
  const FILES = '/files';
  const DOWNLOADS = '/downloads';
  const FONTS = '/fonts';
  const SETTINGS_FILES = ['renju_settings.json', 'morvane_options.json'];
  const STORAGE_PREFIX = 'morvane/';
  const INTERFACE_FONT = 'fonts/interface.otf';

  const page = {
    unsavedEdits: false,
    // The engine the page is built with; a page built without it says that it cannot
    // start it when analysis is asked for.
    engineScript: 'rapfi.js',
  };
  let canvas = null;
  let database = null;             // IndexedDB: 'files' by path, 'journal' chunks by [name, number]
  const handles = new Map();       // path -> FileSystemFileHandle the user picked
  const journalChunks = new Map(); // journal name -> the number of its next chunk
  const journalLocks = new Map();  // journal name -> releases this page's lock on it
  let quiet = 0;                   // >0 while this script writes the file system itself

  function call(name, types, values) {
    return Module.ccall(name, null, types, values);
  }

  // A text handed to the program: UTF-8 in memory the program frees; null stays null.
  page.textForProgram = function (text) {
    if (text === null || text === undefined) return 0;
    const size = lengthBytesUTF8(text) + 1;
    const memory = _malloc(size);
    stringToUTF8(text, memory, size);
    return memory;
  };

  // [SECTION] Start: the canvas, the storage loaded before the program runs

  function promised(request) {
    return new Promise((resolve, reject) => {
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
  }

  function openDatabase() {
    const request = indexedDB.open('morvane', 1);
    request.onupgradeneeded = () => {
      request.result.createObjectStore('files');
      request.result.createObjectStore('journal');
    };
    return promised(request);
  }

  function store(name, mode) {
    return database.transaction(name, mode).objectStore(name);
  }

  function ensureFolder(path) {
    try { FS.mkdirTree(path); } catch (e) { /* there already */ }
  }

  function writeQuietly(path, bytes, modified) {
    quiet++;
    try {
      FS.writeFile(path, bytes);
      if (modified) FS.utime(path, modified, modified);
    } finally {
      quiet--;
    }
  }

  // Journals other tabs hold stay theirs; every other journal is offered back here. All of
  // them come back as bytes, so that no file one of them belongs to is forgotten.
  async function loadJournals() {
    let heldElsewhere = new Set();
    if (navigator.locks && navigator.locks.query) {
      const state = await navigator.locks.query();
      heldElsewhere = new Set((state.held || []).map((lock) => lock.name));
    }
    const journal = store('journal', 'readonly');
    const [keys, chunks] = await Promise.all([promised(journal.getAllKeys()), promised(journal.getAll())]);
    const byName = new Map();
    keys.forEach((key, i) => {
      const [name, number] = key;
      if (!byName.has(name)) byName.set(name, []);
      byName.get(name).push([number, chunks[i]]);
      journalChunks.set(name, Math.max(journalChunks.get(name) || 0, number + 1));
    });
    const loaded = [];
    for (const [name, parts] of byName) {
      parts.sort((a, b) => a[0] - b[0]);
      const size = parts.reduce((sum, part) => sum + part[1].byteLength, 0);
      const bytes = new Uint8Array(size);
      let at = 0;
      for (const part of parts) {
        bytes.set(new Uint8Array(part[1]), at);
        at += part[1].byteLength;
      }
      if (!heldElsewhere.has(lockName(name))) writeQuietly(JOURNALS + '/' + name, bytes);
      loaded.push(bytes);
    }
    return loaded;
  }

  function recentFiles() {
    try {
      const options = JSON.parse(FS.readFile(SETTINGS + '/morvane_options.json', { encoding: 'utf8' }));
      return Array.isArray(options.recent_files) ? options.recent_files : [];
    } catch (e) {
      return [];
    }
  }

  function mentions(journals, path) {
    const wanted = new TextEncoder().encode(path);
    return journals.some((bytes) => {
      outer: for (let i = 0; i + wanted.length <= bytes.length; i++) {
        for (let j = 0; j < wanted.length; j++) if (bytes[i + j] !== wanted[j]) continue outer;
        return true;
      }
      return false;
    });
  }

  // The files of the recent list and those a journal's edits belong to come back into the
  // file system; the store forgets the others.
  async function loadFiles(journals) {
    const recent = new Set(recentFiles());
    const files = store('files', 'readonly');
    const [paths, entries] = await Promise.all([promised(files.getAllKeys()), promised(files.getAll())]);
    const forget = [];
    for (let i = 0; i < paths.length; i++) {
      const path = paths[i];
      if (!recent.has(path) && !mentions(journals, path)) {
        forget.push(path);
        continue;
      }
      const entry = entries[i];
      writeQuietly(path, new Uint8Array(await entry.bytes.arrayBuffer()), entry.modified);
      if (entry.handle) handles.set(path, entry.handle);
    }
    if (forget.length) {
      const writable = store('files', 'readwrite');
      forget.forEach((path) => writable.delete(path));
    }
  }

  async function loadFont() {
    const response = await fetch(INTERFACE_FONT);
    if (response.ok) writeQuietly(FONTS + '/interface.otf', new Uint8Array(await response.arrayBuffer()));
  }

  async function loadStorage() {
    [SETTINGS, JOURNALS, FILES, DOWNLOADS, FONTS].forEach(ensureFolder);
    for (const name of SETTINGS_FILES) {
      const text = localStorage.getItem(STORAGE_PREFIX + name);
      if (text !== null) writeQuietly(SETTINGS + '/' + name, text);
    }
    const font = loadFont();
    try {
      database = await openDatabase();
      await loadFiles(await loadJournals());
    } catch (e) {
      console.warn('Morvane: the browser\'s storage is not available:', e);
      database = null;
    }
    await font;
    watchFileSystem();
  }

  // [SECTION] The browser's storage: settings, recent files, journals

  function lockName(journal) {
    return 'morvane-journal/' + journal;
  }

  function holdJournal(name) {
    if (journalLocks.has(name) || !navigator.locks) return;
    navigator.locks.request(lockName(name), () => new Promise((release) => journalLocks.set(name, release)));
  }

  page.journalRelease = function (name) {
    const release = journalLocks.get(name);
    journalLocks.delete(name);
    if (release) release();
  };

  // Each piece is stored as written, so an edit costs a few bytes, never the whole journal.
  page.journalWrite = function (name, bytes, fromStart) {
    holdJournal(name);
    if (!database) return;
    const journal = store('journal', 'readwrite');
    if (fromStart) {
      journal.delete(IDBKeyRange.bound([name, 0], [name, Infinity]));
      journalChunks.set(name, 0);
    }
    if (bytes.length === 0) return;
    const number = journalChunks.get(name) || 0;
    journalChunks.set(name, number + 1);
    journal.put(bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength), [name, number]);
  };

  page.journalRemove = function (name) {
    page.journalRelease(name);
    journalChunks.delete(name);
    if (database) store('journal', 'readwrite').delete(IDBKeyRange.bound([name, 0], [name, Infinity]));
  };

  function keepFile(path, bytes, modified) {
    if (!database) return;
    store('files', 'readwrite').put({ bytes: new Blob([bytes]), modified, handle: handles.get(path) || null }, path);
  }

  // [SECTION] What the program writes

  const touched = new Set();
  let settleScheduled = false;

  function isTemporary(path) {
    return /\/\.[^/]*\.tmp/.test(path) || /\.morvane-/.test(path);
  }

  function keepSettings(path, name) {
    try {
      localStorage.setItem(STORAGE_PREFIX + name, FS.readFile(path, { encoding: 'utf8' }));
    } catch (e) {
      console.warn('Morvane: cannot keep ' + name + ':', e);
    }
  }

  function touch(path) {
    if (quiet > 0 || !path) return;
    const name = path.substring(path.lastIndexOf('/') + 1);
    // The settings go at once: they are saved last when the page is left, and a page being
    // left runs no timer any more.
    if (path === SETTINGS + '/' + name && SETTINGS_FILES.includes(name)) {
      if (exists(path)) keepSettings(path, name);
      return;
    }
    touched.add(path);
    if (!settleScheduled) {
      settleScheduled = true;
      // The program's writes end within its call (a save is a temporary file renamed):
      // once it has returned, what is left under a name is a finished file.
      setTimeout(settle, 0);
    }
  }

  function exists(path) {
    try {
      return FS.isFile(FS.stat(path).mode);
    } catch (e) {
      return false;
    }
  }

  function settle() {
    settleScheduled = false;
    const paths = [...touched];
    touched.clear();
    for (const path of paths) {
      if (!exists(path) || isTemporary(path)) continue;
      const folder = path.substring(0, path.lastIndexOf('/'));
      const name = path.substring(path.lastIndexOf('/') + 1);
      if (folder === DOWNLOADS) {
        download(name, FS.readFile(path));
        FS.unlink(path);
      } else if (folder === FILES) {
        const bytes = FS.readFile(path);
        keepFile(path, bytes, FS.stat(path).mtime.getTime());
        deliver(path, name, bytes);
      }
    }
  }

  function download(name, bytes) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([bytes]));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  // Saved back into the file the user picked, where the browser lets the page write there;
  // otherwise, or when that fails, downloaded.
  async function deliver(path, name, bytes) {
    const handle = handles.get(path);
    if (handle && handle.createWritable) {
      try {
        if (handle.requestPermission && (await handle.requestPermission({ mode: 'readwrite' })) !== 'granted') {
          throw new Error('not allowed');
        }
        const writable = await handle.createWritable();
        await writable.write(bytes);
        await writable.close();
        return;
      } catch (e) {
        console.warn('Morvane: cannot write back to ' + name + ', downloading instead:', e);
        call('morvane_write_back_failed', ['string'], [name]);
      }
    }
    download(name, bytes);
  }

  // Every save ends with a rename (a temporary file becomes the document) or with the
  // close of a file written in place (a GIF): both are watched, and so are deletions.
  function watchFileSystem() {
    const rename = FS.rename;
    FS.rename = (from, to) => {
      rename(from, to);
      touch(to);
    };
    // A journal the program deletes (its edits given up, or nothing in it) goes from the
    // browser's storage too.
    const unlink = FS.unlink;
    FS.unlink = (path) => {
      unlink(path);
      if (quiet === 0 && path.startsWith(JOURNALS + '/')) page.journalRemove(path.substring(JOURNALS.length + 1));
    };
    const close = FS.close;
    FS.close = (stream) => {
      const path = stream.path;
      const written = (stream.flags & 3) !== 0;  // O_WRONLY or O_RDWR
      close(stream);
      if (written && path && !path.startsWith(JOURNALS)) touch(path);
    };
  }

  // [SECTION] Files coming in: the picker, drops, ?open=

  function safeName(name) {
    return (name || 'file').replace(/[\/\\]/g, '_');
  }

  async function arrive(name, bytes, modified, handle, picked) {
    const path = FILES + '/' + safeName(name);
    writeQuietly(path, bytes, modified);
    if (handle) handles.set(path, handle); else handles.delete(path);
    keepFile(path, bytes, FS.stat(path).mtime.getTime());
    call('morvane_file_arrived', ['string', 'number'], [path, picked ? 1 : 0]);
  }

  async function arriveFile(file, handle, picked) {
    await arrive(file.name, new Uint8Array(await file.arrayBuffer()), file.lastModified, handle, picked);
  }

  let fileInput = null;

  page.pickFile = function (accept) {
    if (window.showOpenFilePicker) {
      const types = accept ? [{ description: accept, accept: { 'application/octet-stream': accept.split(',') } }] : [];
      window.showOpenFilePicker({ types, excludeAcceptAllOption: false }).then(
        async ([handle]) => arriveFile(await handle.getFile(), handle, true),
        () => { /* cancelled */ });
      return;
    }
    fileInput.accept = accept;
    fileInput.value = '';
    fileInput.click();
  };

  function watchFileInput() {
    fileInput = document.getElementById('open-input');
    fileInput.addEventListener('change', () => {
      for (const file of fileInput.files) arriveFile(file, null, true);
    });
  }

  function watchDrops() {
    window.addEventListener('dragover', (event) => {
      event.preventDefault();
      event.stopPropagation();
    }, true);
    window.addEventListener('drop', (event) => {
      event.preventDefault();
      event.stopPropagation();
      const items = [...event.dataTransfer.items].filter((item) => item.kind === 'file');
      for (const item of items) {
        const handled = item.getAsFileSystemHandle ? item.getAsFileSystemHandle() : null;
        const file = item.getAsFile();
        Promise.resolve(handled).then((handle) => arriveFile(file, handle && handle.kind === 'file' ? handle : null, false),
          () => arriveFile(file, null, false));
      }
    }, true);
  }

  // ?open=URL: a file of the same site, opened as a drop would be.
  async function openFromAddress() {
    const wanted = new URLSearchParams(location.search).get('open');
    if (!wanted) return;
    const url = new URL(wanted, location.href);
    if (url.origin !== location.origin) {
      console.warn('Morvane: ?open= names another site; only files of this site open');
      return;
    }
    const response = await fetch(url);
    if (!response.ok) return;
    const name = decodeURIComponent(url.pathname.substring(url.pathname.lastIndexOf('/') + 1));
    await arrive(name, new Uint8Array(await response.arrayBuffer()), Date.now(), null, false);
  }

  // [SECTION] Input: keys, touch, typing, the clipboard

  // The program's shortcuts are not the browser's: Ctrl+O, Ctrl+S, Ctrl+F and F1 stay in
  // the page, and the keys that walk the record do not scroll it.
  // The frames that answer a click, a tap or a key, run inside its handler (see
  // morvane_frames_now).
  function framesNow(count) {
    if (Module.calledRun) call('morvane_frames_now', ['number'], [count]);
  }

  // A key event as the program's keyboard reads it (by its old key code).
  function keyEvent(type, keyCode, key) {
    const event = new KeyboardEvent(type, { key, bubbles: true });
    Object.defineProperty(event, 'keyCode', { get: () => keyCode });
    Object.defineProperty(event, 'which', { get: () => keyCode });
    return event;
  }

  // On a Mac the commands are Cmd's: the program hears Cmd as Ctrl.
  const onMac = /Mac|iPhone|iPad/.test(navigator.platform || navigator.userAgent);

  function watchKeys() {
    window.addEventListener('keydown', (event) => {
      if (onMac && event.key === 'Meta' && event.isTrusted) window.dispatchEvent(keyEvent('keydown', 17, 'Control'));
      if (event.target === typing) return;
      const key = event.key.length === 1 ? event.key.toLowerCase() : event.key;
      const command = (event.ctrlKey || event.metaKey) && ['o', 's', 'f', 'a'].includes(key);
      const walking = ['ArrowUp', 'ArrowDown', 'ArrowLeft', 'ArrowRight', 'PageUp', 'PageDown', 'Home', 'End', 'F1'];
      if (command || walking.includes(key)) event.preventDefault();
    }, true);
    window.addEventListener('keyup', (event) => {
      if (onMac && event.key === 'Meta' && event.isTrusted) window.dispatchEvent(keyEvent('keyup', 17, 'Control'));
    }, true);
    // After the program's own handlers, which listen while the event goes down.
    window.addEventListener('keydown', (event) => { if (event.isTrusted && (event.ctrlKey || event.metaKey)) framesNow(1); });
    window.addEventListener('mouseup', (event) => { if (event.isTrusted) framesNow(1); });
  }

  const TAP_DISTANCE = 10;    // CSS pixels a finger may move and still tap
  const LONG_PRESS_MS = 500;
  const SWIPE_MS = 600;       // a quick horizontal stroke; a slower one is a drag

  function canvasPoint(touchPoint) {
    const rect = canvas.getBoundingClientRect();
    return [(touchPoint.clientX - rect.left) * (canvas.width / rect.width),
            (touchPoint.clientY - rect.top) * (canvas.height / rect.height)];
  }

  const Gesture = { Tap: 0, LongPress: 1, Swipe: 2, Scroll: 3, MouseBack: 4 };

  function gesture(kind, point, amount) {
    call('morvane_touch', ['number', 'number', 'number', 'number'], [kind, point[0], point[1], amount || 0]);
  }

  // A tap clicks, a long press is the secondary click, a quick horizontal stroke is a swipe
  // (over the board it walks: right steps back, left forward), any other drag scrolls. The
  // browser's own handling (scrolling, zooming, the mouse events it makes up) stays out.
  let lastTouch = 0;
  function noteTouch(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
    lastInputWasTouch = true;
    lastTouch = performance.now();
  }

  function watchTouch() {
    let start = null;
    let timer = null;
    let lastY = 0;
    const options = { capture: true, passive: false };
    canvas.addEventListener('touchstart', (event) => {
      noteTouch(event);
      if (event.touches.length !== 1) {
        start = null;
        return;
      }
      const t = event.touches[0];
      start = { x: t.clientX, y: t.clientY, time: performance.now(), moved: false, pressed: false };
      lastY = t.clientY;
      clearTimeout(timer);
      timer = setTimeout(() => {
        if (start && !start.moved) {
          start.pressed = true;
          gesture(Gesture.LongPress, canvasPoint(t));
        }
      }, LONG_PRESS_MS);
    }, options);
    canvas.addEventListener('touchmove', (event) => {
      noteTouch(event);
      if (!start || start.pressed) return;
      const t = event.touches[0];
      if (Math.hypot(t.clientX - start.x, t.clientY - start.y) > TAP_DISTANCE) start.moved = true;
      const dx = t.clientX - start.x;
      const dy = t.clientY - start.y;
      if (start.moved && Math.abs(dy) > Math.abs(dx)) {
        const rect = canvas.getBoundingClientRect();
        gesture(Gesture.Scroll, canvasPoint(t), (t.clientY - lastY) * (canvas.height / rect.height));
      }
      lastY = t.clientY;
    }, options);
    const end = (event) => {
      noteTouch(event);
      clearTimeout(timer);
      if (!start || start.pressed) {
        start = null;
        return;
      }
      const t = event.changedTouches[0];
      const dx = t.clientX - start.x;
      const dy = t.clientY - start.y;
      const quick = performance.now() - start.time < SWIPE_MS;
      const origin = canvasPoint({ clientX: start.x, clientY: start.y });
      if (!start.moved) {
        focusTypingIfWanted();
        gesture(Gesture.Tap, origin);
        framesNow(3);  // a tap plays out over three frames
      } else if (quick && Math.abs(dx) > 3 * TAP_DISTANCE && Math.abs(dx) > 2 * Math.abs(dy)) {
        gesture(Gesture.Swipe, origin, dx > 0 ? 1 : -1);
      }
      start = null;
    };
    canvas.addEventListener('touchend', end, options);
    canvas.addEventListener('touchcancel', end, options);
    // A mouse again: the pointer is the mouse's. Browsers follow a touch with mouse events
    // of their own making, which a while after the last touch no longer come.
    canvas.addEventListener('mousemove', (event) => {
      if (event.sourceCapabilities && event.sourceCapabilities.firesTouchEvents) return;
      if (!lastInputWasTouch || performance.now() - lastTouch < 1000) return;
      lastInputWasTouch = false;
      gesture(Gesture.MouseBack, [0, 0]);
    }, true);
  }

  // A phone's keyboard comes up for a focused text field of the page, and what is typed on
  // it reaches the page as text: a hidden field stands in for the program's.
  let typing = null;
  let wantsTyping = false;
  let lastInputWasTouch = false;

  function focusTypingIfWanted() {
    // Focusing must happen in the touch's own handler for the keyboard to come up; the
    // program may ask for typing only after this tap, so the next frame looks again.
    if (wantsTyping) typing.focus();
  }

  page.wantsTyping = function (wants) {
    wantsTyping = wants;
    if (!lastInputWasTouch) return;
    if (wants) typing.focus(); else typing.blur();
  };

  function watchTyping() {
    typing = document.getElementById('typing');
    typing.addEventListener('input', () => {
      if (typing.value) call('morvane_typed', ['string'], [typing.value]);
      typing.value = '';
    });
    // Keys without text (Backspace, Enter, arrows) reach the program as keys through the
    // window on their own; a phone's keyboard may only say that it deleted.
    typing.addEventListener('beforeinput', (event) => {
      if (event.inputType === 'deleteContentBackward' && event.isTrusted) {
        window.dispatchEvent(keyEvent('keydown', 8, 'Backspace'));
        window.dispatchEvent(keyEvent('keyup', 8, 'Backspace'));
      }
    });
  }

  // What the user pastes is the page's clipboard until the next paste or copy.
  function watchClipboard() {
    document.addEventListener('paste', (event) => {
      const text = event.clipboardData ? event.clipboardData.getData('text/plain') : '';
      call('morvane_pasted', ['string'], [text]);
    }, true);
  }

  page.copyText = function (text) {
    if (navigator.clipboard && navigator.clipboard.writeText) {
      navigator.clipboard.writeText(text).catch(() => copyThroughField(text));
    } else {
      copyThroughField(text);
    }
  };

  function copyThroughField(text) {
    const field = document.createElement('textarea');
    field.value = text;
    document.body.appendChild(field);
    field.select();
    try { document.execCommand('copy'); } catch (e) { /* nothing more to try */ }
    field.remove();
  }

  // What the canvas shows, as text: a live region reads out the status line and the
  // question; the rest is there to be read when wanted.
  page.words = null;
  page.describe = function (json) {
    const words = JSON.parse(json);
    page.words = words;
    const region = document.getElementById('page-words');
    const line = (id, text) => {
      let element = document.getElementById(id);
      if (!element) {
        element = document.createElement('p');
        element.id = id;
        region.appendChild(element);
      }
      if (element.textContent !== text) element.textContent = text;
    };
    line('page-status', words.status);
    line('page-question', words.question);
    line('page-work', words.work);
    line('page-line', words.line);
    line('page-rules', words.rules);
    line('page-marks', words.marks.map((m) => [m.point, m.label, m.count].filter((x) => x !== '').join(' ')).join(', '));
    line('page-analysis', words.analysis.map((b) => b.move + ' ' + b.eval).join(', '));
  };

  page.canvasCssWidth = () => Math.max(1, Math.round(canvas.getBoundingClientRect().width));
  page.canvasCssHeight = () => Math.max(1, Math.round(canvas.getBoundingClientRect().height));

  // [SECTION] Fonts and engines

  page.fetchFont = function (url, path) {
    fetch(url).then((response) => response.ok ? response.arrayBuffer() : Promise.reject(response.status))
      .then((bytes) => {
        writeQuietly(path, new Uint8Array(bytes));
        call('morvane_font_arrived', [], []);
      }, (why) => console.warn('Morvane: cannot fetch ' + url + ':', why));
  };

  const engines = new Map();  // number -> Worker
  let nextEngine = 1;

  page.engineStart = function (script) {
    let worker;
    try {
      worker = new Worker('engine/engine_worker.js');
    } catch (e) {
      return 0;
    }
    const number = nextEngine++;
    engines.set(number, worker);
    worker.onmessage = (event) => {
      const message = event.data;
      if (message.line !== undefined) {
        call('morvane_engine_output', ['number', 'string'], [number, message.line + '\n']);
      } else if (message.failed !== undefined || message.ended) {
        engines.delete(number);
        worker.terminate();
        call('morvane_engine_ended', ['number', 'number', 'string'],
          [number, message.failed !== undefined ? 1 : 0, message.failed || 'ended']);
      }
    };
    worker.onerror = (event) => {
      event.preventDefault();
      if (!engines.has(number)) return;
      engines.delete(number);
      worker.terminate();
      call('morvane_engine_ended', ['number', 'number', 'string'], [number, 1, event.message || 'error']);
    };
    worker.postMessage({ script: script || 'rapfi.js' });
    return number;
  };

  page.engineSend = function (number, text) {
    const worker = engines.get(number);
    if (worker) worker.postMessage({ commands: text });
  };

  page.engineEnd = function (number) {
    const worker = engines.get(number);
    engines.delete(number);
    if (worker) worker.terminate();
  };

  // [SECTION] WebGL's state, answered from a copy

  // Dear ImGui's renderer reads about twenty pieces of GL state back every frame to restore
  // them afterwards. A browser may answer each read with a round trip to its GPU process
  // (a millisecond and more with a software renderer), so the page keeps a copy of the
  // state those reads ask for, follows every call that changes it, and answers from the
  // copy; a piece not known yet is asked for once.
  function shadowWebGL() {
    if (typeof WebGL2RenderingContext === 'undefined') return;
    const gl = WebGL2RenderingContext.prototype;
    const GL = {
      ACTIVE_TEXTURE: 0x84E0, TEXTURE0: 0x84C0, CURRENT_PROGRAM: 0x8B8D, TEXTURE_BINDING_2D: 0x8069,
      TEXTURE_2D: 0x0DE1, SAMPLER_BINDING: 0x8919, ARRAY_BUFFER: 0x8892, ARRAY_BUFFER_BINDING: 0x8894,
      VERTEX_ARRAY_BINDING: 0x85B5, VIEWPORT: 0x0BA2, SCISSOR_BOX: 0x0C10, BLEND_SRC_RGB: 0x80C9,
      BLEND_DST_RGB: 0x80C8, BLEND_SRC_ALPHA: 0x80CB, BLEND_DST_ALPHA: 0x80CA, BLEND_EQUATION_RGB: 0x8009,
      BLEND_EQUATION_ALPHA: 0x883D,
    };
    const state = (context) => context.__morvaneState || (context.__morvaneState = { values: new Map(), units: new Map(), samplers: new Map(), enabled: new Map() });
    const original = {};
    for (const name of ['getParameter', 'isEnabled', 'activeTexture', 'useProgram', 'bindTexture', 'bindSampler',
      'bindBuffer', 'bindVertexArray', 'viewport', 'scissor', 'blendFunc', 'blendFuncSeparate', 'blendEquation',
      'blendEquationSeparate', 'enable', 'disable', 'deleteTexture', 'deleteBuffer', 'deleteVertexArray', 'deleteSampler']) {
      original[name] = gl[name];
    }
    const unit = (context) => {
      const s = state(context);
      if (!s.values.has(GL.ACTIVE_TEXTURE)) s.values.set(GL.ACTIVE_TEXTURE, original.getParameter.call(context, GL.ACTIVE_TEXTURE));
      return s.values.get(GL.ACTIVE_TEXTURE);
    };
    gl.getParameter = function (name) {
      const s = state(this);
      let known;
      if (name === GL.TEXTURE_BINDING_2D) known = s.units;
      else if (name === GL.SAMPLER_BINDING) known = s.samplers;
      if (known) {
        const at = unit(this);
        if (!known.has(at)) known.set(at, original.getParameter.call(this, name));
        return known.get(at);
      }
      if (Object.values(GL).includes(name) && name !== GL.TEXTURE0 && name !== GL.TEXTURE_2D && name !== GL.ARRAY_BUFFER) {
        if (!s.values.has(name)) s.values.set(name, original.getParameter.call(this, name));
        const value = s.values.get(name);
        return value instanceof Int32Array ? new Int32Array(value) : value;
      }
      return original.getParameter.call(this, name);
    };
    gl.isEnabled = function (capability) {
      const s = state(this);
      if (!s.enabled.has(capability)) s.enabled.set(capability, original.isEnabled.call(this, capability));
      return s.enabled.get(capability);
    };
    const follow = (name, change) => {
      gl[name] = function (...args) {
        original[name].apply(this, args);
        change(state(this), this, ...args);
      };
    };
    follow('activeTexture', (s, c, texture) => s.values.set(GL.ACTIVE_TEXTURE, texture));
    // No object is null to WebGL, whether it was handed null or undefined.
    follow('useProgram', (s, c, program) => s.values.set(GL.CURRENT_PROGRAM, program || null));
    follow('bindTexture', (s, c, target, texture) => { if (target === GL.TEXTURE_2D) s.units.set(unit(c), texture || null); });
    follow('bindSampler', (s, c, index, sampler) => s.samplers.set(GL.TEXTURE0 + index, sampler || null));
    follow('bindBuffer', (s, c, target, buffer) => { if (target === GL.ARRAY_BUFFER) s.values.set(GL.ARRAY_BUFFER_BINDING, buffer || null); });
    follow('bindVertexArray', (s, c, array) => s.values.set(GL.VERTEX_ARRAY_BINDING, array || null));
    follow('viewport', (s, c, x, y, w, h) => s.values.set(GL.VIEWPORT, new Int32Array([x, y, w, h])));
    follow('scissor', (s, c, x, y, w, h) => s.values.set(GL.SCISSOR_BOX, new Int32Array([x, y, w, h])));
    const blend = (s, source, destination, sourceAlpha, destinationAlpha) => {
      s.values.set(GL.BLEND_SRC_RGB, source); s.values.set(GL.BLEND_DST_RGB, destination);
      s.values.set(GL.BLEND_SRC_ALPHA, sourceAlpha); s.values.set(GL.BLEND_DST_ALPHA, destinationAlpha);
    };
    follow('blendFunc', (s, c, source, destination) => blend(s, source, destination, source, destination));
    follow('blendFuncSeparate', (s, c, a, b, d, e) => blend(s, a, b, d, e));
    follow('blendEquation', (s, c, mode) => { s.values.set(GL.BLEND_EQUATION_RGB, mode); s.values.set(GL.BLEND_EQUATION_ALPHA, mode); });
    follow('blendEquationSeparate', (s, c, rgb, alpha) => { s.values.set(GL.BLEND_EQUATION_RGB, rgb); s.values.set(GL.BLEND_EQUATION_ALPHA, alpha); });
    follow('enable', (s, c, capability) => s.enabled.set(capability, true));
    follow('disable', (s, c, capability) => s.enabled.set(capability, false));
    // A deleted object is bound nowhere any more.
    const forget = (map, object) => { for (const [key, value] of map) if (value === object) map.set(key, null); };
    follow('deleteTexture', (s, c, texture) => forget(s.units, texture));
    follow('deleteSampler', (s, c, sampler) => forget(s.samplers, sampler));
    follow('deleteBuffer', (s, c, buffer) => forget(s.values, buffer));
    follow('deleteVertexArray', (s, c, array) => forget(s.values, array));
  }

  // [SECTION] Start

  page.start = function () {
    canvas = document.getElementById('canvas');
    shadowWebGL();
    watchKeys();
    watchTouch();
    watchTyping();
    watchFileInput();
    watchDrops();
    watchClipboard();
    window.addEventListener('beforeunload', (event) => {
      if (!page.unsavedEdits) return;
      event.preventDefault();
      event.returnValue = '';
    });
    const hidden = () => {
      if (Module.calledRun) call('morvane_page_hidden', [], []);
    };
    window.addEventListener('pagehide', hidden);
    document.addEventListener('visibilitychange', () => {
      if (document.visibilityState === 'hidden') hidden();
    });
    window.Module = {
      canvas,
      preRun: [() => {
        Module.addRunDependency('morvane-storage');
        loadStorage().finally(() => Module.removeRunDependency('morvane-storage'));
      }],
      postRun: [() => { openFromAddress(); }],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
    };
  };

  return page;
})();
