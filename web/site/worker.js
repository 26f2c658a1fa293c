// The program, off the page's thread: the WebAssembly module (pvorbel.js and
// pvorbel.wasm, built from the same C++ as the desktop program) with its
// generator and picture, and the helper workers that make a press's sample
// with it (stretches.js). It runs one press per message and sends the screen
// each picture the press shows: at its start, every 95 ms while the markers
// are drawn, before the line, and at its end. It also writes the files the
// page asks for and draws the Presses plot. Everything it says goes through
// the port to the screen (screen.js), which passes it on to the page.
'use strict';

importScripts('messages.js', 'stretches.js', 'pvorbel.js', 'module.js');

const FontFamily = 'PVorbel';
const Ink = 0xff000000; // black, as RGBA bytes read little-endian

let program = null;
let screen = null; // the port to the screen, from the page's Start
let pressing = false;
let texts = []; // what the press wrote, for the page's screen-reader text

// A canvas to lay text out on and read it back from.
const scratch = new OffscreenCanvas(1, 1);
const scratchContext = scratch.getContext('2d', { willReadFrequently: true });

function fontFor(pixels) {
  return `${pixels}px ${FontFamily}`;
}

// The font's pixel size for the canvas's font height: a negative height is
// the character height, a positive one the whole cell (ascent and descent),
// the largest size whose cell fits.
const pixelSizes = new Map();
function pixelSizeFor(height) {
  if (height < 0) return -height;
  if (height === 0) return 16;
  if (pixelSizes.has(height)) return pixelSizes.get(height);
  let size = Math.min(height, 4096);
  for (; size > 1; --size) {
    const metrics = cellOf(size);
    if (metrics.ascent + metrics.descent <= height) break;
  }
  pixelSizes.set(height, size);
  return size;
}

function cellOf(size) {
  scratchContext.font = fontFor(size);
  const m = scratchContext.measureText('Mg');
  return { ascent: Math.ceil(m.fontBoundingBoxAscent), descent: Math.ceil(m.fontBoundingBoxDescent) };
}

// The canvas's TextOut (web/WebText.cpp): the cells in the brush colour while
// the brush is solid, then every pixel the glyphs cover at least half in
// black, as plain pixels like the rest of the picture. The text is laid out
// in CSS pixels (x, y, the font's size and metrics) and drawn in the
// picture's device pixels, num / den of them to a CSS pixel, a box's edge at
// x falling on device edge floor(x num / den) as everywhere in the picture.
function textOut(x, y, text, fontHeight, solid, brush, pixels, stride, width, height, num, den) {
  if (pressing && text.trim() !== '') texts.push(text.trim().replace(/\s+/g, ' '));
  const edge = (v) => Math.floor((v * num) / den);
  const size = pixelSizeFor(fontHeight);
  const cell = cellOf(size);
  const textWidth = Math.ceil(scratchContext.measureText(text).width);
  const cellHeight = fontHeight > 0 ? fontHeight : cell.ascent + cell.descent;
  if (textWidth <= 0 || cellHeight <= 0) return;
  // The cells in device pixels, and the part of them inside the picture.
  const left = edge(x);
  const top = edge(y);
  const boxWidth = edge(x + textWidth) - left;
  const boxHeight = edge(y + cellHeight) - top;
  const x0 = Math.max(left, 0);
  const y0 = Math.max(top, 0);
  const x1 = Math.min(left + boxWidth, width);
  const y1 = Math.min(top + boxHeight, height);
  if (x0 >= x1 || y0 >= y1) return;
  const heap = new Uint32Array(program.HEAPU8.buffer, pixels, stride * height);
  if (solid) {
    const paint = (0xff000000 | brush) >>> 0;
    for (let row = y0; row < y1; ++row) heap.fill(paint, row * stride + x0, row * stride + x1);
  }
  const ratio = num / den;
  scratch.width = boxWidth;
  scratch.height = boxHeight;
  scratchContext.font = fontFor(size);
  scratchContext.fillStyle = '#000';
  scratchContext.textBaseline = 'alphabetic';
  scratchContext.setTransform(ratio, 0, 0, ratio, x * ratio - left, y * ratio - top);
  scratchContext.fillText(text, 0, cell.ascent);
  scratchContext.setTransform(1, 0, 0, 1, 0, 0);
  const glyphs = scratchContext.getImageData(0, 0, boxWidth, boxHeight).data;
  for (let row = y0; row < y1; ++row) {
    for (let column = x0; column < x1; ++column) {
      const alpha = glyphs[((row - top) * boxWidth + (column - left)) * 4 + 3];
      if (alpha >= 128) heap[row * stride + column] = Ink;
    }
  }
}

