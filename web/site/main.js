// The page: the controls, the picture on the canvas, the error dialog and the
// locale's decimal separator. The program itself (the generator, the press and
// all its drawing) runs in worker.js, off the page's thread, so that a long
// press never freezes the page; the page shows each picture the worker sends.
// The designed window comes from design.js, the messages' names from
// messages.js.
'use strict';

(() => {
  const client = document.getElementById('client');
  const canvas = document.getElementById('picture');
  const context = canvas.getContext('2d');
  const exitButton = document.getElementById('exit');
  const goButton = document.getElementById('go');
  const nEdit = document.getElementById('n');
  const rEdit = document.getElementById('r');
  const results = document.getElementById('results');
  const ended = document.getElementById('ended');
  const againButton = document.getElementById('again');
  const errorBox = document.getElementById('error');
  const errorCaption = document.getElementById('error-caption');
  const errorText = document.getElementById('error-text');

  // The decimal separator of the browser's locale: one character, "." when
  // the locale gives none or more than one.
  function localeSeparator() {
    try {
      const parts = new Intl.NumberFormat(navigator.languages).formatToParts(1.5);
      const decimal = parts.find((p) => p.type === 'decimal');
      if (decimal && [...decimal.value].length === 1) return decimal.value;
    } catch (e) {
      // An unknown locale: the full stop, as the desktop program falls back.
    }
    return '.';
  }
  let separator = localeSeparator();
  window.addEventListener('languagechange', () => {
    separator = localeSeparator();
  });

  let worker = null;
  let running = false; // a press is under way
  let started = false; // the worker is ready and the program has not ended

  function setControls() {
    exitButton.disabled = !started && !running;
    nEdit.disabled = !started;
    rEdit.disabled = !started;
    goButton.disabled = !started || running;
    document.body.setAttribute('aria-busy', running ? 'true' : 'false');
    client.dataset.state = !worker ? 'ended' : running ? 'pressing' : started ? 'idle' : 'starting';
  }

  // Gives the canvas (the client area) a new size, keeping what was drawn
  // where it was and the new area in the window colour.
  function resizeClient(width, height) {
    if (canvas.width === width && canvas.height === height) return;
    const keep = context.getImageData(0, 0, canvas.width, canvas.height);
    canvas.width = width;
    canvas.height = height;
    context.fillStyle = Design.btnFace;
    context.fillRect(0, 0, width, height);
    context.putImageData(keep, 0, 0);
  }

  function showPicture(message) {
    const image = new ImageData(new Uint8ClampedArray(message.pixels), message.width, message.height);
    context.putImageData(image, 0, 0);
  }

  // The error box, captioned with the program's title as on the desktop.
  function showError(text) {
    errorCaption.textContent = Design.caption;
    errorText.textContent = text;
    errorBox.showModal();
  }

  function onMessage(event) {
    const message = event.data;
    switch (message.type) {
      case Messages.Picture:
        showPicture(message);
        break;
      case Messages.Ready:
        started = true;
        setControls();
        // As on the desktop, the first control has the focus at the start.
        if (document.activeElement === document.body) exitButton.focus();
        break;
      case Messages.Failed:
        stop();
        showError(message.message);
        break;
      case Messages.Done:
        running = false;
        if (message.texts.length > 0) results.textContent = message.texts.join('; ');
        setControls();
        if (message.error !== null) showError(message.error);
        break;
      default:
        break;
    }
  }

  // A fresh start, as when the program is run: the designed window, the
  // boxes' initial texts, a new generator in a new worker.
  function start() {
    started = false;
    running = false;
    ended.hidden = true;
    canvas.width = Design.clientWidth;
    canvas.height = Design.clientHeight;
    context.fillStyle = Design.btnFace;
    context.fillRect(0, 0, Design.clientWidth, Design.clientHeight);
    nEdit.value = Design.nText;
    rEdit.value = `0${separator}0`;
    results.textContent = '';
    worker = new Worker('worker.js');
    worker.onmessage = onMessage;
    worker.onerror = (event) => {
      event.preventDefault();
      stop();
      showError(event.message || 'The program could not start.');
    };
    setControls();
  }

  // The program ends: the worker and everything in it (the generator, a
  // press under way) are gone at once; the picture stays.
  function stop() {
    if (worker) worker.terminate();
    worker = null;
    started = false;
    running = false;
    setControls();
    ended.hidden = false;
  }

  goButton.addEventListener('click', () => {
    if (!started || running) return;
    running = true;
    setControls();
    // GO maximizes: the client area becomes the whole viewport.
    const width = window.innerWidth;
    const height = window.innerHeight;
    resizeClient(Math.max(width, 1), Math.max(height, 1));
    worker.postMessage({
      type: Messages.Press,
      n: nEdit.value,
      r: rEdit.value,
      separator: separator.codePointAt(0),
      width: canvas.width,
      height: canvas.height,
    });
  });

  exitButton.addEventListener('click', () => {
    stop();
    againButton.focus();
  });

  againButton.addEventListener('click', () => {
    start();
    exitButton.focus();
  });

  start();
})();
