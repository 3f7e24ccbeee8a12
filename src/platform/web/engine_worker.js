// The page's engine, in a worker of its own: a Gomocup engine built to WebAssembly (its
// script is named by the first message), which reads one command per call and writes its
// answers a line at a time. Each message from the page holds whole commands; a board is
// one command over several lines (YXBOARD ... DONE), handed over in one piece, because the
// engine reads past the end of what it was given as the end of its input, and ends.
'use strict';

let engine = null;
const waiting = [];

function commandsOf(text) {
  const commands = [];
  let board = null;
  for (const line of text.split('\n')) {
    if (board !== null) {
      board.push(line);
      if (line.trim().toUpperCase() === 'DONE') {
        commands.push(board.join('\n'));
        board = null;
      }
    } else if (/^\s*(YX)?BOARD\b/i.test(line)) {
      board = [line];
    } else if (line.trim() !== '') {
      commands.push(line);
    }
  }
  if (board !== null) commands.push(board.join('\n'));
  return commands;
}

function run() {
  if (!engine) return;
  while (waiting.length > 0) engine.sendCommand(waiting.shift());
}

function load(script) {
  try {
    importScripts(script);
  } catch (error) {
    postMessage({ failed: String(error && error.message || error) });
    return;
  }
  const factory = self.Rapfi;
  if (typeof factory !== 'function') {
    postMessage({ failed: script + ' is no engine' });
    return;
  }
  factory({
    onReceiveStdout: (line) => postMessage({ line }),
    onReceiveStderr: () => {},
    onExit: () => postMessage({ ended: true }),
  }).then((module) => {
    engine = module;
    run();
  }, (error) => postMessage({ failed: String(error && error.message || error) }));
}

onmessage = (event) => {
  const message = event.data;
  if (message.script) {
    load(message.script);
  } else if (message.commands !== undefined) {
    waiting.push(...commandsOf(message.commands));
    run();
  }
};
