// What the browser edition's tools share: the site served on 127.0.0.1,
// Debian's Chromium started headless by puppeteer-core, and the page driven
// as a user drives it.

import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

// The site on 127.0.0.1 (serve.mjs).
export { serve } from './serve.mjs';

// Debian's Chromium, headless, with a profile of its own and none of its
// background traffic (this machine's network is closed). Scrollbars show as
// they do on a desktop, taking room from the page, wherever a page needs them.
// Preferences: the profile's settings as a user makes them, e.g.
// { webkit: { webprefs: { minimum_font_size: 24 } } } for the minimum font
// size of the browser's settings.
export async function launch(extraArgs = [], { preferences } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'pvorbel-chromium-'));
  if (preferences) {
    mkdirSync(join(profile, 'Default'));
    writeFileSync(join(profile, 'Default', 'Preferences'), JSON.stringify(preferences));
  }
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    ignoreDefaultArgs: ['--hide-scrollbars'],
    userDataDir: profile,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...extraArgs,
    ],
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}

// A page of the site in a window of the given size in CSS pixels, once the
// program has started (its worker ready, the controls enabled). Ratio: the
// device pixels per CSS pixel, as a high-density screen or the browser's zoom
// gives it. Locale: the browser's locale for Intl and navigator.language, e.g.
// 'de-DE'. Touch: a phone's screen, touch and its viewport rules. BeforeLoad:
// a function to run in the page before its own scripts.
export async function open(
  browser,
  url,
  { width = 1280, height = 900, ratio = 1, touch = false, locale, beforeLoad } = {},
) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.errors = errors;
  await page.setViewport({ width, height, deviceScaleFactor: ratio, isMobile: touch, hasTouch: touch });
  if (locale) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setLocaleOverride', { locale });
    await page.evaluateOnNewDocument((language) => {
      Object.defineProperty(navigator, 'language', { get: () => language });
      Object.defineProperty(navigator, 'languages', { get: () => [language] });
    }, locale);
  }
  if (beforeLoad) await page.evaluateOnNewDocument(beforeLoad);
  await page.goto(url, { waitUntil: 'load' });
  await waitIdle(page);
  return page;
}

// Waits until no press runs and the program is ready.
export async function waitIdle(page, timeout = 120000) {
  await page.waitForSelector('#client[data-state="idle"]', { timeout });
}

// Presses GO (a click, a tap on a touch screen, or a key on the focused GO)
// and waits for the press to end; returns the time from the click to the final
// picture in ms. The page is
// watched for the press's end from before the click, so that a press too
// quick to be seen running is not waited for in vain.
export async function pressGO(page, timeout = 120000, { tap = false, key } = {}) {
  await page.evaluate(() => {
    const client = document.getElementById('client');
    window.pressEnded_ = new Promise((resolve) => {
      const watch = new MutationObserver((records) => {
        if (records.some((r) => r.oldValue === 'pressing')) {
          watch.disconnect();
          resolve();
        }
      });
      watch.observe(client, { attributeFilter: ['data-state'], attributeOldValue: true });
    });
  });
  const started = Date.now();
  await (key ? page.keyboard.press(key) : tap ? page.tap('#go') : page.click('#go'));
  await page.waitForFunction(() => window.pressEnded_.then(() => true), { timeout });
  await waitIdle(page, timeout);
  return Date.now() - started;
}

// Types N and R into their boxes and presses GO; returns what pressGO does.
export async function pressWith(page, n, r, timeout = 120000) {
  await typeInto(page, '#n', n);
  await typeInto(page, '#r', r);
  return pressGO(page, timeout);
}

// Replaces the text of an edit box as a user would: select all, type.
export async function typeInto(page, selector, text) {
  await page.click(selector);
  await page.keyboard.down('Control');
  await page.keyboard.press('KeyA');
  await page.keyboard.up('Control');
  await page.keyboard.press('Backspace');
  await page.keyboard.type(text);
}

// The browser's downloads, each kept in Folder under a name of the browser's
// own: next() gives the next one to finish, as { name, path, state }, name
// the file name the page gave it, state 'completed' or 'canceled'.
export async function captureDownloads(browser, folder) {
  const session = await browser.target().createCDPSession();
  await session.send('Browser.setDownloadBehavior', {
    behavior: 'allowAndName',
    downloadPath: folder,
    eventsEnabled: true,
  });
  const names = new Map();
  const finished = [];
  const waiting = [];
  session.on('Browser.downloadWillBegin', (event) => names.set(event.guid, event.suggestedFilename));
  session.on('Browser.downloadProgress', (event) => {
    if (event.state === 'inProgress') return;
    const download = { name: names.get(event.guid), path: join(folder, event.guid), state: event.state };
    if (waiting.length > 0) waiting.shift()(download);
    else finished.push(download);
  });
  return {
    next: () => (finished.length > 0 ? Promise.resolve(finished.shift()) : new Promise((r) => waiting.push(r))),
  };
}

// The canvas's pixels as a PNG.
export async function canvasPNG(page) {
  const dataUrl = await page.$eval('#picture', (canvas) => canvas.toDataURL('image/png'));
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

// The canvas's size in pixels.
export async function canvasSize(page) {
  return page.$eval('#picture', (canvas) => ({ width: canvas.width, height: canvas.height }));
}
