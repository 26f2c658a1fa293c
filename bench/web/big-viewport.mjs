// GO on a very large viewport in headless Chromium: how long the page's own
// thread is held, from the click on GO to the press's end. The page answers
// input only between its tasks, so its longest task is the longest a click or
// a key waits.
//
//   node bench/web/big-viewport.mjs SITE [WIDTH HEIGHT [RUNS]]   (8000 6000 3)
//
// Prints each run and the medians; asserts nothing.

import { launch, open, serve, waitIdle } from '../../scripts/web/browser.mjs';

const [site, width = '8000', height = '6000', runs = '3'] = process.argv.slice(2);
if (!site) {
  console.error('usage: big-viewport.mjs SITE [WIDTH HEIGHT [RUNS]]');
  process.exit(2);
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

const server = await serve(site);
const browser = await launch();
const held = [];
const clicks = [];
const presses = [];
try {
  for (let run = 0; run < Number(runs); ++run) {
    const page = await open(browser, server.url, { width: Number(width), height: Number(height) });
    // Every task of the page's thread from the click on, timed by the page
    // itself: a task is as long as the gap between two turns of a loop of
    // zero timeouts, less the loop's own pace.
    await page.evaluate(() => {
      window.gaps_ = [];
      let last = performance.now();
      window.running_ = true;
      const tick = () => {
        const now = performance.now();
        window.gaps_.push(now - last);
        last = now;
        if (window.running_) setTimeout(tick, 0);
      };
      setTimeout(tick, 0);
    });
    const click = await page.evaluate(() => {
      const started = performance.now();
      document.getElementById('go').click();
      return performance.now() - started;
    });
    const started = Date.now();
    await page.waitForSelector('#client:not([data-state="idle"])', { timeout: 5000 }).catch(() => {});
    await waitIdle(page, 600000);
    const took = Date.now() - started;
    const longest = await page.evaluate(() => {
      window.running_ = false;
      return Math.max(...window.gaps_);
    });
    clicks.push(click);
    held.push(longest);
    presses.push(took);
    console.log(
      `run ${run + 1}: click handler ${click.toFixed(1)} ms, page's thread held at most ` +
        `${longest.toFixed(1)} ms, press ${took} ms`,
    );
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
console.log(
  `${width} x ${height}: click handler ${median(clicks).toFixed(1)} ms, longest hold ` +
    `${median(held).toFixed(1)} ms, press ${median(presses)} ms (medians of ${runs})`,
);
