// What the browser edition's tools share: the site served on 127.0.0.1,
// Debian's Chromium started headless by puppeteer-core, and the page driven
// as a user drives it.

import { createServer } from 'node:http';
import { mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { extname, join, normalize, sep } from 'node:path';
import puppeteer from 'puppeteer-core';

const Types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm',
  '.ttf': 'font/ttf',
  '.txt': 'text/plain; charset=utf-8',
  '.png': 'image/png',
};

// Serves the folder Root on 127.0.0.1 at a port the system picks, as any
// static web host would: files only, with their types.
export async function serve(root) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = normalize(join(root, path.endsWith('/') ? `${path}index.html` : path));
    if (!file.startsWith(normalize(root) + sep) || !statSync(file, { throwIfNoEntry: false })?.isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[extname(file)] ?? 'application/octet-stream' });
    response.end(readFileSync(file));
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}

// Debian's Chromium, headless, with a profile of its own and none of its
// background traffic (this machine's network is closed).
export async function launch(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'pvorbel-chromium-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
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

// A page of the site in a window of the given size, once the program has
// started (its worker ready, the controls enabled). Locale: the browser's
// locale for Intl and navigator.language, e.g. 'de-DE'.
export async function open(browser, url, { width = 1280, height = 900, locale } = {}) {
  const page = await browser.newPage();
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.errors = errors;
  await page.setViewport({ width, height });
  if (locale) {
    const session = await page.createCDPSession();
    await session.send('Emulation.setLocaleOverride', { locale });
    await page.evaluateOnNewDocument((language) => {
      Object.defineProperty(navigator, 'language', { get: () => language });
      Object.defineProperty(navigator, 'languages', { get: () => [language] });
    }, locale);
  }
  await page.goto(url, { waitUntil: 'load' });
  await waitIdle(page);
  return page;
}

// Waits until no press runs and the program is ready.
export async function waitIdle(page, timeout = 120000) {
  await page.waitForSelector('#client[data-state="idle"]', { timeout });
}

// Presses GO and waits for the press to end; returns the time from the click
// to the final picture in ms.
export async function pressGO(page, timeout = 120000) {
  const started = Date.now();
  await page.click('#go');
  await page.waitForSelector('#client:not([data-state="idle"])', { timeout: 5000 }).catch(() => {});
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

// The canvas's pixels as a PNG.
export async function canvasPNG(page) {
  const dataUrl = await page.$eval('#picture', (canvas) => canvas.toDataURL('image/png'));
  return Buffer.from(dataUrl.slice(dataUrl.indexOf(',') + 1), 'base64');
}

// The canvas's size in pixels.
export async function canvasSize(page) {
  return page.$eval('#picture', (canvas) => ({ width: canvas.width, height: canvas.height }));
}
