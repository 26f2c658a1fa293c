// The browser edition in Debian's Chromium, driven as its users drive it, its
// pictures held to the core's numbers by the desktop's own checker.
//
//   node tests/web/e2e.mjs SITE CHECKER
//
// SITE: the built site (build-web/site); CHECKER: the native e2e_check, which
// recomputes a press's markers, axes and line for a client size.

import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, relative, resolve, sep } from 'node:path';
import { after, before, describe, test } from 'node:test';

import {
  canvasPNG,
  canvasSize,
  captureDownloads,
  launch,
  open,
  pressGO,
  pressWith,
  serve,
  typeInto,
  waitIdle,
} from '../../scripts/web/browser.mjs';

const [site, checker] = process.argv.slice(2).map((p) => resolve(p));
assert.ok(site && checker, 'usage: e2e.mjs SITE CHECKER');

const Width = 1280;
const Height = 900;
const work = mkdtempSync(join(tmpdir(), 'pvorbel-web-'));
let server;
let browser;
let downloads;

before(async () => {
  server = await serve(site);
  browser = await launch();
  downloads = await captureDownloads(browser, work);
});
after(async () => {
  await browser?.close();
  await server?.close();
  rmSync(work, { recursive: true, force: true });
});

let shots = 0;
// Runs the desktop's checker on the canvas: exit status 0 when the picture is
// that of the given press, with every press so far made with N and R.
// Client: the client area's size in CSS pixels and its device pixels per CSS
// pixel; by default the canvas's size at ratio 1.
async function checkPress(page, n, r, press, client = undefined) {
  return (await runChecker(page, n, r, press, client)).ok;
}

// The same, with what the checker computed and printed.
async function runChecker(page, n, r, press, client = undefined) {
  const file = join(work, `shot-${++shots}.png`);
  writeFileSync(file, await canvasPNG(page));
  const { width, height, ratio } = client ?? { ...(await canvasSize(page)), ratio: 1 };
  const args = ['press', file, '0', '0', String(width), String(height), n, r, String(press), String(ratio)];
  try {
    return { ok: true, output: execFileSync(checker, args, { encoding: 'utf8' }) };
  } catch (error) {
    if (error.status === 1) return { ok: false, output: error.stdout };
    throw error;
  }
}

// A PNG's size in pixels, from its header.
function pngSize(png) {
  assert.equal(png.subarray(1, 4).toString('latin1'), 'PNG');
  return { width: png.readUInt32BE(16), height: png.readUInt32BE(20) };
}

// Whether two PNGs have the same size and the same pixels, as the desktop's
// checker reads them.
function samePicture(a, b) {
  const { width, height } = pngSize(a);
  assert.deepEqual(pngSize(b), { width, height }, 'the pictures\' sizes');
  const [fileA, fileB] = [a, b].map((png) => {
    const file = join(work, `same-${++shots}.png`);
    writeFileSync(file, png);
    return file;
  });
  try {
    execFileSync(checker, ['same', fileA, fileB, '0', '0', String(width), String(height)], { stdio: 'pipe' });
    return true;
  } catch (error) {
    if (error.status === 1) return false;
    throw error;
  }
}

// The client area's menu: whether it is open, and each item's text and
// whether it can be chosen.
async function menuShown(page) {
  return page.$eval('#menu', (menu) =>
    menu.hidden
      ? null
      : [...menu.querySelectorAll('[role="menuitem"]')].map(
          (item) => `${item.textContent}${item.getAttribute('aria-disabled') === 'true' ? ' (disabled)' : ''}`,
        ),
  );
}

// Opens the menu with the right button on the picture and chooses an item.
async function fromMenu(page, item, at = { x: 450, y: 150 }) {
  await page.mouse.click(at.x, at.y, { button: 'right' });
  assert.notEqual(await menuShown(page), null, 'the menu did not open');
  await page.click(`#menu [role="menuitem"]:nth-child(${MenuItems.indexOf(item) + 1})`);
}

const MenuItems = ['Copy picture', 'Save picture…', 'Save sample as CSV…', 'Presses…'];

async function results(page) {
  return page.$eval('#results', (e) => e.textContent);
}

// The error dialog, if open: its caption and its text as copying it gives
// (the whole text selected, then a copy as Ctrl+C sends it).
async function dialogShown(page) {
  return page.evaluate(() => {
    const box = document.getElementById('error');
    if (!box.open) return null;
    const text = box.querySelector('#error-text');
    document.getSelection().selectAllChildren(text);
    const clipboard = new DataTransfer();
    text.dispatchEvent(new ClipboardEvent('copy', { clipboardData: clipboard, bubbles: true, cancelable: true }));
    document.getSelection().removeAllRanges();
    return { caption: box.querySelector('#error-caption').textContent, text: clipboard.getData('text/plain') };
  });
}

async function closeDialog(page) {
  await page.keyboard.press('Enter'); // the OK button has the focus
  await page.waitForFunction(() => !document.getElementById('error').open, { timeout: 5000 });
}

// "N =" and "R =" are painted on the canvas: ink in their boxes, none
// between. Scale: the canvas's pixels per designed pixel.
async function expectLabelsPainted(page, scale = 1) {
  const ink = await page.$eval(
    '#picture',
    (canvas, scale) => {
      const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext('2d');
      copy.drawImage(canvas, 0, 0);
      const count = (...box) => {
        const [x, y, w, h] = box.map((v) => Math.round(v * scale));
        return [...copy.getImageData(x, y, w, h).data].filter((v, i) => i % 4 === 0 && v < 128).length;
      };
      return { n: count(176, 0, 28, 19), r: count(296, 0, 28, 19), between: count(210, 0, 80, 19) };
    },
    scale,
  );
  assert.ok(ink.n > 0 && ink.r > 0 && ink.between === 0, `at ${scale}: ${JSON.stringify(ink)}`);
}

// The controls' designed boxes: left, top, width, height.
const Controls = { exit: [0, 0, 75, 25], n: [208, 0, 57, 24], go: [80, 0, 75, 25], r: [328, 0, 81, 24] };