// An image of the module's (web/WebPress.cpp, TImageView at View): where
// its RGBA bytes are, its size in device pixels, and its device pixels per
// CSS pixel.
function viewOf(view) {
  const [pixels, width, height] = program.HEAPU32.subarray(view / 4, view / 4 + 3);
  const ratio = program.HEAPF64[(view + 16) / 8];
  return { pixels, width, height, ratio };
}

// The plot goes to the page as an ImageBitmap, which the page shows as it
// is: all the copying happens here, off the page's thread.
const frame = new OffscreenCanvas(1, 1);
const frameContext = frame.getContext('2d');

function bitmapOf(view) {
  const { pixels, width, height, ratio } = viewOf(view);
  if (frame.width !== width || frame.height !== height) {
    frame.width = width;
    frame.height = height;
  }
  const bytes = new Uint8ClampedArray(program.HEAPU8.buffer, pixels, width * height * 4);
  frameContext.putImageData(new ImageData(bytes, width, height), 0, 0);
  return { bitmap: frame.transferToImageBitmap(), ratio };
}

// The picture goes to the screen as a copy of its bytes in a buffer that the
// screen hands back (Shown) once the canvas has them. A buffer comes back
// while the program waits for its helpers, or between presses, and is
// filled again: fresh memory for a picture, faulted in page by page, cost
// more than everything else about showing it. One is kept between presses,
// as large as the picture, as the canvas that made its bitmaps was before.
const pictureBuffers = [];
const SparePictureBuffers = 1;

function pictureBuffer(bytes) {
  while (pictureBuffers.length > 0) {
    const buffer = pictureBuffers.pop();
    if (buffer.byteLength === bytes) return buffer;
  }
  return new ArrayBuffer(bytes);
}

function pictureShown(message) {
  if (message.type === Messages.Shown && pictureBuffers.length < SparePictureBuffers)
    pictureBuffers.push(message.pixels);
}

function showPicture() {
  const { pixels: at, width, height, ratio } = viewOf(program._PVorbelPictureImage());
  const bytes = width * height * 4;
  const pixels = pictureBuffer(bytes);
  new Uint8Array(pixels).set(program.HEAPU8.subarray(at, at + bytes));
  screen.postMessage(
    {
      type: Messages.Picture,
      pixels,
      width,
      height,
      ratio,
      clientWidth: program._PVorbelClientWidth(),
      clientHeight: program._PVorbelClientHeight(),
      deviceWidth: program._PVorbelClientDeviceWidth(),
      deviceHeight: program._PVorbelClientDeviceHeight(),
      name: program.UTF8ToString(program._PVorbelPictureName()),
    },
    [pixels],
  );
}

// A text in the module's memory, for as long as the press needs it; a pasted
// document is too large for the stack the module's own helpers would use.
function newText(text) {
  const bytes = program.lengthBytesUTF8(text) + 1;
  const address = program._malloc(bytes);
  if (address === 0) throw new Error('out of memory');
  program.stringToUTF8(text, address, bytes);
  return address;
}

