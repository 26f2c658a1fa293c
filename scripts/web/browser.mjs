// What the browser edition's tools share: the site served on 127.0.0.1,
// Debian's Chromium started headless by puppeteer-core, and the page driven
// as a user drives it.

import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

// The site on 127.0.0.1 (serve.mjs).
export { serve } from './serve.mjs';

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