// Each control in its designed box times the window's zoom, in CSS pixels
// of the page, and its text inside it whole (with room for the edges).
async function expectControlsWhole(page, zoom, what) {
  const controls = await page.evaluate((ids) => {
    return ids.map((id) => {
      const control = document.getElementById(id);
      const { left, top, width, height } = control.getBoundingClientRect();
      const text = Object.assign(document.createElement('span'), {
        textContent: control.tagName === 'INPUT' ? control.value : control.textContent,
      });
      text.style.cssText = `position: absolute; white-space: pre; font: ${getComputedStyle(control).font}`;
      control.parentElement.append(text);
      const fits = text.getBoundingClientRect();
      text.remove();
      return { id, box: [left, top, width, height], text: [fits.width, fits.height] };
    });
  }, Object.keys(Controls));
  for (const { id, box, text } of controls) {
    assert.deepEqual(box, Controls[id].map((v) => v * zoom), `${what}: #${id}`);
    assert.ok(text[0] <= box[2] - 4 && text[1] <= box[3] - 4, `${what}: #${id}'s text of ${text} in ${box}`);
  }
}

// A key with its modifiers held, as 'Shift+Tab'.
async function chord(page, keys) {
  const [key, ...held] = keys.split('+').reverse();
  for (const modifier of held) await page.keyboard.down(modifier);
  await page.keyboard.press(key);
  for (const modifier of held) await page.keyboard.up(modifier);
}

// The page's workers by script name, sorted, once they are Expected or 5 s
// on: the browser tells of a worker's start and end as they come.
async function workersOf(page, expected) {
  const names = () => page.workers().map((worker) => worker.url().split('/').pop()).sort();
  for (const end = Date.now() + 5000; Date.now() < end; await new Promise((resolve) => setTimeout(resolve, 50)))
    if (JSON.stringify(names()) === JSON.stringify(expected)) break;
  return names();
}

// A new page of the site; Threads: the workers that make a press's sample,
// as the page's address asks (?threads=), else the page's own choice.
async function fresh({ threads, ...options } = {}) {
  const url = threads === undefined ? server.url : `${server.url}?threads=${threads}`;
  return open(browser, url, { width: Width, height: Height, ...options });
}

// axe-core (pinned in scripts/web), put into the page by the test.
const axeSource = readFileSync(
  createRequire(new URL('../../scripts/web/package.json', import.meta.url)).resolve('axe-core/axe.min.js'),
  'utf8',
);

// axe's checks of the WCAG 2.1 A and AA rules on the page as it stands. What
// axe cannot decide (say, a text over the picture, whose contrast it cannot
// measure) fails as well: every text the page sets is to be checked.
async function expectNoViolations(page, state) {
  const found = await page.evaluate(async (source) => {
    if (!window.axe) (0, eval)(source);
    const { violations, incomplete } = await window.axe.run(document, {
      runOnly: { type: 'tag', values: ['wcag2a', 'wcag2aa', 'wcag21a', 'wcag21aa'] },
      resultTypes: ['violations', 'incomplete'],
    });
    return [...violations, ...incomplete].flatMap((rule) =>
      rule.nodes.map((node) => `${rule.id} at ${node.target.join(' ')}: ${node.failureSummary}`),
    );
  }, axeSource);
  assert.deepEqual(found, [], `${state}:\n${found.join('\n')}`);
}

// The element with the focus shows it: its outline, drawn and then hidden,
// changes the lightness of at least as many pixels as the element's edge has
// (a two-pixel ring inside it has more), by a contrast of 3:1 or more, so
// that the focus is seen without telling colours apart.
async function expectFocusSeen(page, state) {
  const box = await page.evaluate(() => {
    const focused = document.activeElement;
    if (!focused || focused === document.body) return null;
    const { x, y, width, height } = focused.getBoundingClientRect();
    return { id: focused.id, x, y, width, height };
  });
  assert.ok(box, `${state}: nothing has the focus`);
  const clip = {
    x: Math.max(0, Math.floor(box.x) - 4),
    y: Math.max(0, Math.floor(box.y) - 4),
    width: Math.ceil(box.width) + 8,
    height: Math.ceil(box.height) + 8,
  };
  const seen = await page.screenshot({ clip, encoding: 'base64' });
  const hidden = await page.addStyleTag({ content: '* { outline-style: none !important; }' });
  const unseen = await page.screenshot({ clip, encoding: 'base64' });
  await hidden.evaluate((style) => style.remove());
  const changed = await page.evaluate(async (pictures) => {
    const pixels = await Promise.all(
      pictures.map(async (base64) => {
        const bitmap = await createImageBitmap(await (await fetch(`data:image/png;base64,${base64}`)).blob());
        const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext('2d');
        context.drawImage(bitmap, 0, 0);
        return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
      }),
    );
    // Relative luminance, as WCAG defines it.
    const linear = (v) => (v <= 10.31475 ? v / 3294.6 : ((v / 255 + 0.055) / 1.055) ** 2.4);
    const luminance = (d, i) => 0.2126 * linear(d[i]) + 0.7152 * linear(d[i + 1]) + 0.0722 * linear(d[i + 2]);
    let count = 0;
    for (let i = 0; i < pixels[0].length; i += 4) {
      const [a, b] = [luminance(pixels[0], i), luminance(pixels[1], i)];
      if ((Math.max(a, b) + 0.05) / (Math.min(a, b) + 0.05) >= 3) ++count;
    }
    return count;
  }, [seen, unseen]);
  const edge = 2 * (box.width + box.height);
  assert.ok(changed >= edge, `${state}: the focus on #${box.id} changes ${changed} pixels, fewer than its edge's ${edge}`);
}

// What a screen reader says as the page changes, read from Chromium's
// accessibility tree: each object the focus moves to (with its value and
// description, and first the dialog or menu it enters), and each new text of
// a live region. Listen starts; each heard gives what was said since.
async function listen(page) {
  await page.evaluate(() => {
    window.focusMoves_ = [document.activeElement];
    document.addEventListener('focusin', (e) => window.focusMoves_.push(e.target), true);
  });
  page.liveTexts_ = new Map();
}

