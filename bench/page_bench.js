// The page in headless Chromium beside the native programs: the page's size, the time from
// opening it to meteorTools.ready, showerid and showerchart over one large report, zhr over
// ten years of IMO-style exports and radiantmap over a report of 500 meteors, in the page
// (run() from its call to its result, files in and out included) and natively on one thread
// (--threads 1 where the program has it, else the process held to one core), best of a few
// runs each; and how long after Run the console of a radiantmap run shows its first progress
// line.  Prints one key=value line per figure.
//
//   node page_bench.js --page PAGE --native BUILD --catalogue DIR --report REPORT
//                      [--imo FOLDER] [--radiantmap-report REPORT]
//
// BUILD is a native build folder (BUILD/showerid/showerid and so on); FOLDER holds the IMO
// exports rate.csv, session.csv and magnitude.csv.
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

function options(argv) {
  const given = {};
  for (let i = 0; i < argv.length; i += 2) {
    if (!argv[i].startsWith('--') || i + 1 >= argv.length) throw new Error('unexpected argument ' + argv[i]);
    given[argv[i].slice(2)] = path.resolve(argv[i + 1]);
  }
  for (const needed of ['page', 'native', 'catalogue', 'report'])
    if (!given[needed]) throw new Error('--' + needed + ' is missing');
  return given;
}

// The command that runs `binary` on one thread: with --threads 1 where it has that option,
// otherwise held to one core by taskset (NaN when neither is possible).
function oneThread(binary, args) {
  const help = spawnSync(binary, ['--help'], { encoding: 'utf8' });
  if (/--threads\b/.test(help.stdout + help.stderr)) return [binary, ['--threads', '1', ...args]];
  if (spawnSync('taskset', ['-c', '0', 'true']).status === 0) return ['taskset', ['-c', '0', binary, ...args]];
  return null;
}

function nativeSeconds(command, inputs, runs = programRuns) {
  if (!command) return NaN;
  const [program, args] = command;
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-bench-'));
    for (const [name, bytes] of Object.entries(inputs)) fs.writeFileSync(path.join(folder, name), bytes);
    const started = process.hrtime.bigint();
    const run = spawnSync(program, args, { cwd: folder, stdio: ['ignore', 'ignore', 'inherit'] });
    times.push(Number(process.hrtime.bigint() - started) / 1e9);
    fs.rmSync(folder, { recursive: true, force: true });
    if (run.status !== 0) throw new Error(`${program} ${args.join(' ')} ended with status ${run.status}`);
  }
  return best(times);
}

async function pageSeconds(page, program, args, inputs, runs = programRuns) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const result = await driver.runInPage(page, program, args, inputs, '');
    if (result.status !== 0) throw new Error(`${program} in the page ended with status ${result.status}: ${result.stderr}`);
    times.push(result.milliseconds / 1000);
  }
  return best(times);
}

// From the click on Run to the first progress line of radiantmap on the page's console, over
// `report` dropped into the page; the run is stopped then.
async function firstProgressMilliseconds(page, report) {
  await page.evaluate((text) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))], 'report.txt'));
    document.body.dispatchEvent(new DragEvent('drop', { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, report.toString('base64'));
  await page.waitForFunction(() => document.querySelector('#radiantmap-reports option[value="report.txt"]'));
  await page.select('#program', 'radiantmap');
  const milliseconds = await page.evaluate(() => new Promise((resolve) => {
    const console_ = document.getElementById('console-errors');
    let started = 0;
    const watch = new MutationObserver(() => {
      if (!/maps done\n/.test(console_.textContent)) return;
      watch.disconnect();
      resolve(performance.now() - started);
    });
    watch.observe(console_, { childList: true, characterData: true, subtree: true });
    started = performance.now();
    document.getElementById('run').click();
  }));
  await page.click('#stop');
  return milliseconds;
}

async function main() {
  const given = options(process.argv.slice(2));
  const native = (program) => path.join(given.native, program, program);
  console.log(`page_bytes=${fs.statSync(given.page).size}`);

  const browser = await driver.launchBrowser();
  // The page alone in an empty folder, opened afresh each time.
  const alone = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-bench-page-'));
  const pageFile = path.join(alone, 'meteor-tools.html');
  fs.copyFileSync(given.page, pageFile);
  const readyTimes = [];
  for (let i = 0; i < readyRuns; ++i) {
    const opened = await driver.openPage(browser, pageFile);
    readyTimes.push(opened.readyMilliseconds);
    await opened.page.close();
  }
  console.log(`ready_ms_median=${median(readyTimes)} ready_ms_worst=${Math.max(...readyTimes)}`);

  const catalogue = {
    'roje.tab': fs.readFileSync(path.join(given.catalogue, 'roje.tab')),
    'roje.kor': fs.readFileSync(path.join(given.catalogue, 'roje.kor')),
  };
  const opened = await driver.openPage(browser, pageFile);
  const figures = [
    ['showerid', ['report.txt', 'results.txt', 'errors.txt'], { ...catalogue, 'report.txt': fs.readFileSync(given.report) }],
    ['showerchart', ['report.txt'], { ...catalogue, 'report.txt': fs.readFileSync(given.report) }],
  ];
  if (given.imo) {
    const files = ['rate.csv', 'session.csv', 'magnitude.csv'];
    const inputs = { ...catalogue };
    for (const name of files) inputs[name] = fs.readFileSync(path.join(given.imo, name));
    figures.push(['zhr', files, inputs]);
  }
  if (given['radiantmap-report'])
    figures.push(['radiantmap', ['report.txt'], { ...catalogue, 'report.txt': fs.readFileSync(given['radiantmap-report']) }, 1]);
  for (const [name, args, inputs, runs] of figures) {
    const oneThreadTime = nativeSeconds(oneThread(native(name), args), inputs, runs);
    const nativeTime = nativeSeconds([native(name), args], inputs, runs);
    const pageTime = await pageSeconds(opened.page, name, args, inputs, runs);
    console.log(`${name}_native_s=${nativeTime.toFixed(3)} ${name}_native_one_thread_s=${oneThreadTime.toFixed(3)} ` +
      `${name}_page_s=${pageTime.toFixed(3)}`);
  }
  await opened.page.close();

  // The first progress line, over the demo report (a run of some seconds at the defaults).
  const shown = await driver.openPage(browser, pageFile);
  const progress = [];
  for (let i = 0; i < 3; ++i) {
    await shown.page.reload({ waitUntil: 'load' });
    await shown.page.evaluate(() => window.meteorTools.ready);
    progress.push(await firstProgressMilliseconds(shown.page, fs.readFileSync(path.join(given.catalogue, 'report.txt'))));
  }
  console.log(`radiantmap_first_progress_ms=${Math.round(median(progress))}`);
  for (const refused of [...opened.refused, ...shown.refused]) throw new Error('the page made a request: ' + refused);
  await browser.close();
  return 0;
}

main().then((status) => process.exit(status), (error) => {
  console.error(error && error.stack || error);
  process.exit(1);
});
