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

let canvas = null;
let context = null;
let program = null; // the port from the running program

// A frame of the canvas is handed on when the screen's task ends; an
// animation frame's callback runs after that.
const afterFrame = self.requestAnimationFrame
  ? (then) => self.requestAnimationFrame(() => then())
  : (then) => setTimeout(then, 16);

// A picture's pixels are put into the canvas's own bitmap, which stays for
// every picture of its size, and their buffer goes back to the program to be
// filled again: after the first pictures of a press no memory is allocated
// for one, and a large picture's fresh memory costs more than all its
// copying.
function fromProgram(from, port, event) {
  const { pixels, width, height, ...rest } = event.data;
  if (pixels) {
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
    }
    context.putImageData(new ImageData(new Uint8ClampedArray(pixels), width, height), 0, 0);
    port.postMessage({ type: Messages.Shown, pixels }, [pixels]);
  }
  afterFrame(() => postMessage({ ...rest, from }));
}

self.onmessage = (event) => {
  const message = event.data;
  switch (message.type) {
    case Messages.Canvas:
      canvas = message.canvas;
      context = canvas.getContext('2d');
      break;
    case Messages.Connect: {
      // A new start: the old program's port is closed and the canvas
      // cleared until the new program's first picture.
      program?.close();
      const port = message.port;
      const from = message.generation;
      program = port;
      port.onmessage = (e) => fromProgram(from, port, e);
      context.clearRect(0, 0, canvas.width, canvas.height);
      break;
    }
    default:
      break;
  }
};