// A press may wait for its helpers' stretches (stretches.js), when the
// module puts its stack aside and the call's promise settles later.
async function press(message) {
  pressing = true;
  texts = [];
  const n = newText(message.n);
  const r = newText(message.r);
  let status;
  try {
    const types = ['number', 'number', 'number', 'number', 'number', 'number'];
    const args = [n, r, message.separator, message.width, message.height, message.ratio];
    status = await program.ccall('PVorbelPress', 'number', types, args, { async: true });
  } finally {
    program._free(n);
    program._free(r);
    pressing = false;
  }
  const row = program._PVorbelRow();
  screen.postMessage({
    type: Messages.Done,
    error: status === 0 ? null : program.UTF8ToString(program._PVorbelError()),
    shown: status === 0 ? null : program.UTF8ToString(program._PVorbelShownError()),
    texts,
    row: row === 0 ? null : rowOf(program.UTF8ToString(row)),
    sample: program._PVorbelSampleNumber(),
  });
  showPlot();
}

// A row of the Presses table as the module gives it: its cells' texts
// separated by tabs, which none of them can hold.
function rowOf(text) {
  const [press, n, typedR, r, a, b] = text.split('\t');
  return { press, n, typedR, r, a, b };
}

// A file the program writes comes in parts (Module.filePart), copies of its
// memory, each a Blob at once, so that the browser stores one part while the
// program writes the next; the file's Blob is then the parts joined, which
// copies nothing.
const FileKinds = { [Files.Sample]: 0, [Files.Presses]: 1 };
let fileParts = [];

function save(kind) {
  fileParts = [];
  let message;
  try {
    if (program._PVorbelSave(FileKinds[kind]) === 0) {
      const name = program.UTF8ToString(program._PVorbelFileName());
      message = { type: Messages.File, name, blob: new Blob(fileParts, { type: 'text/csv' }) };
    } else {
      message = { type: Messages.File, error: program.UTF8ToString(program._PVorbelFileError()) };
    }
  } finally {
    fileParts = [];
  }
  screen.postMessage(message);
}

// The Presses plot, while the page shows it: the ratio to draw it at.
let plotRatio = null;
function showPlot() {
  if (plotRatio === null) return;
  program._PVorbelPlot(plotRatio);
  const { bitmap: plot, ratio } = bitmapOf(program._PVorbelPlotImage());
  screen.postMessage(
    {
      type: Messages.Plot,
      plot,
      ratio,
      label: program.UTF8ToString(program._PVorbelPlotLabel()),
    },
    [plot],
  );
}

let startWith;
const startMessage = new Promise((resolve) => {
  startWith = resolve;
});

const ready = (async () => {
  const face = new FontFace(FontFamily, 'url(fonts/monapo.ttf)');
  self.fonts.add(face);
  await face.load();
  const wasm = await compileProgram();
  program = await createProgram(wasm, {
    textOut,
    showPicture,
    filePart: (part) => fileParts.push(new Blob([part])),
  });
  const start = await startMessage;
  program.stretches = new Stretches(start.threads > 1 ? start.threads : 0, wasm);
  program._PVorbelStart(start.ratio, start.threads);
  screen.postMessage({ type: Messages.Ready });
})().catch((error) => {
  // Without a screen yet, the page hears of it as the worker's error.
  if (!screen) throw error;
  screen.postMessage({ type: Messages.Failed, message: `The program could not start: ${error}` });
});

async function handle(message) {
  await ready;
  switch (message.type) {
    case Messages.Press:
      await press(message);
      break;
    case Messages.Save:
      save(message.kind);
      break;
    case Messages.ShowPlot:
      plotRatio = message.shown ? message.ratio : null;
      showPlot();
      break;
    default:
      break;
  }
}

// One message at a time, in order, as when a press never waited: what
// comes during a press is handled once it has ended. An error is the
// worker's, as it was.
let handled = Promise.resolve();
self.onmessage = (event) => {
  const message = event.data;
  if (message.type === Messages.Start) {
    screen = message.screen;
    screen.onmessage = (e) => pictureShown(e.data);
    startWith(message);
    return;
  }
  handled = handled
    .then(() => handle(message))
    .catch((error) =>
      setTimeout(() => {
        throw error;
      }),
    );
};