async function heard(page) {
  const said = [];
  const describe = (node) =>
    `${node.role} "${node.name}"${node.value ? ` ${node.value}` : ''}${node.description ? `: ${node.description}` : ''}`;
  const moves = await page.evaluateHandle(() => window.focusMoves_.splice(0));
  for (const move of await moves.getProperties().then((p) => [...p.values()])) {
    // An object that has left the tree since (the page behind a modal
    // dialog) was cut short by what followed.
    const node = await page.accessibility.snapshot({ root: move.asElement() });
    if (!node) continue;
    const within = 'dialog, [role="menu"]';
    const entered = await move.evaluate((e, within) => {
      const dialog = e.closest(within);
      const before = window.lastFocus_;
      window.lastFocus_ = e;
      return dialog !== null && !dialog.contains(before);
    }, within);
    if (entered) {
      const dialog = await move.evaluateHandle((e, within) => e.closest(within), within);
      said.push(describe(await page.accessibility.snapshot({ root: dialog.asElement() })));
    }
    said.push(describe(node));
  }
  const text = (node) => (node.role === 'StaticText' ? node.name : (node.children ?? []).map(text).join(''));
  for (const region of await page.$$('[aria-live]')) {
    const node = await page.accessibility.snapshot({ root: region, interestingOnly: false });
    if (!node) continue; // behind a modal dialog
    const now = text(node);
    const id = await region.evaluate((e) => e.id);
    if (now !== '' && now !== page.liveTexts_.get(id)) said.push(`${node.live}: ${now}`);
    page.liveTexts_.set(id, now);
  }
  return said;
}

