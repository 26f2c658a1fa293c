// Saving a press's sample as CSV in headless Chromium: after a press of N
// points, the time from choosing "Save sample as CSV…" in the picture's menu
// to the end of the download, the sample made again and written in the
// program's worker and handed to the browser's downloads.
//
//   node bench/web/save-sample.mjs SITE [N [RUNS]]     (N: 1000000, RUNS: 3)
//
// Prints each run, the file's size and the median; asserts nothing. Beside
// the time, the processor time all of the browser's processes spent in it
// (user and system, from /proc), which a machine busy with other work
// stretches much less than the time itself.

import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

import { captureDownloads, launch, open, pressWith, serve } from '../../scripts/web/browser.mjs';

const [site, n = '1000000', runs = '3'] = process.argv.slice(2);
if (!site) {
  console.error('usage: save-sample.mjs SITE [N [RUNS]]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// The processor time of a process and all below it, in ms (Linux).
const Tick = 10; // ms: USER_HZ is 100 on Linux
function processorTime(root) {
  const stats = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      // The fields after the command's closing parenthesis.
      const text = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      stats.set(Number(entry), { parent: Number(fields[1]), time: (Number(fields[11]) + Number(fields[12])) * Tick });
    } catch {
      // Gone meanwhile.
    }
  }
  const below = (pid) => stats.get(pid).time + [...stats].filter(([, s]) => s.parent === pid).reduce((t, [p]) => t + below(p), 0);
  return stats.has(root) ? below(root) : 0;
}

const work = mkdtempSync(join(tmpdir(), 'pvorbel-bench-'));
const server = await serve(site);
const browser = await launch();
const times = [];
const processor = [];
try {
  const downloads = await captureDownloads(browser, work);
  const page = await open(browser, server.url);
  await pressWith(page, n, '0.5', 600000);
  for (let run = 0; run < Number(runs); ++run) {
    await page.mouse.click(600, 500, { button: 'right' });
    const started = process.hrtime.bigint();
    const cpu = processorTime(browser.process().pid);
    await page.click('#save-sample');
    const file = await downloads.next();
    times.push(Number(process.hrtime.bigint() - started) / 1e6);
    processor.push(processorTime(browser.process().pid) - cpu);
    const bytes = statSync(file.path).size;
    rmSync(file.path);
    console.log(
      `run ${run + 1}: ${times.at(-1).toFixed(0)} ms (processor ${processor.at(-1)} ms), ` +
        `${file.name} ${file.state}, ${bytes} bytes`,
    );
  }
  await page.close();
} finally {
  await browser.close();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
console.log(
  `N = ${n}: saving the sample as CSV took ${median(times).toFixed(0)} ms, ` +
    `processor ${median(processor)} ms (medians of ${runs})`,
);
