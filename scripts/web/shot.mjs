// One GO press with the default input in headless Chromium, and a screenshot
// of the page: what scripts/run.sh --web shows where there is no display.
//
//   node scripts/web/shot.mjs URL OUT.png
import { launch, open, pressGO } from './browser.mjs';

const [url, out] = process.argv.slice(2);
if (!url || !out) {
  console.error('usage: shot.mjs URL OUT.png');
  process.exit(2);
}
const browser = await launch();
try {
  const page = await open(browser, url);
  await pressGO(page);
  await page.screenshot({ path: out });
  if (page.errors.length > 0) console.error(page.errors.join('\n'));
} finally {
  await browser.close();
}
