// A helper of the program's worker (worker.js, stretches.js): a module of
// its own that makes stretches of a press's sample, one request at a time,
// and sends each back as two transferable ArrayBuffers, the deviates' bytes
// exactly as the module holds them and their ends.
'use strict';

importScripts('messages.js', 'pvorbel.js');

let program = null;
const queue = []; // requests not yet begun, oldest first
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

function make({ press, seed, k, cap }) {
  const count = program._PVorbelMakeStretch(seed, k, cap);
  if (count < 0) {
    postMessage({ type: Messages.Made, press, k, count });
    return;
  }
  const bytes = program._PVorbelExtendedBytes();
  const at = program._PVorbelStretchDeviates();
  const endsAt = program._PVorbelStretchEnds();
  const deviates = program.HEAPU8.slice(at, at + count * bytes).buffer;
  const ends = program.HEAPU8.slice(endsAt, endsAt + count * 4).buffer;
  postMessage({ type: Messages.Made, press, k, count, deviates, ends }, [deviates, ends]);
}

self.onmessage = (event) => {
  const message = event.data;
  if (message.type === Messages.Stretch) {
    queue.push(message);
  } else if (message.type === Messages.Drop) {
    dropped = Math.max(dropped, message.press);
    while (queue.length > 0 && queue[0].press <= dropped) queue.shift();
  }
  wake();
};

createPVorbel({})
  .then((module) => {
    program = module;
    wake();
  })
  .catch((error) => {
    // As the worker's error, which its owner hears of.
    setTimeout(() => {
      throw error;
    });
  });
