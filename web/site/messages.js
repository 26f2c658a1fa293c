// The messages between the page (main.js) and the program's worker
// (worker.js): each type's name, and what it carries, in one place. Loaded by
// both; every message is an object whose `type` is one of these.
'use strict';

const Messages = Object.freeze({
  // page -> worker. One GO press: { n, r } the boxes' texts as typed,
  // `separator` the locale's decimal separator as a code point, `width` and
  // `height` the client area in CSS pixels.
  Press: 'press',

  // worker -> page. The program has started: its generator is seeded and its
  // designed picture was sent. { }
  Ready: 'ready',
  // worker -> page. The picture as it stands: { width, height } in device
  // pixels, `pixels` their RGBA bytes row by row (an ArrayBuffer, handed
  // over).
  Picture: 'picture',
  // worker -> page. A press has ended: `error` the error box's text or null,
  // `texts` what the press wrote, in order, for the screen-reader text.
  Done: 'done',
  // worker -> page. The program could not start: { message }.
  Failed: 'failed',
});
