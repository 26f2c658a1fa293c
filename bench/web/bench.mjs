// A press of N points in headless Chromium, from the click on GO to the final
// picture, beside the desktop program's press of the same N (press_headless,
// one press into a picture of the same 1280 x 900 size, as a whole process),
// alternately, so that both see the same machine.
//
//   node bench/web/bench.mjs SITE PRESS_HEADLESS [N [RUNS [THREADS]]]
//
// N: 1000000, RUNS: 5. THREADS: the browser's workers for the sample, a
// comma-separated list (as the page's ?threads=), each timed in every run in
// turn; by default the page's own choice (one per processor, at most 8). The
// desktop press takes PVORBEL_THREADS from the environment as always.
// Prints each run, the medians and each worker count's speed-up over the
// first; asserts nothing.

import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { launch, open, pressWith, serve } from '../../scripts/web/browser.mjs';

const [site, pressHeadless, n = '1000000', runs = '5', threads = ''] = process.argv.slice(2);
if (!site || !pressHeadless || !/^([0-9]+(,[0-9]+)*)?$/.test(threads)) {
  console.error('usage: bench.mjs SITE PRESS_HEADLESS [N [RUNS [THREADS]]]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
// Each browser row: its name and its page's address.
const rows = threads === '' ? [{ name: 'browser', query: '' }] : threads.split(',').map((t) => ({
  name: `browser, ${t} worker${t === '1' ? '' : 's'}`,
  query: `?threads=${t}`,
}));

const work = mkdtempSync(join(tmpdir(), 'pvorbel-bench-'));
const server = await serve(site);
const browser = await launch();
const web = rows.map(() => []);
const desktop = [];
try {
  for (let run = 0; run < Number(runs); ++run) {
    const said = [];
    for (const [i, row] of rows.entries()) {
      // A fresh page each run: the press starts from the same seed and memory.
      const page = await open(browser, server.url + row.query);
      web[i].push(await pressWith(page, n, '0.5', 600000));
      await page.close();
      said.push(`${row.name} ${web[i].at(-1)} ms`);
    }

    const started = process.hrtime.bigint();
    execFileSync(pressHeadless, [n, '0.5', join(work, 'press.png')], { stdio: 'ignore' });
    desktop.push(Number(process.hrtime.bigint() - started) / 1e6);
    console.log(`run ${run + 1}: ${said.join(', ')}, desktop ${desktop.at(-1).toFixed(0)} ms`);
  }
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
const d = median(desktop);
const first = median(web[0]);
for (const [i, row] of rows.entries()) {
  const w = median(web[i]);
  const speedUp = i > 0 ? `, ${(first / w).toFixed(2)} times as fast as ${rows[0].name.replace('browser, ', '')}` : '';
  console.log(`N = ${n}: ${row.name} ${w} ms (median of ${runs}), ${(w / d).toFixed(2)} of the desktop's${speedUp}`);
}
console.log(`N = ${n}: desktop ${d.toFixed(0)} ms (median of ${runs})`);
