// A press of N points in headless Chromium, from the click on GO to the final
// picture, beside the desktop program's press of the same N (press_headless,
// one press into a picture of the same 1280 x 900 size, as a whole process),
// alternately, so that both see the same machine.
//
//   node bench/web/bench.mjs SITE PRESS_HEADLESS [N [RUNS]]     (N: 1000000, RUNS: 5)
//
// Prints each run and the medians; asserts nothing.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, open, pressWith, serve } from '../../scripts/web/browser.mjs';

const [site, pressHeadless, n = '1000000', runs = '5'] = process.argv.slice(2);
if (!site || !pressHeadless) {
  console.error('usage: bench.mjs SITE PRESS_HEADLESS [N [RUNS]]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const work = mkdtempSync(join(tmpdir(), 'pvorbel-bench-'));
const server = await serve(site);
const browser = await launch();
const web = [];
const desktop = [];
try {
  for (let run = 0; run < Number(runs); ++run) {
    // A fresh page each run: the press starts from the same seed and memory.
    const page = await open(browser, server.url);
    web.push(await pressWith(page, n, '0.5', 600000));
    await page.close();

    const started = process.hrtime.bigint();
    execFileSync(pressHeadless, [n, '0.5', join(work, 'press.png')], { stdio: 'ignore' });
    desktop.push(Number(process.hrtime.bigint() - started) / 1e6);
    console.log(`run ${run + 1}: browser ${web.at(-1)} ms, desktop ${desktop.at(-1).toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
const w = median(web);
const d = median(desktop);
console.log(`N = ${n}: browser ${w} ms, desktop ${d.toFixed(0)} ms (medians of ${runs}), ratio ${(w / d).toFixed(2)}`);
