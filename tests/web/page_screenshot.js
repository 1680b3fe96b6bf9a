// The README's picture of the page: the demo files added, showerchart run over the demo report,
// the page captured by headless Chromium.
//
//   NODE_PATH=build/web/npm/node_modules node tests/web/page_screenshot.js PAGE OUT.png
'use strict';

const driver = require('./page_driver');

async function main() {
  const [pagePath, output] = process.argv.slice(2);
  const browser = await driver.launchBrowser();
  const opened = await driver.openPage(browser, pagePath);
  const page = opened.page;
  await page.setViewport({ width: 1200, height: 2300 });
  await page.click('#demo-files');
  await page.select('#program', 'showerchart');
  await page.click('#run');
  await page.waitForFunction(() => document.getElementById('result-section').dataset.runs === '1');
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 500)));
  await page.screenshot({ path: output, fullPage: false });
  await browser.close();
  if (opened.refused.length > 0) throw new Error('the page made requests: ' + opened.refused.join(' '));
}

main().catch((error) => {
  console.error(error && error.stack || error);
  process.exit(1);
});
