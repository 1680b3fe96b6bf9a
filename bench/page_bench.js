// The page in headless Chromium beside the native programs: the page's size, the time from
// opening it to meteorTools.ready, and showerid and showerchart over one large report, in the
// page (run() from its call to its result, files in and out included) and natively (the
// process from start to exit), best of a few runs each.  Prints one key=value line per figure.
//
//   node page_bench.js PAGE REPORT NATIVE_SHOWERID NATIVE_SHOWERCHART CATALOGUE_DIR
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const driver = require('../tests/web/page_driver');

const readyRuns = 5;
const programRuns = 3;

function best(values) {
  return Math.min(...values);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// The native program as it runs (with its threads), or held to one core as the page is.
function nativeSeconds(program, args, inputs, oneCore) {
  const times = [];
  for (let i = 0; i < programRuns; ++i) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-bench-'));
    for (const [name, bytes] of Object.entries(inputs)) fs.writeFileSync(path.join(folder, name), bytes);
    const command = oneCore ? 'taskset' : program;
    const commandArgs = oneCore ? ['-c', '0', program, ...args] : args;
    const started = process.hrtime.bigint();
    const run = spawnSync(command, commandArgs, { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
    times.push(Number(process.hrtime.bigint() - started) / 1e9);
    fs.rmSync(folder, { recursive: true, force: true });
    if (run.status !== 0) throw new Error(`${program} ended with status ${run.status}`);
  }
  return best(times);
}

async function pageSeconds(page, program, args, inputs) {
  const times = [];
  for (let i = 0; i < programRuns; ++i) {
    const result = await driver.runInPage(page, program, args, inputs, '');
    if (result.status !== 0) throw new Error(`${program} in the page ended with status ${result.status}`);
    times.push(result.milliseconds / 1000);
  }
  return best(times);
}

async function main() {
  const [pagePath, reportPath, showerid, showerchart, catalogueDir] =
    process.argv.slice(2).map((argument) => path.resolve(argument));
  if (process.argv.length !== 7) {
    console.error('usage: node page_bench.js PAGE REPORT NATIVE_SHOWERID NATIVE_SHOWERCHART CATALOGUE_DIR');
    return 2;
  }
  console.log(`page_bytes=${fs.statSync(pagePath).size}`);

  const browser = await driver.launchBrowser();
  // The page alone in an empty folder, opened afresh each time.
  const alone = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-bench-page-'));
  fs.copyFileSync(pagePath, path.join(alone, 'meteor-tools.html'));
  const readyTimes = [];
  for (let i = 0; i < readyRuns; ++i) {
    const opened = await driver.openPage(browser, path.join(alone, 'meteor-tools.html'));
    readyTimes.push(opened.readyMilliseconds);
    await opened.page.close();
  }
  console.log(`ready_ms_median=${median(readyTimes)} ready_ms_worst=${Math.max(...readyTimes)}`);

  const inputs = {
    'report.txt': fs.readFileSync(reportPath),
    'roje.tab': fs.readFileSync(path.join(catalogueDir, 'roje.tab')),
    'roje.kor': fs.readFileSync(path.join(catalogueDir, 'roje.kor')),
  };
  const opened = await driver.openPage(browser, path.join(alone, 'meteor-tools.html'));
  const hasTaskset = spawnSync('taskset', ['-c', '0', 'true']).status === 0;
  const figures = [
    ['showerid', showerid, ['report.txt', 'results.txt', 'errors.txt']],
    ['showerchart', showerchart, ['report.txt']],
  ];
  for (const [name, binary, args] of figures) {
    const nativeTime = nativeSeconds(binary, args, inputs, false);
    const oneCoreTime = hasTaskset ? nativeSeconds(binary, args, inputs, true) : NaN;
    const pageTime = await pageSeconds(opened.page, name, args, inputs);
    console.log(`${name}_native_s=${nativeTime.toFixed(3)} ${name}_native_one_core_s=${oneCoreTime.toFixed(3)} ` +
      `${name}_page_s=${pageTime.toFixed(3)}`);
  }
  if (opened.refused.length > 0) throw new Error('the page made requests: ' + opened.refused.join(' '));
  await opened.page.close();
  await browser.close();
  return 0;
}

main().then((status) => process.exit(status), (error) => {
  console.error(error && error.stack || error);
  process.exit(1);
});