describe('the browser edition', () => {
  test('opens at the designed size with the designed controls and labels', async () => {
    const page = await fresh();
    assert.deepEqual(await canvasSize(page), { width: 529, height: 201 });
    assert.equal(await page.$eval('#n', (e) => e.value), '5');
    assert.equal(await page.$eval('#r', (e) => e.value), '0.0');
    // What assistive technology sees: real buttons and text boxes, by name.
    const controls = [];
    const walk = (node) => {
      if (['button', 'textbox'].includes(node.role)) controls.push(`${node.role} ${node.name}`);
      (node.children ?? []).forEach(walk);
    };
    walk(await page.accessibility.snapshot({ interestingOnly: true }));
    assert.deepEqual(controls, ['button Exit', 'textbox N =', 'button GO', 'textbox R =']);
    // Tab order as on the desktop: Exit, N, GO, R.
    const order = [];
    await page.focus('#exit');
    for (let i = 0; i < 4; ++i) {
      order.push(await page.evaluate(() => document.activeElement.id));
      await page.keyboard.press('Tab');
    }
    assert.deepEqual(order, ['exit', 'n', 'go', 'r']);
    await expectLabelsPainted(page);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('GO maximizes and draws what the core computes, press after press, on one worker or with helpers', async () => {
    // The presses of a row: the first and second press, whose pictures the
    // checker holds to the core's numbers, then one of many stretches and
    // one more, each at once after the last, so that a helper's answer for
    // a press that has ended would meet the next one.
    const Presses = [
      ['5', '0.0', 'R = -0.039834; a = -0.0503804671 b = -0.147217649'],
      ['5', '0.0', 'R = -0.64803; a = -1.28552975 b = 0.134812584'],
      ['20000', '0.5'],
      ['5', '0.0'],
    ];
    // Each press's texts and picture on one worker, the first row.
    let alone = null;
    let page = null;
    for (const threads of [1, 4]) {
      const row = `with ${threads} worker${threads > 1 ? 's' : ''}`;
      page = await fresh({ threads });
      const shown = [];
      for (const [i, [n, r, texts]] of Presses.entries()) {
        const what = `press ${i + 1} ${row}`;
        await pressWith(page, n, r);
        assert.deepEqual(await canvasSize(page), { width: Width, height: Height }, what);
        if (texts) {
          assert.equal(await results(page), texts, what);
          assert.ok(await checkPress(page, n, r, i + 1), `${what} is not what the core computes`);
          assert.equal(await checkPress(page, n, r, i + 2), false, `the checker accepts the wrong press for ${what}`);
        }
        shown.push({ texts: await results(page), picture: await canvasPNG(page) });
        if (alone) {
          assert.equal(shown[i].texts, alone[i].texts, what);
          assert.ok(samePicture(shown[i].picture, alone[i].picture), `${what}: not one worker's picture`);
        }
      }
      assert.deepEqual(page.errors, [], row);
      alone ??= shown;
      if (threads === 1) await page.close();
    }

    // A smaller viewport later leaves what was drawn where it was.
    const before = await canvasPNG(page);
    await page.setViewport({ width: 800, height: 600 });
    assert.deepEqual(await canvasSize(page), { width: Width, height: Height });
    assert.ok(before.equals(await canvasPNG(page)));
    await page.close();
  });

  test('after GO the page is the viewport exactly: no scrollbar at any size or zoom', async () => {
    // The size of the page, and how much of the viewport scrollbars take.
    const measure = (page) =>
      page.evaluate(() => {
        const root = document.documentElement;
        return {
          page: [root.scrollWidth, root.scrollHeight],
          viewport: [innerWidth, innerHeight],
          scrollbars: [innerWidth - root.clientWidth, innerHeight - root.clientHeight],
        };
      });
    for (const [width, height, ratio] of [[1280, 900, 1], [800, 600, 1], [1031, 517, 1], [640, 450, 2]]) {
      const size = `${width} x ${height} at ${ratio * 100}%`;
      const page = await fresh({ width, height, ratio });
      await pressGO(page);
      const after = await measure(page);
      assert.deepEqual(after.page, after.viewport, `${size}: the page after GO`);
      assert.deepEqual(after.scrollbars, [0, 0], size);
      // A smaller viewport later cuts the picture off, as a smaller window would.
      await page.setViewport({ width: width - 100, height: height - 100, deviceScaleFactor: ratio });
      assert.deepEqual((await measure(page)).scrollbars, [0, 0], `${size}, then smaller`);
      // This browser does show scrollbars where a page needs them.
      await page.evaluate(() => {
        document.body.append(Object.assign(document.createElement('div'), { id: 'tall', style: 'height: 300vh' }));
      });
      assert.ok((await measure(page)).scrollbars[0] > 0, `${size}: no scrollbar for a tall page`);
      await page.close();
    }
  });

  test('at device-pixel ratios 1, 1.5 and 2 the picture is drawn in device pixels', async () => {
    // An odd client area, so that at 1.5 its edges fall inside device pixels.
    const [width, height] = [801, 601];
    for (const ratio of [1, 1.5, 2]) {
      const page = await fresh({ width, height, ratio });
      const device = (v) => Math.floor(v * ratio);
      assert.deepEqual(await canvasSize(page), { width: device(529), height: device(201) }, `designed at ${ratio}`);
      // The browser's zoom of 150% or 200% gives these ratios too: the
      // controls hold their texts, the painted labels stand beside them.
      await expectControlsWhole(page, 1, `at ${ratio}`);
      await expectLabelsPainted(page, ratio);
      await pressGO(page);
      assert.deepEqual(await canvasSize(page), { width: device(width), height: device(height) }, `after GO at ${ratio}`);
      assert.ok(await checkPress(page, '5', '0.0', 1, { width, height, ratio }), `the press at ${ratio}`);
      // The screen shows the bitmap one device pixel to one, unscaled: below
      // the controls, the page as shown is the canvas as drawn.
      const screen = join(work, `screen-${++shots}.png`);
      await page.screenshot({ path: screen });
      const canvas = join(work, `canvas-${shots}.png`);
      writeFileSync(canvas, await canvasPNG(page));
      const below = device(26);
      const same = ['same', screen, canvas, '0', String(below), String(device(width)), String(device(height) - below)];
      assert.doesNotThrow(() => execFileSync(checker, same, { stdio: 'pipe' }), `the screen at ${ratio}`);
      await page.close();
    }
  });

  test('a phone held upright: a tap on GO gives a client area the page\'s width, every point inside', async () => {
    const page = await fresh({ width: 390, height: 844, ratio: 3, touch: true });
    // Tapping the boxes and the buttons works as clicking.
    await page.tap('#n');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'n');
    await pressGO(page, 120000, { tap: true });
    // The client area, the picture's visible part, spans the page; the
    // picture may be larger (it never shrinks), but nothing scrolls.
    const layout = await page.evaluate(() => {
      const canvas = document.getElementById('picture').getBoundingClientRect();
      const client = document.getElementById('client').getBoundingClientRect();
      const root = document.documentElement;
      return {
        canvas: [canvas.width, canvas.height],
        client: [client.width, client.height],
        page: [root.scrollWidth, root.scrollHeight],
        viewport: [innerWidth, innerHeight],
      };
    });
    assert.deepEqual(layout.page, layout.viewport, 'no scrolling');
    const [width, height] = layout.client;
    assert.equal(width, 390, 'the client area spans the page');
    assert.ok(layout.canvas[0] >= width && layout.canvas[1] >= height, JSON.stringify(layout));
    assert.ok(height <= (4 * width) / 3, `client area ${width} x ${height}`);
    // Where the press put the points and the line's ends, by the core's
    // numbers and the press's mapping, and the picture as the checker sees it.
    const check = await runChecker(page, '5', '0.0', 1, { width, height, ratio: 3 });
    assert.ok(check.ok, check.output);
    const line = check.output.match(/line \((-?\d+), (-?\d+)\)-\((-?\d+), (-?\d+)\)/).slice(1).map(Number);
    const markers = [...check.output.match(/markers centred at(.*)/)[1].matchAll(/\((-?\d+), (-?\d+)\)/g)].map(
      (m) => [Number(m[1]), Number(m[2])],
    );
    assert.equal(markers.length, 5);
    for (const [x, y] of [...markers, [line[0], line[1]], [line[2], line[3]]])
      assert.ok(x - 2 >= 0 && x + 2 <= width && y - 2 >= 25 && y + 2 <= height, `(${x}, ${y}) in ${width} x ${height}`);
    // A long press on the picture opens its menu where the finger is; a tap
    // elsewhere closes it.
    await page.touchscreen.touchStart(200, 300);
    await new Promise((resolve) => setTimeout(resolve, 800));
    await page.touchscreen.touchEnd();
    assert.deepEqual(await menuShown(page), MenuItems, 'after a long press');
    // Moved left as far as it must to stay on the page, no farther.
    const at = await page.$eval('#menu', (e) => [e.offsetLeft + e.offsetWidth, e.offsetTop]);
    assert.deepEqual(at, [390, 300]);
    await page.tap('#n');
    assert.equal(await menuShown(page), null, 'after a tap elsewhere');
    await page.tap('#exit');
    assert.equal(await page.$eval('#ended', (e) => e.hidden), false);
    await page.close();
  });

  test('offline after one visit: the page starts and presses from its own copy, and is installable', async () => {
    const page = await fresh({ threads: 2 });
    const installed = await page.evaluate(() =>
      Promise.race([
        navigator.serviceWorker.ready.then(() => true),
        new Promise((resolve) => setTimeout(() => resolve(false), 30000)),
      ]),
    );
    assert.ok(installed, 'no service worker within 30 s');
    // Every file of the site is in its offline copy. Offline mode below
    // holds for the page, not for its service worker, which would fetch a
    // file missing there from the network unseen.
    const kept = await page.evaluate(async () => {
      const base = new URL('.', location.href).href;
      const paths = [];
      for (const name of await caches.keys())
        for (const request of await (await caches.open(name)).keys()) paths.push(request.url.slice(base.length));
      return paths;
    });
    const files = readdirSync(site, { recursive: true, withFileTypes: true })
      .filter((entry) => entry.isFile())
      .map((entry) => relative(site, join(entry.parentPath ?? entry.path, entry.name)).split(sep).join('/'))
      .filter((file) => file !== 'sw.js');
    assert.deepEqual(files.filter((file) => !kept.includes(file)), [], 'files not kept offline');
    const session = await page.createCDPSession();
    assert.deepEqual((await session.send('Page.getInstallabilityErrors')).installabilityErrors, []);
    await page.setOfflineMode(true);
    try {
      await page.reload({ waitUntil: 'load' });
      await waitIdle(page, 30000);
      await pressGO(page);
      assert.ok(await checkPress(page, '5', '0.0', 1), 'the press offline');
      // Its helper workers started too (a helper that cannot start is let
      // go, and the press made without it, unseen but for this).
      const running = ['helper.js', 'helper.js', 'screen.js', 'worker.js'];
      assert.deepEqual(await workersOf(page, running), running, 'the workers offline');
      assert.deepEqual(page.errors, []);
    } finally {
      await page.setOfflineMode(false);
    }
    await page.close();
  });

  test('R = 1.5 shows the Pvorbel dialog over the untouched picture', async () => {
    const page = await fresh();
    await pressGO(page);
    const before = await canvasPNG(page);
    await typeInto(page, '#r', '1.5');
    await pressGO(page);
    assert.deepEqual(await dialogShown(page), { caption: 'Pvorbel', text: 'The value of R is not valid.' });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'error-ok');
    assert.ok(before.equals(await canvasPNG(page)), 'the rejected press changed the picture');
    await closeDialog(page);
    assert.ok(before.equals(await canvasPNG(page)));
    await page.close();
  });

  test('every error gives the desktop message, and the next press works', async () => {
    const page = await fresh();
    const rows = [
      ['abc', '0.0', "'abc' は整数ではありません."],
      ['5 ', '0.0', "'5 ' は整数ではありません."],
      ['-2', '0.0', '範囲チェックエラー.'],
      ['2147483647', '0.0', '範囲チェックエラー.'],
      ['$80000000', '0.0', '範囲チェックエラー.'],
      ['1000000000', '0.0', 'メモリが足りません.'],
      ['5', '0.5x', "'0.5x' は浮動小数点数ではありません."],
      ['5', '<b>1</b>', "'<b>1</b>' は浮動小数点数ではありません."],
      ["$'", '0.0', "'$'' は整数ではありません."],
      ['1', '0.0', '不正な浮動小数点数演算命令.'],
      ['0', '0.0', '不正な浮動小数点数演算命令.'],
    ];
    for (const [n, r, message] of rows) {
      await pressWith(page, n, r);
      assert.deepEqual(await dialogShown(page), { caption: 'Pvorbel', text: message }, `N = ${n}, R = ${r}`);
      await closeDialog(page);
      await pressWith(page, '5', '0.0');
      assert.equal(await dialogShown(page), null, `the press after N = ${n}, R = ${r}`);
      assert.match(await results(page), /^R = .*; a = .* b = .*$/);
    }
    // A sample the inversion cannot take, reached from the start: 92444
    // deviates on, two points whose x differ in the fifth digit only; the
    // helpers make the first press's deviates, and leave the generator
    // where one worker would.
    const second = await fresh({ threads: 4 });
    await pressWith(second, '92444', '1');
    await pressWith(second, '2', '0');
    assert.deepEqual(await dialogShown(second), {
      caption: 'Pvorbel',
      text: 'Calculation of the inverse matrix failed.',
    });
    // The Presses dialog lists the failed press with its r, without a and b.
    await closeDialog(second);
    await fromMenu(second, 'Presses…');
    const failed = await second.$eval('#presses-table tbody tr:last-child', (tr) => [...tr.cells].map((td) => td.textContent));
    assert.deepEqual(failed, ['2', '2', '0', (await results(second)).replace(/^R = /, ''), '', '']);
    await second.close();
    await page.close();
  });

  test('nothing typed into N or R can reorder the words of the error message', async () => {
    const page = await fresh();
    const typed = [
      ['RLO', '\u202e'],
      ['RLE', '\u202b'],
      ['LRI', '\u2066'],
      // A lone PDI would close the quoted text's isolate and free the
      // override after it.
      ['lone PDI', '\u2069\u202e'],
    ];
    for (const into of ['N', 'R']) {
      for (const [name, controls] of typed) {
        const text = `${controls}0.5`;
        const tail = into === 'N' ? "' は整数ではありません." : "' は浮動小数点数ではありません.";
        await page.$eval(into === 'N' ? '#n' : '#r', (box, value) => { box.value = value; }, text);
        await page.$eval(into === 'N' ? '#r' : '#n', (box, value) => { box.value = value; }, into === 'N' ? '0.0' : '5');
        await pressGO(page);
        const where = `${name} in ${into}`;
        // Where each character from the closing quote on is drawn, left to
        // right as the page lays the dialog out.
        const lefts = await page.$eval('#error-text', (p, length) => {
          const node = p.firstChild;
          const range = document.createRange();
          const x = [];
          for (let i = node.length - length; i < node.length; ++i) {
            range.setStart(node, i);
            range.setEnd(node, i + 1);
            x.push(range.getBoundingClientRect().left);
          }
          return x;
        }, tail.length);
        for (let i = 1; i < lefts.length; ++i)
          assert.ok(lefts[i - 1] < lefts[i], `${where}: character ${i} of "${tail}" stands left of the one before`);
        assert.deepEqual(await dialogShown(page), { caption: 'Pvorbel', text: `'${text}${tail}` }, where);
        await closeDialog(page);
      }
    }
    await page.close();
  });

  test('Enter or Space on a focused button clicks it; Enter in a box does not', async () => {
    const page = await fresh();
    await page.focus('#n');
    await page.keyboard.press('Enter');
    assert.deepEqual(await canvasSize(page), { width: 529, height: 201 });
    await page.focus('#go');
    await page.keyboard.press('Enter');
    await waitIdle(page);
    assert.ok(await checkPress(page, '5', '0.0', 1));
    await page.focus('#go');
    const first = await results(page);
    await page.keyboard.press('Space');
    await page.waitForFunction((before) => document.getElementById('results').textContent !== before, {}, first);
    await waitIdle(page);
    assert.ok(await checkPress(page, '5', '0.0', 2));
    await page.close();
  });

  // The page's states in the order a keyboard user goes through them on one
  // page: the keys from the state before, and what a screen reader says on
  // the way. A key is a key's name, or { type } for text typed (Tab into a
  // box selects its text, so typing replaces it). A new state of the page
  // (a menu, a dialog) takes its place here, with the keys that reach it.
  const PictureName = 'The sample, the axes and the least-squares line';
  // The picture, described by the default press's results.
  const Picture = `image "${PictureName}": R = -0.039834; a = -0.0503804671 b = -0.147217649`;
  const journey = [
    { state: 'at the start', keys: [], heard: ['button "Exit"'] },
    {
      state: 'after a press',
      keys: ['Tab', 'Tab', 'Enter'],
      heard: [
        'textbox "N =" 5',
        'button "GO"',
        'button "GO"', // back from the press, which disabled it
        'polite: R = -0.039834; a = -0.0503804671 b = -0.147217649',
      ],
    },
    {
      state: 'with the menu open',
      keys: ['Tab', 'Tab', 'Shift+F10'],
      heard: [
        'textbox "R =" 0.0',
        Picture,
        `menu "${PictureName}"`,
        'menuitem "Copy picture"',
      ],
    },
    { state: 'after Escape closed the menu', keys: ['ArrowDown', 'Escape'], heard: ['menuitem "Save picture…"', Picture] },
    {
      state: 'with the Presses dialog open',
      keys: ['ContextMenu', 'End', 'Enter'],
      heard: [`menu "${PictureName}"`, 'menuitem "Copy picture"', 'menuitem "Presses…"', 'dialog "Presses"', 'region "Presses"'],
    },
    {
      state: 'after the Presses dialog\'s Close',
      keys: ['Tab', 'Tab', 'Enter'],
      heard: ['button "Save as CSV…"', 'button "Close"', Picture],
    },
    {
      state: 'after Escape closed the Presses dialog',
      keys: ['Shift+F10', 'ArrowUp', 'Enter', 'Escape'],
      heard: [
        `menu "${PictureName}"`,
        'menuitem "Copy picture"',
        'menuitem "Presses…"',
        'dialog "Presses"',
        'region "Presses"',
        Picture,
      ],
    },
    {
      state: 'with the error dialog open',
      keys: ['Shift+Tab', { type: '1.5' }, 'Shift+Tab', 'Enter'],
      heard: [
        'textbox "R =" 0.0',
        'button "GO"',
        'alertdialog "Pvorbel": The value of R is not valid.',
        'button "OK"',
      ],
    },
    { state: 'after Escape closed the error dialog', keys: ['Escape'], heard: ['button "GO"'] },
    {
      state: 'after Exit',
      keys: ['Shift+Tab', 'Shift+Tab', 'Space'],
      heard: ['textbox "N =" 5', 'button "Exit"', 'button "Start again": The program has ended.'],
    },
    { state: 'after Start again', keys: ['Enter'], heard: ['button "Exit"'] },
  ];

  test('by keyboard alone, every state passes axe, shows the focus and tells a screen reader', async () => {
    const page = await fresh();
    await listen(page);
    for (const { state, keys, heard: expected } of journey) {
      // Read after each key, as a screen reader speaks at once.
      const said = await heard(page);
      for (const key of keys) {
        if (key.type) await page.keyboard.type(key.type);
        else if (['Enter', 'Space'].includes(key) && (await page.evaluate(() => document.activeElement.id)) === 'go')
          await pressGO(page, 120000, { key });
        else await chord(page, key);
        await page.waitForSelector('#client:not([data-state="starting"])');
        said.push(...(await heard(page)));
        await expectFocusSeen(page, `${state}, after ${key.type ?? key}`);
      }
      assert.deepEqual(said, expected, state);
      await expectNoViolations(page, state);
    }
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('a large minimum font size enlarges the whole window: the controls hold their texts, apart', async () => {
    // A minimum font size of 24 pixels, 1.5 times the page's: the window and
    // its pictures 1.5 times larger, as at a zoom of 150%.
    const large = await launch([], { preferences: { webkit: { webprefs: { minimum_font_size: 24 } } } });
    try {
      const page = await open(large, server.url, { width: Width, height: Height });
      await expectControlsWhole(page, 1.5, 'with a 24-pixel minimum font size');
      await expectLabelsPainted(page, 1.5);
      await pressGO(page);
      const client = { width: Math.floor(Width / 1.5), height: Math.floor(Height / 1.5), ratio: 1.5 };
      assert.ok(await checkPress(page, '5', '0.0', 1, client), 'the press with a 24-pixel minimum font size');
      assert.deepEqual(page.errors, []);
    } finally {
      await large.close();
    }
  });

  test('a decimal-comma locale writes and reads R with a comma', async () => {
    const page = await fresh({ locale: 'de-DE' });
    assert.equal(await page.$eval('#r', (e) => e.value), '0,0');
    await pressGO(page);
    assert.equal(await dialogShown(page), null);
    assert.ok(await checkPress(page, '5', '0.0', 1));
    assert.equal(await results(page), 'R = -0,039834; a = -0,0503804671 b = -0,147217649');
    await typeInto(page, '#r', '0,5');
    await pressGO(page);
    assert.equal(await dialogShown(page), null);
    await typeInto(page, '#r', '0.5');
    await pressGO(page);
    assert.deepEqual(await dialogShown(page), { caption: 'Pvorbel', text: "'0.5' は浮動小数点数ではありません." });
    await closeDialog(page);
    await page.close();

    // A language change in the browser is heard without a reload.
    const other = await fresh();
    await other.evaluate(() => {
      Object.defineProperty(navigator, 'languages', { get: () => ['de-DE'], configurable: true });
      window.dispatchEvent(new Event('languagechange'));
    });
    await typeInto(other, '#r', '0,5');
    await pressGO(other);
    assert.equal(await dialogShown(other), null);
    assert.match(await results(other), /^R = 0,/);
    await other.close();
  });

  test('a long press shows its progress, keeps the page live and takes no second GO', async () => {
    const N = '3000000';
    // Note when the page hears that a picture is on the screen. Helpers
    // make the sample, and the press still shows its progress.
    const page = await fresh({
      threads: 4,
      beforeLoad: () => {
        window.shown_ = [];
        const Native = window.Worker;
        window.Worker = class extends Native {
          constructor(url, options) {
            super(url, options);
            if (String(url).startsWith('screen'))
              this.addEventListener('message', (e) => e.data.type === 'picture' && window.shown_.push(performance.now()));
          }
        };
      },
    });
    await typeInto(page, '#n', N);
    await typeInto(page, '#r', '0.5');
    await page.evaluate(() => {
      window.shown_ = [];
    });
    await page.click('#go');
    await page.waitForSelector('#client[data-state="pressing"]', { timeout: 5000 });
    // While it runs: GO is disabled, clicks on it do nothing, and the page
    // answers at once.
    assert.equal(await page.$eval('#go', (e) => e.disabled), true);
    let slowest = 0;
    for (let i = 0; i < 5; ++i) {
      const started = Date.now();
      await page.evaluate(() => document.getElementById('go').click());
      slowest = Math.max(slowest, Date.now() - started);
    }
    assert.ok(slowest < 500, `the page took ${slowest} ms to answer during the press`);
    await waitIdle(page);
    // The pictures while the markers are drawn: all but the last, which
    // follows the sums, r, the line and the texts.
    const shown = await page.evaluate(() => window.shown_);
    const gaps = shown.slice(1, -1).map((t, i) => t - shown[i]);
    console.log(`  ${shown.length} pictures shown; while the markers were drawn at most ` +
      `${Math.round(Math.max(...gaps))} ms apart`);
    assert.ok(shown.length >= 4, `only ${shown.length} pictures while the press ran`);
    // One press ran: the same texts and picture as one press on a fresh
    // start made by one worker; and the next press goes on from where that
    // press left the generator. (Each page is read while it is in front: a
    // page behind another shows no new frames.)
    const pressed = { texts: await results(page), picture: await canvasPNG(page) };
    await pressWith(page, '5', '0.0');
    const next = await results(page);
    await page.close();
    const once = await fresh({ threads: 1 });
    await pressWith(once, N, '0.5');
    assert.equal(pressed.texts, await results(once));
    assert.ok(samePicture(pressed.picture, await canvasPNG(once)), 'the long press\'s picture with helpers');
    await pressWith(once, '5', '0.0');
    assert.equal(next, await results(once), 'the press after the long press');
    await once.close();
  });

  test('Exit ends the program, keeps the picture, and Start again starts afresh', async () => {
    const page = await fresh({ threads: 2 });
    const running = ['helper.js', 'helper.js', 'screen.js', 'worker.js'];
    assert.deepEqual(await workersOf(page, running), running);
    await pressGO(page);
    const before = await canvasPNG(page);
    await page.click('#exit');
    // The program's worker and its helpers are gone; the screen stays.
    assert.deepEqual(await workersOf(page, ['screen.js']), ['screen.js'], 'the workers after Exit');
    const state = await page.evaluate(() => ({
      disabled: ['exit', 'go', 'n', 'r'].map((id) => document.getElementById(id).disabled),
      ended: !document.getElementById('ended').hidden,
      focus: document.activeElement.id,
    }));
    assert.deepEqual(state, { disabled: [true, true, true, true], ended: true, focus: 'again' });
    assert.ok(before.equals(await canvasPNG(page)), 'Exit changed the picture');
    await page.click('#again');
    await waitIdle(page);
    assert.deepEqual(await canvasSize(page), { width: 529, height: 201 });
    await pressGO(page);
    assert.ok(await checkPress(page, '5', '0.0', 1), 'Start again did not seed a new generator');
    await page.close();
  });

  test('the picture\'s menu: by the right button, the Menu key and Shift+F10; the picture saved and copied as shown', async () => {
    // At 1.5 device pixels to the CSS pixel, with an odd client area: the
    // picture's file is in device pixels, cut to the client area.
    const [width, height, ratio] = [801, 601, 1.5];
    const page = await fresh({ width, height, ratio });
    await browser.defaultBrowserContext().overridePermissions(server.url, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    // Before any press: the designed picture, and nothing yet to save as CSV.
    await page.mouse.click(450, 150, { button: 'right' });
    assert.deepEqual(await menuShown(page), [
      'Copy picture',
      'Save picture…',
      'Save sample as CSV… (disabled)',
      'Presses…',
    ]);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'copy-picture');
    await page.click('#save-picture');
    const designed = await downloads.next();
    assert.equal(designed.name, 'pvorbel-press-0.png');
    assert.ok(samePicture(readFileSync(designed.path), await canvasPNG(page)), 'the designed picture as saved');
    assert.deepEqual(pngSize(readFileSync(designed.path)), { width: 793, height: 301 });

    await pressGO(page);
    await fromMenu(page, 'Save picture…');
    const saved = await downloads.next();
    assert.deepEqual([saved.name, saved.state], ['pvorbel-press-1.png', 'completed']);
    const shown = await canvasPNG(page);
    assert.deepEqual(pngSize(shown), { width: 1201, height: 901 });
    assert.ok(samePicture(readFileSync(saved.path), shown), 'the saved picture is not the one shown');
    assert.ok(await checkPress(page, '5', '0.0', 1, { width, height, ratio }));
    assert.equal(await page.evaluate(() => document.activeElement.id), 'picture');

    // The keyboard's ways to the menu, on the focused picture, and back.
    for (const key of ['Shift+F10', 'ContextMenu']) {
      await page.focus('#r');
      await page.keyboard.press('Tab');
      await chord(page, key);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'copy-picture', key);
      await page.keyboard.press('Escape');
      assert.equal(await menuShown(page), null, key);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'picture', key);
    }
    // Copy picture: the clipboard holds the picture shown, as a PNG.
    await chord(page, 'Shift+F10');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('status').textContent !== '');
    assert.equal(await page.$eval('#status', (e) => e.textContent), 'The picture is on the clipboard.');
    const copied = await page.evaluate(async () => {
      const [item] = await navigator.clipboard.read();
      const bytes = new Uint8Array(await (await item.getType('image/png')).arrayBuffer());
      return { types: item.types, base64: btoa(String.fromCharCode(...bytes)) };
    });
    assert.deepEqual(copied.types, ['image/png']);
    assert.ok(samePicture(Buffer.from(copied.base64, 'base64'), shown), 'the copied picture is not the one shown');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'picture');

    // Where the browser refuses the clipboard, the error box says so.
    await browser.defaultBrowserContext().clearPermissionOverrides();
    await browser.defaultBrowserContext().overridePermissions(server.url, []);
    await chord(page, 'Shift+F10');
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => document.getElementById('error').open);
    const refused = await dialogShown(page);
    assert.match(refused.text, /^The picture could not be copied: .+\. Save picture… downloads it as a file instead\.$/);
    await closeDialog(page);
    assert.equal(await page.evaluate(() => document.activeElement.id), 'picture');

    // After Exit the picture stays, and with it its two items; the program's
    // are gone with it.
    await page.click('#exit');
    await page.mouse.click(450, 150, { button: 'right' });
    assert.deepEqual(await menuShown(page), [
      'Copy picture',
      'Save picture…',
      'Save sample as CSV… (disabled)',
      'Presses… (disabled)',
    ]);
    await page.click('#save-picture');
    const kept = await downloads.next();
    assert.equal(kept.name, 'pvorbel-press-1.png');
    assert.ok(samePicture(readFileSync(kept.path), shown), 'the picture saved after Exit');
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('the sample as CSV and the Presses dialog, kept up to date; Start again starts an empty list', async () => {
    const page = await fresh();
    // The default press's five points, each coordinate the exact binary
    // value rounded to 21 digits: glibc's %.20Le of the same 80 bits as a
    // long double, made with the software Extended and its correctly rounded
    // logarithm (x87's logl puts the second x and the fifth y one unit in
    // the last place off these).
    const DefaultSample = [
      'x,y',
      '3.56591581228987644359e-04,-1.14743487544573278419e+00',
      '-1.46398028614707500031e+00,-9.70504688048249971417e-01',
      '-5.17819935497276763621e-01,1.32600246066175568290e+00',
      '9.77475361918200335426e-01,-6.80023568196440716363e-01',
      '-9.73304787034275489051e-02,7.91356371139783886784e-01',
      '',
    ].join('\n');
    await pressGO(page);
    await fromMenu(page, 'Save sample as CSV…');
    const first = await downloads.next();
    assert.deepEqual([first.name, readFileSync(first.path, 'utf8')], ['pvorbel-sample-1.csv', DefaultSample]);

    // Three more presses: one that fails before its points (not listed, and
    // the sample stays the first's), one of 50 points, one that fails after
    // its point but before r (not listed, yet its one point can be saved).
    const rows = [['1', '5', '0.0', '-0.039834', '-0.0503804671', '-0.147217649']];
    await pressWith(page, '5', '1.5');
    await closeDialog(page);
    await fromMenu(page, 'Save sample as CSV…');
    const again = await downloads.next();
    assert.deepEqual([again.name, readFileSync(again.path, 'utf8')], ['pvorbel-sample-1.csv', DefaultSample]);
    await pressWith(page, '50', ' .5');
    const said = (await results(page)).match(/^R = (\S+); a = (\S+) b = (\S+)$/).slice(1);
    rows.push(['3', '50', ' .5', ...said]);
    await pressWith(page, '1', '0.5');
    await closeDialog(page);
    await fromMenu(page, 'Save sample as CSV…');
    const single = await downloads.next();
    assert.equal(single.name, 'pvorbel-sample-4.csv');
    assert.match(readFileSync(single.path, 'utf8'), /^x,y\n-?\d\.\d{20}e[+-]\d\d,-?\d\.\d{20}e[+-]\d\d\n$/);

    const table = () =>
      page.$$eval('#presses-table tbody tr', (trs) => trs.map((tr) => [...tr.cells].map((td) => td.textContent)));
    await fromMenu(page, 'Presses…');
    assert.equal(await page.$eval('#presses', (e) => e.open), true);
    assert.deepEqual(await table(), rows);
    // While open it follows the presses; the plot names every r.
    await pressWith(page, '5', '0.0');
    rows.push(['5', '5', '0.0', ...(await results(page)).match(/^R = (\S+); a = (\S+) b = (\S+)$/).slice(1)]);
    assert.deepEqual(await table(), rows);
    const named = `r of each press, on an axis from -1 to 1: ${rows.map((r) => r[3]).join(', ')}. `;
    await page.waitForFunction(
      (named) => document.getElementById('presses-plot').getAttribute('aria-label').startsWith(named),
      { timeout: 5000 },
      named,
    );
    const plot = await page.$eval('#presses-plot', (e) => [e.width, e.height]);
    assert.deepEqual(plot, [640, 180]);

    await page.click('#presses-save');
    const saved = await downloads.next();
    assert.equal(saved.name, 'pvorbel-presses.csv');
    const lines = readFileSync(saved.path, 'utf8').split('\n');
    const digits = '-?\\d\\.\\d{20}e[+-]\\d\\d';
    assert.equal(lines[0], 'press,N,R,r,a,b');
    assert.deepEqual(lines.slice(1, -1).map((line) => line.split(',').slice(0, 2)), rows.map((r) => r.slice(0, 2)));
    for (const line of lines.slice(1, -1)) assert.match(line, new RegExp(`^\\d+,\\d+(,${digits}){4}$`));
    assert.equal(lines.at(-1), '');
    assert.match(lines[1], /^1,5,0\.0{20}e\+00,-3\.98\d+e-02,-5\.03\d+e-02,-1\.47\d+e-01$/);

    // Exit closes it; Start again starts a new list.
    await page.click('#exit');
    assert.equal(await page.$eval('#presses', (e) => e.open), false);
    await page.click('#again');
    await waitIdle(page);
    await fromMenu(page, 'Presses…');
    assert.deepEqual(await table(), []);
    assert.equal(await page.$eval('#presses-empty', (e) => e.hidden), false);
    await expectNoViolations(page, 'the Presses dialog of a new run');
    await pressGO(page);
    assert.deepEqual(await table(), [rows[0]]);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test('closing the tab during a long press ends it at once', async () => {
    const page = await fresh();
    await typeInto(page, '#n', '20000000');
    await page.click('#go');
    await page.waitForSelector('#client[data-state="pressing"]');
    const started = Date.now();
    await page.close();
    const took = Date.now() - started;
    assert.ok(took < 2000, `closing took ${took} ms`);
    // The browser goes on: another page presses at once.
    const next = await fresh();
    await pressGO(next);
    assert.ok(await checkPress(next, '5', '0.0', 1));
    await next.close();
  });
});
