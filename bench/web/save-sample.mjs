// Saving a press's sample as CSV in headless Chromium: after a press of N
// points, the time from choosing "Save sample as CSV…" in the picture's menu
// to the end of the download, the sample made again and written in the
// program's worker and handed to the browser's downloads.
//
//   node bench/web/save-sample.mjs SITE [N [RUNS]]     (N: 1000000, RUNS: 3)
//
// Prints each run, the file's size and the median; asserts nothing.

import { mkdtempSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { captureDownloads, launch, open, pressWith, serve } from '../../scripts/web/browser.mjs';

const [site, n = '1000000', runs = '3'] = process.argv.slice(2);
if (!site) {
  console.error('usage: save-sample.mjs SITE [N [RUNS]]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const work = mkdtempSync(join(tmpdir(), 'pvorbel-bench-'));
const server = await serve(site);
const browser = await launch();
const times = [];
try {
  const downloads = await captureDownloads(browser, work);
  const page = await open(browser, server.url);
  await pressWith(page, n, '0.5', 600000);
  for (let run = 0; run < Number(runs); ++run) {
    await page.mouse.click(600, 500, { button: 'right' });
    const started = process.hrtime.bigint();
    await page.click('#save-sample');
    const file = await downloads.next();
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
    const bytes = statSync(file.path).size;
    rmSync(file.path);
    console.log(`run ${run + 1}: ${times.at(-1).toFixed(0)} ms, ${file.name} ${file.state}, ${bytes} bytes`);
  }
  await page.close();
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(`N = ${n}: saving the sample as CSV took ${median(times).toFixed(0)} ms (median of ${runs})`);
