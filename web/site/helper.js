// A helper of the program's worker (worker.js, stretches.js): an instance
// of its own of the program's compiled module (module.js), that makes
// stretches of a press's sample, one request at a time, and sends each back
// as two transferable ArrayBuffers, the deviates' bytes exactly as the
// module holds them and their ends. A request may bring buffers of earlier
// answers back, to be filled again.
'use strict';

importScripts('messages.js', 'pvorbel.js', 'module.js');

let program = null;
let extendedBytes = 0; // one deviate's bytes in the module
let stretchCapacity = 0; // the most deviates a stretch holds
const queue = []; // requests not yet begun, oldest first
const spare = []; // buffers brought back, { deviates, ends }
let dropped = 0; // the requests of presses up to this number are dropped

// Between two stretches the helper goes back to its event loop, so that a
// Drop sent meanwhile takes the queued requests of a press that has ended
// before they are begun: no helper works for long on a press that needs
// nothing more.
const tick = new MessageChannel();
let ticking = false;
function wake() {
  if (program === null || ticking || queue.length === 0) return;
  ticking = true;
  tick.port2.postMessage(null);
}
tick.port1.onmessage = () => {
  ticking = false;
  const request = queue.shift();
  if (request && request.press > dropped) make(request);
  wake();
};

// Buffers for a stretch of the most deviates a stretch can hold: one
// brought back, else new ones.
function buffers() {
  return (
    spare.pop() ?? {
      deviates: new ArrayBuffer(stretchCapacity * extendedBytes),
      ends: new ArrayBuffer(stretchCapacity * 4),
    }
  );
}

function make({ press, seed, k, cap }) {
  const count = program._PVorbelMakeStretch(seed, k, cap);
  if (count < 0) {
    postMessage({ type: Messages.Made, press, k, count });
    return;
  }
  const { deviates, ends } = buffers();
  const at = program._PVorbelStretchDeviates();
  const endsAt = program._PVorbelStretchEnds();
  new Uint8Array(deviates).set(program.HEAPU8.subarray(at, at + count * extendedBytes));
  new Uint8Array(ends).set(program.HEAPU8.subarray(endsAt, endsAt + count * 4));
  postMessage({ type: Messages.Made, press, k, count, deviates, ends }, [deviates, ends]);
}

// The program's module, from the program's worker.
function start(wasm) {
  createProgram(wasm)
    .then((module) => {
      program = module;
      extendedBytes = program._PVorbelExtendedBytes();
      stretchCapacity = program._PVorbelStretchCapacity();
      wake();
    })
    .catch((error) => {
      // As the worker's error, which its owner hears of.
      setTimeout(() => {
        throw error;
      });
    });
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === Messages.Code) {
    start(message.wasm);
  } else if (message.type === Messages.Stretch) {
    const { deviates, ends, ...request } = message;
    if (deviates && ends && deviates.byteLength === stretchCapacity * extendedBytes && ends.byteLength === stretchCapacity * 4)
      spare.push({ deviates, ends });
    queue.push(request);
  } else if (message.type === Messages.Drop) {
    dropped = Math.max(dropped, message.press);
    while (queue.length > 0 && queue[0].press <= dropped) queue.shift();
  }
  wake();
};
