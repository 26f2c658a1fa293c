// The screen: shows the program's pictures on the page's canvas from a
// thread of its own, so that the page's thread never handles a picture,
// however large, and a long press's pictures show while the program is busy.
// It passes on to the page whatever else the program says, each message once
// every picture sent before it is on the screen: when the page hears that a
// press has ended, its last picture is what the canvas shows.
//
// The page hands it the canvas once, then at each start of the program a port
// that the program talks through (messages.js).
'use strict';

importScripts('messages.js');

let renderer = null;
let program = null; // the port from the running program

// A frame of the canvas is handed on when the screen's task ends; an
// animation frame's callback runs after that.
const afterFrame = self.requestAnimationFrame
  ? (then) => self.requestAnimationFrame(() => then())
  : (then) => setTimeout(then, 16);

function fromProgram(from, event) {
  const { bitmap, ...rest } = event.data;
  if (bitmap) renderer.transferFromImageBitmap(bitmap);
  afterFrame(() => postMessage({ ...rest, from }));
}

self.onmessage = (event) => {
  const message = event.data;
  switch (message.type) {
    case Messages.Canvas:
      renderer = message.canvas.getContext('bitmaprenderer');
      break;
    case Messages.Connect: {
      // A new start: the old program's port is closed and the canvas
      // cleared until the new program's first picture.
      program?.close();
      program = message.port;
      const from = message.generation;
      program.onmessage = (e) => fromProgram(from, e);
      renderer.transferFromImageBitmap(null);
      break;
    }
    default:
      break;
  }
};
