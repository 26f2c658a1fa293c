// The messages between the page (main.js), the program (worker.js), its
// helpers (helper.js, through stretches.js) and the screen (screen.js): each
// type's name, and what it carries, in one place. Loaded by all of them;
// every message is an object whose `type` is one of these.
//
// The page starts the program and hands it a port to the screen; the program
// sends everything it has to say through that port. The screen shows each
// picture and passes the other messages on to the page, each once the
// pictures before it are on the screen, with `from` set to the start of the
// program it came from.
'use strict';

// The files the program writes, for Save.
const Files = Object.freeze({ Sample: 'sample', Presses: 'presses' });

const Messages = Object.freeze({
  // page -> screen, once. { canvas }: the page's canvas, transferred.
  Canvas: 'canvas',
  // page -> screen, at each start. { port, generation }: the port the new
  // program talks through, and which start it is.
  Connect: 'connect',

  // page -> program, first. { screen, ratio, threads }: the other end of
  // that port, the window's device pixels per CSS pixel (the screen's, times
  // the window's zoom for a large minimum font size), and the workers that
  // make a press's sample (1: the program's alone; more: as many helpers).
  Start: 'start',
  // page -> program. One GO press: { n, r } the boxes' texts as typed,
  // `separator` the locale's decimal separator as a code point, `width` and
  // `height` the viewport in CSS pixels, `ratio` as for Start, read when GO
  // was pressed.
  Press: 'press',
  // page -> program. A file for the user to keep: `kind` one of Files.
  // Answered by File.
  Save: 'save',
  // page -> program. The Presses plot is `shown` or not, at `ratio` (as
  // for Start). Answered by Plot now and after each press while shown.
  ShowPlot: 'show-plot',

  // program -> screen -> page. The program has started: its generator is
  // seeded and its designed picture shown. { }
  Ready: 'ready',
  // program -> screen -> page. A picture: `pixels` an ArrayBuffer of its
  // RGBA bytes, `width` by `height` device pixels, transferred (to the
  // screen only, which hands the buffer back in Shown), `ratio` its device
  // pixels per CSS pixel, `clientWidth` and `clientHeight` the window's
  // client area in CSS pixels, which the picture covers at least,
  // `deviceWidth` and `deviceHeight` the same in the picture's device
  // pixels, `name` the file name it is saved under.
  Picture: 'picture',
  // program -> screen -> page. A press has ended: `error` the error box's
  // text as raised (what copying it gives) or null, `shown` the same as the
  // box shows it, `texts` what the press wrote, in order, for the
  // screen-reader text; `row` its row of the Presses table
  // ({ press, n, typedR, r, a, b }, texts) when it computed r, else null; `sample` the number of the last press that drew all its points,
  // whose sample can be saved, 0 when none has.
  Done: 'done',
  // program -> screen -> page. The answer to Save: `name` the file's name
  // and `blob` its contents, or `error` why it could not be made.
  File: 'file',
  // screen -> program. A picture is on the canvas: `pixels` its buffer,
  // transferred back to be filled again.
  Shown: 'shown',
  // program -> screen -> page. The Presses plot: `plot` an ImageBitmap of it
  // in device pixels, `ratio` its device pixels per CSS pixel, `label` its
  // text alternative.
  Plot: 'plot',
  // program -> screen -> page. The program could not start: { message }.
  Failed: 'failed',

  // program -> helper, first. { wasm }: the program's compiled module
  // (module.js), which the helper runs its own instance of.
  Code: 'code',
  // program -> helper. Make stretch `k` of press `press`'s stream, whose
  // generator's state at the press's start is `seed`, with at most `cap`
  // deviates. It may bring the buffers `deviates` and `ends` of an earlier
  // Made back, transferred, to be filled again.
  Stretch: 'stretch',
  // helper -> program. Stretch `k` of press `press`: `count` deviates, their
  // bytes at the start of the ArrayBuffer `deviates` and their ends (32-bit)
  // at the start of `ends`, both transferred and room for a whole stretch;
  // `count` -1 when it could not be made.
  Made: 'made',
  // program -> helper. Press `press` and those before it need nothing more:
  // what was asked for them and is not yet begun is dropped.
  Drop: 'drop',
});
