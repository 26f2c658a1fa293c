// The page: the controls, the window's client area with its menu, the error
// and Presses dialogs and the locale's decimal separator. The program itself
// (the generator, the press and all its drawing, the presses and their files)
// runs in worker.js, and its pictures go to the canvas
// through screen.js, both off the page's thread, so that neither a long press
// nor a large picture ever holds the page up. The designed window comes from
// design.js, the messages' names from messages.js.
'use strict';

(() => {
  const client = document.getElementById('client');
  const canvas = document.getElementById('picture');
  const viewport = document.getElementById('viewport');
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
  const status = document.getElementById('status');
  const pressesBox = document.getElementById('presses');
  const pressesRows = document.querySelector('#presses-table tbody');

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

  // The workers that make a press's sample: one for each processor the
  // browser reports, at most DefaultThreads; threads=K in the page's
  // address asks for K (1 to MaxThreads), 1 making it on the program's
  // worker alone. Read at each start.
  const DefaultThreads = 8;
  const MaxThreads = 64;
  function pressThreads() {
    const asked = new URLSearchParams(location.search).get('threads');
    if (asked !== null && /^[0-9]{1,3}$/.test(asked) && Number(asked) >= 1 && Number(asked) <= MaxThreads)
      return Number(asked);
    return Math.max(1, Math.min(navigator.hardwareConcurrency || 1, DefaultThreads));
  }

  let worker = null;
  let running = false; // a press is under way
  let started = false; // the worker is ready and the program has not ended
  let shown = null; // the picture on the canvas: its client area in device pixels, its file name
  let sample = 0; // the last press that drew all its points, 0 before any

  function setControls() {
    exitButton.disabled = !started && !running;
    nEdit.disabled = !started;
    rEdit.disabled = !started;
    goButton.disabled = !started || running;
    document.body.setAttribute('aria-busy', running ? 'true' : 'false');
    client.dataset.state = !worker ? 'ended' : running ? 'pressing' : started ? 'idle' : 'starting';
    setMenu();
  }

  // The window's client area in CSS pixels (style.css cuts it to the
  // viewport); without a size, the designed one.
  function setClientSize(width, height) {
    if (width === undefined) {
      client.style.removeProperty('--client-width');
      client.style.removeProperty('--client-height');
      return;
    }
    client.style.setProperty('--client-width', `${width}px`);
    client.style.setProperty('--client-height', `${height}px`);
  }

  // The window's zoom: how much larger the browser's minimum font size makes
  // the page's text, 1 at the usual settings (style.css). Read at each start
  // and each press, as the device-pixel ratio is.
  let zoom = 1;
  function setZoom() {
    const root = getComputedStyle(document.documentElement);
    zoom = Math.max(1, parseFloat(root.fontSize) / parseFloat(root.getPropertyValue('--text-size')));
    document.documentElement.style.setProperty('--text-zoom', String(zoom));
  }

  // The device pixels per CSS pixel of the window: the screen's, times the
  // window's zoom.
  function windowRatio() {
    setZoom();
    return devicePixelRatio * zoom;
  }

  // The viewport in whole CSS pixels of the window, as a maximized window's
  // client area.
  function viewportSize() {
    setZoom();
    const { width, height } = viewport.getBoundingClientRect();
    return {
      width: Math.max(1, Math.floor(width / zoom)),
      height: Math.max(1, Math.floor(height / zoom)),
    };
  }

  // The screen shows the program's pictures on the canvas; it stays with the
  // page, and keeps the last picture when the program ends.
  const screen = new Worker('screen.js');
  {
    const offscreen = canvas.transferControlToOffscreen();
    screen.postMessage({ type: Messages.Canvas, canvas: offscreen }, [offscreen]);
  }

  // The error box, captioned with the program's title as on the desktop.
  // Shown: the text as the box shows it; Raised: as the program raised it,
  // which copying gives.
  let boxText = null;
  function showError(shown, raised = shown) {
    boxText = { shown, raised };
    errorCaption.textContent = Design.caption;
    errorText.textContent = shown;
    errorBox.showModal();
  }

  // The part from..to of the shown text as raised: the shown text is the
  // raised one with isolate controls added, so each character raised is
  // matched with the first equal one left in the shown text.
  function raisedPart(shown, raised, from, to) {
    let part = '';
    for (let i = 0, j = 0; i < shown.length && j < raised.length; ++i) {
      if (shown[i] !== raised[j]) continue;
      if (i >= from && i < to) part += shown[i];
      ++j;
    }
    return part;
  }

  // Copying from the box gives what the program raised, without the
  // controls that only keep the box's own words in their order.
  errorBox.addEventListener('copy', (event) => {
    const selection = document.getSelection();
    const node = errorText.firstChild;
    if (!boxText || !node || selection.rangeCount === 0) return;
    const range = selection.getRangeAt(0);
    if (!range.intersectsNode(node)) return;
    const from = range.startContainer === node ? range.startOffset : 0;
    const to = range.endContainer === node ? range.endOffset : node.length;
    const part = raisedPart(boxText.shown, boxText.raised, from, to);
    // A function, so that a "$" typed into a box is not taken for a pattern.
    const copied = selection.toString().replace(boxText.shown.slice(from, to), () => part);
    event.clipboardData.setData('text/plain', copied);
    event.preventDefault();
  });

  let generation = 0; // which start of the program is running
  // GO, when it had the focus as it was pressed. Disabled for the press, it
  // loses the focus, and gets it back when the press ends, so that the
  // keyboard is where it was, as on the desktop.
  let focusAfterPress = null;

  // What the program says, through the screen.
  screen.onmessage = (event) => {
    const message = event.data;
    // A word from a program that has ended since.
    if (message.from !== generation || !worker) return;
    switch (message.type) {
      case Messages.Picture:
        // The canvas's bitmap is in device pixels: one to a device pixel of
        // the screen at the ratio it was drawn at, scaled after a change of
        // zoom or screen until the next press.
        canvas.style.zoom = zoom / message.ratio;
        setClientSize(message.clientWidth, message.clientHeight);
        shown = { width: message.deviceWidth, height: message.deviceHeight, name: message.name };
        setMenu();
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
        sample = message.sample;
        if (message.row) addPressRow(message.row);
        setControls();
        // Unless the user has moved it since; before the error box opens, so
        // that closing the box returns the focus there.
        if (focusAfterPress && document.activeElement === document.body) focusAfterPress.focus();
        focusAfterPress = null;
        if (message.error !== null) showError(message.shown, message.error);
        break;
      case Messages.File:
        if (message.error) showError(message.error);
        else download(message.blob, message.name);
        break;
      case Messages.Plot:
        showPlot(message);
        break;
      default:
        break;
    }
  };

  // A fresh start, as when the program is run: the designed window, the
  // boxes' initial texts, a new generator in a new worker, which shows the
  // designed picture.
  function start() {
    started = false;
    running = false;
    sample = 0;
    setPressesRows([]);
    clearPlot();
    ended.hidden = true;
    setClientSize();
    nEdit.value = Design.nText;
    rEdit.value = `0${separator}0`;
    results.textContent = '';
    generation += 1;
    const channel = new MessageChannel();
    screen.postMessage({ type: Messages.Connect, port: channel.port1, generation }, [channel.port1]);
    worker = new Worker('worker.js');
    worker.postMessage(
      { type: Messages.Start, screen: channel.port2, ratio: windowRatio(), threads: pressThreads() },
      [channel.port2],
    );
    worker.onerror = (event) => {
      event.preventDefault();
      stop();
      showError(event.message || 'The program could not start.');
    };
    setControls();
  }

  // The program ends: the worker and everything in it (the generator, a
  // press under way, its helper workers) are gone at once; the picture
  // stays.
  function stop() {
    if (worker) worker.terminate();
    worker = null;
    started = false;
    running = false;
    focusAfterPress = null;
    menu.close(false);
    closePresses();
    setControls();
    ended.hidden = false;
  }

  goButton.addEventListener('click', () => {
    if (!started || running) return;
    focusAfterPress = document.activeElement === goButton ? goButton : null;
    running = true;
    setControls();
    // GO maximizes: the client area becomes the viewport at once, in the
    // window colour until the press's first picture fills it.
    const { width, height } = viewportSize();
    setClientSize(width, height);
    worker.postMessage({
      type: Messages.Press,
      n: nEdit.value,
      r: rEdit.value,
      separator: separator.codePointAt(0),
      width,
      height,
      ratio: windowRatio(),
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

  // A file the page hands to the browser's downloads.
  function download(blob, name) {
    const url = URL.createObjectURL(blob);
    const link = Object.assign(document.createElement('a'), { href: url, download: name });
    document.body.append(link);
    link.click();
    link.remove();
    // Once the download has surely started.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  // Said to a screen reader, once.
  function announce(text) {
    status.textContent = '';
    status.textContent = text;
  }

  // The picture as it stands: the client area of the canvas's last picture,
  // in its device pixels, as a PNG.
  function picturePNG() {
    const copy = new OffscreenCanvas(shown.width, shown.height);
    copy.getContext('2d').drawImage(canvas, 0, 0);
    return copy.convertToBlob({ type: 'image/png' });
  }

  // The clipboard takes a picture where the browser lets a page write one;
  // elsewhere the error box says so and what to do instead.
  function copyPicture() {
    const failed = (reason) =>
      showError(
        `The picture could not be copied: ${reason.replace(/\.$/, '')}. Save picture… downloads it as a file instead.`,
      );
    if (!navigator.clipboard?.write || typeof ClipboardItem === 'undefined') {
      failed('this browser does not let a page copy pictures');
      return;
    }
    // The item takes the picture's promise, so that the write starts while
    // the click still counts as the user's.
    navigator.clipboard
      .write([new ClipboardItem({ 'image/png': picturePNG() })])
      .then(() => announce('The picture is on the clipboard.'))
      .catch((error) => failed(error.message || String(error)));
  }

  function savePicture() {
    const { name } = shown;
    picturePNG().then((blob) => download(blob, name));
  }

  // The Presses dialog: beside the window, not modal. Closing it gives the
  // focus back to where it was when the dialog was asked for (ReturnTo), if
  // it was inside.
  let focusAfterPresses = null;
  function openPresses(returnTo) {
    if (!pressesBox.open) {
      focusAfterPresses = returnTo;
      pressesBox.show();
      askForPlot(true);
    }
    document.getElementById('presses-frame').focus();
  }

  function closePresses() {
    if (!pressesBox.open) return;
    const inside = pressesBox.contains(document.activeElement);
    pressesBox.close();
    askForPlot(false);
    if (inside && focusAfterPresses?.isConnected && !focusAfterPresses.disabled) focusAfterPresses.focus();
    focusAfterPresses = null;
  }

  // The table's rows: each press as { press, n, typedR, r, a, b }, texts.
  const pressesTable = document.getElementById('presses-table');
  const pressesEmpty = document.getElementById('presses-empty');
  function pressRow(press) {
    const row = document.createElement('tr');
    for (const text of [press.press, press.n, press.typedR, press.r, press.a, press.b])
      row.append(Object.assign(document.createElement('td'), { textContent: text }));
    return row;
  }
  function setPressesRows(rows) {
    pressesRows.replaceChildren(...rows.map(pressRow));
    pressesTable.hidden = rows.length === 0;
    pressesEmpty.hidden = rows.length > 0;
  }
  // A new press at the foot of the table, in view.
  function addPressRow(press) {
    const row = pressRow(press);
    pressesRows.append(row);
    pressesTable.hidden = false;
    pressesEmpty.hidden = true;
    if (pressesBox.open) row.scrollIntoView({ block: 'nearest' });
  }

  // The plot, drawn by the program at its own size in the window's device
  // pixels, while the dialog is open.
  const plot = document.getElementById('presses-plot');
  const plotRenderer = plot.getContext('bitmaprenderer');
  const plotLabel = plot.getAttribute('aria-label');
  // A new run's dialog shows no plot of the last run's until its own comes.
  function clearPlot() {
    plotRenderer.transferFromImageBitmap(null);
    plot.setAttribute('aria-label', plotLabel);
  }
  function askForPlot(visible) {
    if (worker) worker.postMessage({ type: Messages.ShowPlot, shown: visible, ratio: windowRatio() });
  }
  function showPlot(message) {
    plot.width = message.plot.width;
    plot.height = message.plot.height;
    plot.style.width = `${(message.plot.width / message.ratio) * zoom}px`;
    plot.style.height = `${(message.plot.height / message.ratio) * zoom}px`;
    plotRenderer.transferFromImageBitmap(message.plot);
    plot.setAttribute('aria-label', message.label);
  }
  document.getElementById('presses-save').addEventListener('click', () => {
    if (worker) worker.postMessage({ type: Messages.Save, kind: Files.Presses });
  });

  pressesBox.addEventListener('keydown', (event) => {
    if (event.key !== 'Escape') return;
    event.preventDefault();
    closePresses();
  });
  document.getElementById('presses-close').addEventListener('click', closePresses);

  const menu = new PopupMenu(document.getElementById('menu'), {
    'copy-picture': copyPicture,
    'save-picture': savePicture,
    'save-sample': () => worker.postMessage({ type: Messages.Save, kind: Files.Sample }),
    'show-presses': openPresses,
  });

  // What the menu offers now: the picture once there is one (also after
  // Exit, which keeps it), the rest while the program runs.
  function setMenu() {
    menu.enable('copy-picture', shown !== null);
    menu.enable('save-picture', shown !== null);
    menu.enable('save-sample', started && !running && sample > 0);
    menu.enable('show-presses', worker !== null);
  }

  // The menu opens at the pointer, or from the keyboard at the client
  // area's top-left corner below the controls' row.
  function openMenuOnPicture() {
    const { left, top } = client.getBoundingClientRect();
    canvas.focus();
    menu.open(left, top + 25 * zoom);
  }
  canvas.addEventListener('contextmenu', (event) => {
    event.preventDefault();
    // The Menu key and Shift+F10 are taken as keys below, where the browser
    // sends no event of its own for them.
    if (menu.isOpen) return;
    canvas.focus();
    menu.open(event.clientX, event.clientY);
  });
  canvas.addEventListener('keydown', (event) => {
    if (event.key === 'ContextMenu' || (event.key === 'F10' && event.shiftKey)) {
      event.preventDefault();
      openMenuOnPicture();
    }
  });
  // A long press on a touch screen, where the browser has no context menu
  // event of its own for it. The finger's lifting then does nothing more:
  // the browser would take it for a tap on the picture, which would take the
  // focus from the menu.
  {
    let held = null;
    let opened = false;
    const release = () => {
      if (held) clearTimeout(held.timer);
      held = null;
    };
    canvas.addEventListener('pointerdown', (event) => {
      release();
      opened = false;
      if (event.pointerType !== 'touch') return;
      const { clientX: x, clientY: y } = event;
      held = {
        x,
        y,
        timer: setTimeout(() => {
          held = null;
          if (!menu.isOpen) {
            opened = true;
            canvas.focus();
            menu.open(x, y);
          }
        }, 500),
      };
    });
    canvas.addEventListener('pointermove', (event) => {
      if (held && Math.hypot(event.clientX - held.x, event.clientY - held.y) > 10) release();
    });
    for (const type of ['pointerup', 'pointercancel']) canvas.addEventListener(type, release);
    canvas.addEventListener('touchend', (event) => {
      if (opened) event.preventDefault();
      opened = false;
    });
  }

  start();

  // Kept offline after the first visit, and installable (sw.js). Without a
  // service worker (an old browser, a file: address) the page works as
  // before, online.
  if ('serviceWorker' in navigator) {
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((error) => {
        console.warn(`The site will not work offline: ${error}`);
      });
    });
  }
})();
