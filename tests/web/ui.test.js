// The page as an observer uses it, in headless Chromium: files dropped (anywhere) and picked
// (several at once), each program run from its form in a worker, the console as it comes, Stop,
// the written files shown (text, charts, the pages with their links working) with download
// links and zips that give the files' bytes, the folder kept from run to run and cleared,
// names and magdist's columns checked as they are typed, a Windows-1250 report shown with its
// letters, and a run of ten thousand nights.  The page must make no request but for itself,
// data: and blob: addresses.
//
//   METEOR_PAGE=... METEOR_REPO=. node --test ui.test.js
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, before, after } = require('node:test');
const driver = require('./page_driver');

const repo = path.resolve(process.env.METEOR_REPO || '.');
const pageFile = path.resolve(process.env.METEOR_PAGE || 'build/web/meteor-tools.html');
const example = (name) => fs.readFileSync(path.join(repo, 'examples', name));

let browser;
let opened;
let page;
let downloads;

before(async () => {
  browser = await driver.launchBrowser();
  const alone = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-ui-'));
  fs.copyFileSync(pageFile, path.join(alone, 'meteor-tools.html'));
  opened = await driver.openPage(browser, path.join(alone, 'meteor-tools.html'));
  page = opened.page;
  page.setDefaultTimeout(30000);
  await page.setViewport({ width: 1200, height: 900 });
  downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-downloads-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await page.waitForFunction(() => !document.getElementById('run').disabled);
});

after(async () => {
  assert.deepStrictEqual(opened.refused, [], 'the page made requests');
  assert.deepStrictEqual(opened.problems, [], 'the page raised errors');
  await browser.close();
});

// Drops files on an element of the page (the drop zone unless `target` names another) as a
// file manager would.
async function dropFiles(files, target = '#drop-zone') {
  const encoded = Object.entries(files).map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')]);
  await page.evaluate((encoded, target) => {
    const transfer = new DataTransfer();
    for (const [name, text] of encoded)
      transfer.items.add(new File([Uint8Array.from(atob(text), (c) => c.charCodeAt(0))], name));
    const element = document.querySelector(target);
    for (const type of ['dragenter', 'dragover', 'drop'])
      element.dispatchEvent(new DragEvent(type, { dataTransfer: transfer, bubbles: true, cancelable: true }));
  }, encoded, target);
  await page.waitForFunction((names) => {
    const shown = [...document.querySelectorAll('#folder-list tbody td:first-child')].map((td) => td.textContent);
    return names.every((n) => shown.includes(n));
  }, {}, Object.keys(files));
}

// Removes the folder's rows whose names `remove` accepts, with their Remove buttons.
async function removeFromFolder(remove) {
  for (const name of await folderNames()) {
    if (!remove(name)) continue;
    const rows = await page.$$('#folder-list tbody tr');
    for (const row of rows) {
      if ((await row.$eval('td', (td) => td.textContent)) !== name) continue;
      await (await row.$('button')).click();
      break;
    }
  }
}

async function folderNames() {
  return page.$$eval('#folder-list tbody td:first-child', (cells) => cells.map((c) => c.textContent));
}

async function choose(selector, value) {
  await page.select(selector, value);
}

async function setField(selector, value) {
  await page.$eval(selector, (field, value) => {
    field.value = value;
    field.dispatchEvent(new Event('input', { bubbles: true }));
  }, value);
}

// Clicks Run and waits until the run has ended; returns the status line.
async function runAndWait() {
  const runs = () => Number(document.getElementById('result-section').dataset.runs || 0);
  const before = await page.evaluate(runs);
  await page.click('#run');
  await page.waitForFunction((before) =>
    Number(document.getElementById('result-section').dataset.runs || 0) > before, { timeout: 300000 }, before);
  return page.$eval('#run-status', (s) => s.textContent);
}

async function writtenFiles() {
  return page.$$eval('.written-file', (boxes) => boxes.map((b) => ({
    path: b.dataset.path,
    download: b.querySelector('a.download') && b.querySelector('a.download').getAttribute('download'),
    href: b.querySelector('a.download') && b.querySelector('a.download').href,
    text: b.querySelector('.view-text') ? b.querySelector('.view-text').textContent : null,
    image: !!b.querySelector('img'),
    frame: !!b.querySelector('iframe'),
  })));
}

// The bytes of the download `name` that `click` starts.
async function arrived(name, click) {
  const target = path.join(downloads, name);
  fs.rmSync(target, { force: true });
  await click();
  for (let i = 0; i < 200 && !fs.existsSync(target); ++i) await new Promise((r) => setTimeout(r, 50));
  assert.ok(fs.existsSync(target), `the download ${name} did not arrive`);
  // Chromium writes a download under another name and renames it when it is complete.
  return fs.readFileSync(target);
}

async function downloaded(path_, name) {
  return arrived(name, () => page.click(`.written-file[data-path="${path_}"] a.download`));
}

// The files of a zip, by name, read by Python's zipfile, which also checks every CRC.
function unzipped(bytes) {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-zip-'));
  fs.writeFileSync(path.join(folder, 'all.zip'), bytes);
  const listing = execFileSync('python3', ['-c', `
import base64, json, sys, zipfile
with zipfile.ZipFile(sys.argv[1]) as archive:
    bad = archive.testzip()
    if bad is not None:
        sys.exit("bad CRC: " + bad)
    print(json.dumps({i.filename: [base64.b64encode(archive.read(i)).decode(), i.compress_type] for i in archive.infolist()}))
`, path.join(folder, 'all.zip')]).toString('utf8');
  const files = {};
  const methods = {};
  for (const [name, [text, method]] of Object.entries(JSON.parse(listing))) {
    files[name] = Buffer.from(text, 'base64');
    methods[name] = method;
  }
  return { files, methods };
}

const consoleText = (id) => page.$eval(id, (c) => c.textContent);

// The page's choice of programs and their forms come from its one table of programs.
test('one choice and one form per program, magdist\'s limits as magdist has them', async () => {
  const shown = await page.evaluate(() => ({
    choices: [...document.querySelectorAll('#program option')].map((o) => o.value),
    forms: [...document.querySelectorAll('.program-options')].map((f) => f.dataset.program),
    programs: window.meteorTools.programs,
    names: document.getElementById('program-names').textContent,
    version: document.getElementById('version').textContent,
  }));
  assert.deepStrictEqual(shown.choices, ['showerid', 'magdist', 'showerchart', 'popindex', 'zhr', 'radiantmap']);
  assert.deepStrictEqual(shown.forms, shown.choices);
  assert.deepStrictEqual(shown.programs, shown.choices);
  assert.strictEqual(shown.names, 'showerid, magdist, showerchart, popindex, zhr and radiantmap');
  // The version of the tools, the one every program's --version prints.
  const project = fs.readFileSync(path.join(repo, 'CMakeLists.txt'), 'utf8').match(/VERSION (\d+\.\d+\.\d+)/)[1];
  assert.strictEqual(shown.version, project);
  const header = fs.readFileSync(path.join(repo, 'magdist/column_settings.hpp'), 'utf8');
  const limit = (name) => header.match(new RegExp(name + ' = (\\d+);'))[1];
  assert.strictEqual(await page.$eval('#magdist-shower-column', (f) => f.max), limit('lastShowerColumn'));
  assert.strictEqual(await page.$eval('#magdist-magnitude-column', (f) => f.max), limit('lastMagnitudeColumn'));
});

test('dropped and picked files go into the folder, several chosen at once all of them', async () => {
  await dropFiles({ 'report.txt': example('report.txt') });
  const picker = await page.$('#file-input');
  await picker.uploadFile(path.join(repo, 'examples', 'magnitudes.txt'), path.join(repo, 'examples/imo-excerpt/rate.csv'),
    path.join(repo, 'examples/imo-excerpt/session.csv'));
  await page.waitForFunction(() =>
    [...document.querySelectorAll('#folder-list tbody td:first-child')].some((td) => td.textContent === 'session.csv'));
  assert.deepStrictEqual(await folderNames(), ['magnitudes.txt', 'rate.csv', 'report.txt', 'session.csv']);
  await removeFromFolder((name) => name.endsWith('.csv'));
  assert.deepStrictEqual(await folderNames(), ['magnitudes.txt', 'report.txt']);
});

test('files dropped anywhere on the page are taken', async () => {
  await dropFiles({ 'dropped-on-the-result.txt': 'a' }, '#result-section');
  await dropFiles({ 'dropped-on-the-heading.txt': 'b' }, 'h1');
  const names = await folderNames();
  assert.ok(names.includes('dropped-on-the-result.txt') && names.includes('dropped-on-the-heading.txt'), names.join(' '));
  await removeFromFolder((name) => name.startsWith('dropped-on-the-'));
  assert.deepStrictEqual(await folderNames(), ['magnitudes.txt', 'report.txt']);
});

test('showerid runs from the form with the built-in catalogue and shows its files', async () => {
  await choose('#program', 'showerid');
  await choose('#catalogue', 'compact');
  assert.strictEqual(await page.$eval('#command-line', (c) => c.textContent), 'showerid report.txt results.txt errors.txt');
  const status = await runAndWait();
  assert.strictEqual(status, 'showerid ended with exit status 0.');
  const console_ = await page.$eval('#console-output', (c) => c.textContent);
  assert.match(console_, /Inicializace dat roju/);
  assert.match(console_, /\nFin\n$/);
  const files = await writtenFiles();
  assert.deepStrictEqual(files.map((f) => f.path).sort(), ['errors.txt', 'results.txt']);
  const results = files.find((f) => f.path === 'results.txt');
  assert.match(results.text, /PER/);
  assert.strictEqual(results.download, 'results.txt');
  assert.match(results.href, /^blob:/);
  const expected = fs.readFileSync(path.join(repo, 'tests/programs/cases/demo_showerid/expected/files/results.txt'));
  assert.ok(Buffer.compare(await downloaded('results.txt', 'results.txt'), expected) === 0,
    'the downloaded result file is not the one showerid writes');
  // The built-in catalogue is not put into the observer's folder.
  assert.deepStrictEqual(await folderNames(), ['errors.txt', 'magnitudes.txt', 'report.txt', 'results.txt']);
});

test('the IMO working list is the other built-in catalogue', async () => {
  await choose('#catalogue', 'imo-working-list');
  await setField('#showerid-results', 'results-imo.txt');
  await setField('#showerid-errors', 'errors-imo.txt');
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
  const files = await writtenFiles();
  const imo = files.find((f) => f.path === 'results-imo.txt');
  const compact = fs.readFileSync(path.join(repo, 'tests/programs/cases/demo_showerid/expected/files/results.txt'), 'utf8');
  assert.ok(imo && imo.text.length > 0);
  assert.notStrictEqual(imo.text, compact);
  await choose('#catalogue', 'compact');
});

// magdist's own verdict on an answer at its console, through run(): '' when it takes it.
async function magdistVerdict(answer) {
  const result = await driver.runInPage(page, 'magdist', ['magnitudes.txt', 'tables.txt'],
    { 'magnitudes.txt': example('magnitudes.txt') }, answer + '\n');
  const reask = result.stdout.match(/\n( Chybne zadani sloupcu!)\n/);
  if (reask) return reask[1];
  const fault = (result.stdout + result.stderr).match(/magdist: cannot read numbers from the console: .*is not an integer/);
  if (fault) return fault[0];
  assert.strictEqual(result.status, 0, `magdist neither took nor refused "${answer}"`);
  return '';
}

test('magdist\'s columns are checked as magdist checks them, with its message', async () => {
  await choose('#program', 'magdist');
  const entries = [
    ['14', '19'], ['78', '77'], ['1', '1'], ['0', '5'], ['79', '1'], ['1', '78'], ['-1', '5'],
    ['5', '0'], ['5.0', '19'], ['14', '1e1'], ['99999999999', '5'], ['2147483648', '5'],
  ];
  for (const [shower, magnitude] of entries) {
    await setField('#magdist-shower-column', shower);
    await setField('#magdist-magnitude-column', magnitude);
    const shown = await page.$eval('#magdist-message', (m) => m.textContent);
    assert.strictEqual(shown, await magdistVerdict(`${shower} ${magnitude}`), `columns ${shower} ${magnitude}`);
  }
  // A refused entry does not run; the message takes the place of the last run's view.
  await setField('#magdist-shower-column', '0');
  assert.notStrictEqual(await consoleText('#console-output'), '');
  const runs = await page.$eval('#result-section', (s) => s.dataset.runs);
  await page.click('#run');
  assert.strictEqual(await page.$eval('#run-status', (s) => s.textContent), ' Chybne zadani sloupcu!');
  assert.strictEqual(await consoleText('#console-output'), '');
  assert.deepStrictEqual(await writtenFiles(), []);
  assert.strictEqual(await page.$eval('#result-section', (s) => s.dataset.runs), runs);
});

test('magdist\'s tables go on to popindex with one click', async () => {
  await setField('#magdist-shower-column', '14');
  await setField('#magdist-magnitude-column', '19');
  assert.strictEqual(await runAndWait(), 'magdist ended with exit status 0.');
  assert.match(await page.$eval('#console-output', (c) => c.textContent), /\nOK\n$/);
  const magdistFiles = await writtenFiles();
  assert.ok(magdistFiles.some((f) => f.path === 'tables.txt' && /Magnitude data/.test(f.text)), JSON.stringify(magdistFiles).slice(0, 600));

  await choose('#program', 'popindex');
  assert.strictEqual(await page.$eval('#popindex-tables', (s) => s.value), 'tables.txt');
  await setField('#popindex-lm', '6.3');
  assert.strictEqual(await runAndWait(), 'popindex ended with exit status 0.');
  const files = await writtenFiles();
  const charts = files.filter((f) => /^popindex-charts\/section-[A-Z]{3}\.svg$/.test(f.path));
  assert.ok(charts.length >= 2, files.map((f) => f.path).join(' '));
  for (const chart of charts) {
    assert.ok(chart.image, chart.path);
    assert.strictEqual(chart.download, path.basename(chart.path));
  }
  assert.ok(files.some((f) => f.path === 'popindex.csv' && /^section,tag,shower,/.test(f.text)));
  assert.match(await page.$eval('#console-output', (c) => c.textContent), /tag shower {2}meteors/);
  // The charts are drawn: every image has loaded with a size.
  const sizes = await page.$$eval('.written-file img', (images) => images.map((i) => i.complete && i.naturalWidth));
  assert.ok(sizes.every((w) => w > 100), sizes.join(' '));
});

test('showerchart\'s charts and page are shown in place', async () => {
  await choose('#program', 'showerchart');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  const files = await writtenFiles();
  const nights = files.filter((f) => /^charts\/night-\d{3}\.svg$/.test(f.path));
  assert.ok(nights.length >= 3, files.map((f) => f.path).join(' '));
  assert.ok(nights.every((f) => f.image));
  const index = files.find((f) => f.path === 'charts/index.html');
  assert.ok(index && index.frame);
  assert.ok(files.some((f) => f.path === 'charts/associations.csv' && /^night,evening_date,/.test(f.text)));
  const frame = await page.$('.written-file[data-path="charts/index.html"] iframe');
  const shownPage = await frame.contentFrame();
  await shownPage.waitForSelector('img.chart');
  await shownPage.waitForFunction(() => [...document.images].every((i) => i.complete));
  const charts = await shownPage.$$eval('img.chart', (images) => images.map((i) => [i.src.slice(0, 5), i.naturalWidth]));
  assert.ok(charts.length >= 3);
  for (const [source, width] of charts) {
    assert.strictEqual(source, 'blob:');
    assert.ok(width > 100);
  }
  const svg = await downloaded(nights[0].path, path.basename(nights[0].path));
  assert.match(svg.toString('utf8'), /^<\?xml|^<svg/);
});

test('a report in Windows-1250 shows its letters', async () => {
  const report = Buffer.concat([
    Buffer.from(example('report.txt').toString('latin1').replace(/PER-95 Ondrejov, Perseid maximum/, 'Dv\xf9r95 Ond\xf8ejov, \x9air\xfd obzor'), 'latin1'),
  ]);
  await dropFiles({ 'report-1250.txt': report });
  await choose('#program', 'showerid');
  await choose('#showerid-report', 'report-1250.txt');
  await setField('#showerid-results', 'results-1250.txt');
  await setField('#showerid-errors', 'errors-1250.txt');
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
  const results = (await writtenFiles()).find((f) => f.path === 'results-1250.txt');
  assert.ok(results, 'no result file');
  assert.match(results.text, /\n 1995 08 12 13 Dvůr95 /);
  await choose('#program', 'showerchart');
  await choose('#showerchart-report', 'report-1250.txt');
  await setField('#showerchart-folder', 'charts-1250');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  const csv = (await writtenFiles()).find((f) => f.path === 'charts-1250/associations.csv');
  assert.match(csv.text, /,1995 08 12 13 Dvůr95,/);
});

test('a dropped roje.tab and roje.kor become the catalogue', async () => {
  // The IMO working list, dropped as the observer's own catalogue.
  const own = {
    'roje.tab': fs.readFileSync(path.join(repo, 'examples/imo-working-list/roje.tab')),
    'roje.kor': fs.readFileSync(path.join(repo, 'examples/imo-working-list/roje.kor')),
  };
  await dropFiles(own);
  assert.strictEqual(await page.$eval('#catalogue', (s) => s.value), 'own');
  await choose('#program', 'showerid');
  await choose('#showerid-report', 'report.txt');
  await setField('#showerid-results', 'results-own.txt');
  await setField('#showerid-errors', 'errors-own.txt');
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
  const shown = (await writtenFiles()).find((f) => f.path === 'results-own.txt');
  const expected = await driver.runInPage(page, 'showerid', ['report.txt', 'r.txt', 'e.txt'],
    { ...own, 'report.txt': example('report.txt') }, '');
  assert.strictEqual(shown.text, decodeView(expected.files['r.txt']));
  const compact = fs.readFileSync(path.join(repo, 'tests/programs/cases/demo_showerid/expected/files/results.txt'), 'utf8');
  assert.notStrictEqual(shown.text, compact);
  await choose('#catalogue', 'compact');
});

// The text view of a file: UTF-8 when it is, Windows-1250 otherwise.
function decodeView(bytes) {
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch (notUtf8) {
    return new TextDecoder('windows-1250').decode(bytes);
  }
}

test('a run that fails shows its message and status, and nothing leaves the folder', async () => {
  const before = await folderNames();
  await choose('#program', 'popindex');
  await choose('#popindex-tables', 'report.txt');
  const status = await runAndWait();
  assert.strictEqual(status, 'popindex ended with exit status 1.');
  assert.ok(await page.$eval('#run-status', (s) => s.classList.contains('failed')));
  assert.match(await page.$eval('#console-errors', (c) => c.textContent), /^popindex: /);
  const after = await folderNames();
  for (const name of before) assert.ok(after.includes(name), `${name} left the folder`);
});

test('the clear button empties the folder', async () => {
  assert.ok((await folderNames()).length > 0);
  await page.click('#clear-folder');
  assert.deepStrictEqual(await folderNames(), []);
  assert.strictEqual(await page.$eval('#folder-empty', (p) => p.hidden), false);
  await page.click('#demo-files');
  assert.deepStrictEqual(await folderNames(), ['magnitude.csv', 'magnitudes.txt', 'rate.csv', 'report.txt', 'session.csv']);
});

test('names with "\\" or a leading "/" are refused as they are typed, and the next run works', async () => {
  await page.click('#demo-files');
  await choose('#program', 'showerid');
  await choose('#showerid-report', 'report.txt');
  await choose('#catalogue', 'compact');
  await setField('#showerid-errors', 'errors.txt');
  const faulty = [
    ['C:\\meteory\\vysledky.txt', /^"C:\\meteory\\vysledky\.txt": the page's folder has no drives and no "\\" between folders; give a name such as "vysledky\.txt"/],
    ['/home/novak/vysledky.txt', /^"\/home\/novak\/vysledky\.txt": a name in the page's folder does not start with "\/"; give it as "home\/novak\/vysledky\.txt"/],
    ['vysledky/../x.txt', /names folders and a file, without "\.\.", "\." or "\/\/"/],
    ['vysledky//x.txt', /names folders and a file/],
    ['', /^Give the result file a name\.$/],
  ];
  for (const [name, message] of faulty) {
    await setField('#showerid-results', name);
    assert.match(await page.$eval('#showerid-message', (m) => m.textContent), message, name);
    assert.strictEqual(await page.$eval('#showerid-results', (f) => f.getAttribute('aria-invalid')), 'true');
    const runs = await page.$eval('#result-section', (s) => s.dataset.runs);
    await page.click('#run');
    assert.match(await page.$eval('#run-status', (s) => s.textContent), message);
    assert.strictEqual(await page.$eval('#result-section', (s) => s.dataset.runs), runs, `${name} ran`);
  }
  await setField('#showerid-results', 'vysledky-rijen.txt');
  assert.strictEqual(await page.$eval('#showerid-message', (m) => m.textContent), '');
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
  assert.deepStrictEqual((await writtenFiles()).map((f) => f.path), ['errors.txt', 'vysledky-rijen.txt']);
  await setField('#showerid-results', 'results.txt');
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
});

test('every file the run wrote is shown, changed or not', async () => {
  await choose('#program', 'showerid');
  await setField('#showerid-results', 'results.txt');
  await setField('#showerid-errors', 'errors.txt');
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
  const first = await writtenFiles();
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
  const again = await writtenFiles();
  assert.deepStrictEqual(again.map((f) => f.path), ['errors.txt', 'results.txt']);
  assert.deepStrictEqual(again.map((f) => f.text), first.map((f) => f.text));
  assert.strictEqual(await page.$eval('#no-files-written', (p) => p.hidden), true);
  assert.strictEqual(await page.$eval('#files-written-count', (c) => c.textContent), '(2)');
});

test('each run\'s view replaces the last: after a failed run and after clearing the folder', async () => {
  await choose('#program', 'showerchart');
  await choose('#showerchart-report', 'report.txt');
  await setField('#showerchart-folder', 'charts');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  assert.ok((await writtenFiles()).length > 3);
  await choose('#program', 'popindex');
  await choose('#popindex-tables', 'report.txt');
  assert.strictEqual(await runAndWait(), 'popindex ended with exit status 1.');
  assert.strictEqual(await consoleText('#console-output'), '');
  assert.match(await consoleText('#console-errors'), /^popindex: /);
  assert.deepStrictEqual(await writtenFiles(), []);
  assert.strictEqual(await page.$eval('#no-files-written', (p) => p.hidden), false);
  await page.click('#clear-folder');
  assert.strictEqual(await page.$eval('#run-status', (s) => s.textContent), 'The folder was cleared.');
  assert.strictEqual(await consoleText('#console-errors'), '');
  assert.deepStrictEqual(await writtenFiles(), []);
  await page.click('#demo-files');
});

test('the console shows Windows-1250 night labels with their letters, as the file views do', async () => {
  const report = Buffer.from(example('report.txt').toString('latin1')
    .replace(/PER-95 Ondrejov, Perseid maximum/, 'R\xf9\x9ee-9 Ond\xf8ejov'), 'latin1');
  await dropFiles({ 'report-1250.txt': report });
  await choose('#program', 'showerid');
  await choose('#showerid-report', 'report-1250.txt');
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
  const shown = await consoleText('#console-output');
  assert.match(shown, /\n1995 08 12 13 Růže-9\n/);
  assert.doesNotMatch(shown, /\uFFFD/);
  assert.match(shown, /Inicializace dat roju/);
  await choose('#showerid-report', 'report.txt');
});

test('links inside a shown page work: a file of the folder downloads, a page opens in place', async () => {
  await choose('#program', 'showerchart');
  await choose('#showerchart-report', 'report.txt');
  await choose('#catalogue', 'compact');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  const box = '.written-file[data-path="charts/index.html"]';
  const frame = await (await page.$(box + ' iframe')).contentFrame();
  await frame.waitForSelector('a[href]');
  const expected = (await driver.runInPage(page, 'showerchart', ['report.txt'],
    { 'report.txt': example('report.txt'), 'roje.tab': example('roje.tab'), 'roje.kor': example('roje.kor') }, ''))
    .files['charts/associations.csv'];
  const csv = await arrived('associations.csv', () => frame.click('a[href]'));
  assert.ok(Buffer.compare(csv, expected) === 0, 'the linked associations.csv is not the one written');
  // A chart linked from a page opens in the frame, and Back returns to the page.
  await page.$eval(box + ' iframe', (frame) => {
    const shown = frame.contentDocument;
    const link = shown.createElement('a');
    link.setAttribute('href', shown.querySelector('img.chart').dataset.folderSource.replace(/^charts\//, ''));
    link.id = 'to-chart';
    link.textContent = 'chart';
    shown.body.prepend(link);
  });
  await frame.click('#to-chart');
  await page.waitForFunction((box) => /night-\d+\.svg$/.test(document.querySelector(box + ' iframe').dataset.shown), {}, box);
  assert.strictEqual(await page.$eval(box + ' .frame-bar button', (b) => b.hidden), false);
  await page.click(box + ' .frame-bar button');
  assert.strictEqual(await page.$eval(box + ' iframe', (f) => f.dataset.shown), 'charts/index.html');
});

test('Download all: the folder and one run\'s files as zips, names and bytes kept', async () => {
  await dropFiles({ 'Horáček říjen.txt': example('report.txt'), 'empty.txt': Buffer.alloc(0) });
  await choose('#program', 'showerchart');
  await choose('#showerchart-report', 'report.txt');
  await choose('#catalogue', 'compact');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  const folderBytes = await page.evaluate(async () => {
    // The page's folder as the page holds it, for comparison.
    const shown = [...document.querySelectorAll('#folder-list tbody td:first-child')].map((td) => td.textContent);
    return shown;
  });
  assert.ok(folderBytes.includes('charts/'));
  const folderZip = unzipped(await arrived('meteor-tools-folder.zip', () => page.click('#download-folder')));
  assert.ok(Buffer.compare(folderZip.files['Horáček říjen.txt'], example('report.txt')) === 0);
  assert.strictEqual(folderZip.files['empty.txt'].length, 0);
  assert.ok(Buffer.compare(folderZip.files['report.txt'], example('report.txt')) === 0);
  assert.strictEqual(folderZip.methods['report.txt'], 8, 'a text is deflated');

  const runZip = unzipped(await arrived('showerchart-files.zip', () => page.click('#download-run')));
  const written = (await writtenFiles()).map((f) => f.path);
  assert.deepStrictEqual(Object.keys(runZip.files).sort(), written.slice().sort());
  const direct = await driver.runInPage(page, 'showerchart', ['report.txt'],
    { 'report.txt': example('report.txt'), 'roje.tab': example('roje.tab'), 'roje.kor': example('roje.kor') }, '');
  for (const name of written) assert.ok(Buffer.compare(runZip.files[name], direct.files[name]) === 0, name);
  for (const name of Object.keys(runZip.files)) assert.ok(Buffer.compare(folderZip.files[name], runZip.files[name]) === 0, name);
  await removeFromFolder((name) => name === 'Horáček říjen.txt' || name === 'empty.txt');
});

// The demo report's four nights again and again: 10,064 nights in 5.6 MB.
function reportOfManyNights(copies) {
  const text = example('report.txt').toString('latin1');
  const first = text.indexOf('====================');
  const last = text.lastIndexOf('====================');
  return Buffer.from(text.slice(0, first) + text.slice(first, last).repeat(copies) + text.slice(last), 'latin1');
}

test('showerchart over 10,064 nights: the result appears, every file offered, and the next run goes on', async () => {
  await page.click('#demo-files');
  await dropFiles({ 'many-nights.txt': reportOfManyNights(2516) });
  await choose('#program', 'showerchart');
  await choose('#showerchart-report', 'many-nights.txt');
  await setField('#showerchart-folder', 'charts-many');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  const shown = await writtenFiles();
  assert.strictEqual(shown.length, 40);
  assert.deepStrictEqual(shown.slice(0, 2).map((f) => f.path), ['charts-many/associations.csv', 'charts-many/index.html']);
  const listed = () => page.$$eval('.more-files .show-file', (buttons) => buttons.map((b) => b.textContent));
  assert.strictEqual((await listed()).length, 500);
  assert.match(await page.$eval('.list-more', (b) => b.textContent), /^List 500 more \(\d{1,3}(,\d{3})* not listed yet\)$/);
  while (!(await page.$eval('.list-more', (b) => b.hidden))) await page.click('.list-more');
  const all = [...shown.map((f) => f.path), ...await listed()];
  assert.strictEqual(await page.$eval('#files-written-count', (c) => c.textContent), `(${all.length.toLocaleString('en-US')})`);
  const nights = all.filter((name) => /^charts-many\/night-\d+\.svg$/.test(name));
  assert.strictEqual(nights.length, 10064);
  assert.deepStrictEqual(nights.slice(-2), ['charts-many/night-10063.svg', 'charts-many/night-10064.svg']);
  // The index page in place, with all its charts (loaded as they come into view).
  const frame = await (await page.$('.written-file[data-path="charts-many/index.html"] iframe')).contentFrame();
  await frame.waitForSelector('img.chart');
  assert.strictEqual(await frame.$$eval('img.chart', (images) => images.length), 10064);
  assert.match(await frame.$eval('img.chart', (i) => i.src), /^blob:/);
  // A listed file is shown on request.
  await page.$$eval('.more-files .show-file', (buttons) =>
    buttons.find((b) => b.textContent === 'charts-many/night-10064.svg').click());
  await page.waitForSelector('.more-files .written-file[data-path="charts-many/night-10064.svg"] img');
  assert.ok((await folderNames()).includes('charts-many/'));
  assert.match(await page.$eval('#folder-list tbody', (b) => b.textContent),
    new RegExp('charts-many/.*' + all.length.toLocaleString('en-US') + ' files'));
  // The folder of ten thousand files goes with the next run, which ends and shows only its own.
  await choose('#program', 'showerid');
  await choose('#showerid-report', 'report.txt');
  assert.strictEqual(await runAndWait(), 'showerid ended with exit status 0.');
  assert.deepStrictEqual((await writtenFiles()).map((f) => f.path), ['errors.txt', 'results.txt']);
  await removeFromFolder((name) => name === 'charts-many/' || name === 'many-nights.txt');
  assert.ok(!(await folderNames()).includes('charts-many/'));
});

test('a run goes on in a worker: the page answers while it runs, and Stop ends it, the folder as it was', async () => {
  await page.click('#demo-files');
  await dropFiles({ 'many-nights.txt': reportOfManyNights(2516) });
  await choose('#program', 'showerchart');
  await choose('#showerchart-report', 'many-nights.txt');
  await setField('#showerchart-folder', 'charts-stopped');
  const before = await folderNames();
  const runs = await page.$eval('#result-section', (s) => Number(s.dataset.runs || 0));
  await page.click('#run');
  await page.waitForFunction(() => !document.getElementById('stop').disabled);
  // The page's own thread is free while the program runs: it answers, and shows the run going on.
  const during = await page.evaluate(() => ({
    status: document.getElementById('run-status').textContent,
    run: document.getElementById('run').disabled,
    stop: document.getElementById('stop').hidden,
  }));
  assert.deepStrictEqual(during, { status: 'Running showerchart\u2026', run: true, stop: false });
  await page.click('#stop');
  await page.waitForFunction((runs) => Number(document.getElementById('result-section').dataset.runs || 0) > runs, {}, runs);
  assert.strictEqual(await page.$eval('#run-status', (s) => s.textContent),
    'Stopped: showerchart was ended before it finished. The folder is as it was before the run.');
  assert.deepStrictEqual(await folderNames(), before);
  assert.deepStrictEqual(await writtenFiles(), []);
  assert.deepStrictEqual(await page.evaluate(() => [document.getElementById('run').disabled,
    document.getElementById('stop').hidden]), [false, true]);
  // The next run starts afresh.
  await choose('#showerchart-report', 'report.txt');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  assert.ok((await writtenFiles()).some((f) => f.path === 'charts-stopped/index.html'));
  await removeFromFolder((name) => name === 'charts-stopped/' || name === 'many-nights.txt');
});

test('run() hands over the console line by line as the program prints it', async () => {
  const seen = await page.evaluate(async (report, tab, kor) => {
    const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const pieces = [];
    let ended = false;
    const result = await window.meteorTools.run('showerid', ['report.txt', 'r.txt', 'e.txt'],
      { 'report.txt': decode(report), 'roje.tab': decode(tab), 'roje.kor': decode(kor) }, '', {
        onOutput: (stream, bytes) => pieces.push([stream, new TextDecoder().decode(bytes), ended]),
      });
    ended = true;
    return { pieces, stdout: result.stdout };
  }, example('report.txt').toString('base64'), example('roje.tab').toString('base64'), example('roje.kor').toString('base64'));
  const lines = seen.stdout.split(/(?<=\n)/);
  assert.ok(lines.length > 5);
  assert.deepStrictEqual(seen.pieces.map(([stream, text, ended]) => [stream, text, ended]),
    lines.map((line) => ['stdout', line, false]));
});

// What run() gives for the same command line over the page's demo files and compact catalogue.
async function directRun(program, args) {
  const inputs = { 'roje.tab': example('roje.tab'), 'roje.kor': example('roje.kor'), 'report.txt': example('report.txt') };
  for (const name of ['rate.csv', 'session.csv', 'magnitude.csv']) inputs[name] = example('imo-excerpt/' + name);
  return driver.runInPage(page, program, args, inputs, '');
}

test('zhr from its form: the IMO files chosen together, showers, bins, r; console, CSV and charts in place', async () => {
  await page.click('#clear-folder');
  await page.click('#demo-files');
  await choose('#catalogue', 'compact');
  await choose('#program', 'zhr');
  assert.deepStrictEqual(await page.$eval('#zhr-files', (s) => [...s.selectedOptions].map((o) => o.value)),
    ['magnitude.csv', 'rate.csv', 'session.csv']);
  await setField('#zhr-showers', 'PER, SDA');
  await setField('#zhr-bin', '0.25');
  await setField('#zhr-r', 'SDA=2.5');
  await setField('#zhr-min-lm', '5.0');
  const args = ['--shower', 'PER', '--shower', 'SDA', '--bin', '0.25', '--r', 'SDA=2.5', '--min-lm', '5.0',
    '--csv', 'zhr.csv', '--svg', 'zhr-charts', 'magnitude.csv', 'rate.csv', 'session.csv'];
  assert.strictEqual(await page.$eval('#command-line', (c) => c.textContent), 'zhr ' + args.join(' '));
  assert.strictEqual(await runAndWait(), 'zhr ended with exit status 0.');
  const direct = await directRun('zhr', args);
  assert.strictEqual(direct.status, 0, direct.stderr);
  assert.strictEqual(await consoleText('#console-output'), direct.stdout);
  const files = await writtenFiles();
  const written = Object.keys(direct.files).filter((name) => name === 'zhr.csv' || name.startsWith('zhr-charts/'));
  assert.deepStrictEqual(files.map((f) => f.path).sort(), written.sort());
  assert.strictEqual(files.find((f) => f.path === 'zhr.csv').text, direct.files['zhr.csv'].toString('utf8'));
  const charts = files.filter((f) => f.path.endsWith('.svg'));
  assert.ok(charts.length >= 2 && charts.every((f) => f.image), files.map((f) => f.path).join(' '));
  const chart = charts[0].path;
  assert.ok(Buffer.compare(await downloaded(chart, path.basename(chart)), direct.files[chart]) === 0, chart);
  const sizes = await page.$$eval('.written-file img', (images) => images.map((i) => i.complete && i.naturalWidth));
  assert.ok(sizes.every((w) => w > 100), sizes.join(' '));
});

test('radiantmap from its form: reports, velocities, null maps, seed, alpha, nside; the maps and their index in place', async () => {
  await choose('#program', 'radiantmap');
  assert.deepStrictEqual(await page.$eval('#radiantmap-reports', (s) => [...s.selectedOptions].map((o) => o.value)), ['report.txt']);
  await setField('#radiantmap-velocities', '30,60');
  await setField('#radiantmap-null-maps', '19');
  await setField('#radiantmap-seed', '7');
  await setField('#radiantmap-alpha', '0.1');
  await choose('#radiantmap-nside', '32');
  const args = ['-o', 'radiants', '--velocities', '30,60', '--null-maps', '19', '--seed', '7', '--alpha', '0.1',
    '--nside', '32', 'report.txt'];
  assert.strictEqual(await page.$eval('#command-line', (c) => c.textContent), 'radiantmap ' + args.join(' '));
  assert.strictEqual(await runAndWait(), 'radiantmap ended with exit status 0.');
  const direct = await directRun('radiantmap', args);
  assert.strictEqual(direct.status, 0, direct.stderr);
  assert.strictEqual(await consoleText('#console-output'), direct.stdout);
  const files = await writtenFiles();
  const written = Object.keys(direct.files).filter((name) => name.startsWith('radiants/'));
  assert.deepStrictEqual(files.map((f) => f.path).sort(), written.sort());
  assert.ok(files.some((f) => f.path === 'radiants/radiants.csv' && f.text === direct.files['radiants/radiants.csv'].toString('utf8')));
  const maps = files.filter((f) => f.path.endsWith('.svg'));
  assert.ok(maps.length >= 4 && maps.every((f) => f.image), files.map((f) => f.path).join(' '));
  // The index in place: its maps drawn, its link to radiants.csv giving the file.
  const box = '.written-file[data-path="radiants/index.html"]';
  const frame = await (await page.$(box + ' iframe')).contentFrame();
  await frame.waitForSelector('img.chart[src^="blob:"]');
  await frame.waitForFunction(() => [...document.images].filter((i) => i.src).every((i) => i.complete && i.naturalWidth > 100));
  const csv = await arrived('radiants.csv', () => frame.click('a[href]'));
  assert.ok(Buffer.compare(csv, direct.files['radiants/radiants.csv']) === 0);
});

// radiantmap at its defaults takes some seconds over the demo report.
test('radiantmap shows its progress as it goes, and Stop ends it', async () => {
  await choose('#program', 'radiantmap');
  for (const field of ['velocities', 'null-maps', 'seed', 'alpha']) await setField('#radiantmap-' + field, '');
  await choose('#radiantmap-nside', '');
  await setField('#radiantmap-out', 'radiants-stopped');
  assert.strictEqual(await page.$eval('#command-line', (c) => c.textContent), 'radiantmap -o radiants-stopped report.txt');
  const runs = await page.$eval('#result-section', (s) => Number(s.dataset.runs || 0));
  await page.click('#run');
  await page.waitForFunction(() => /maps done\n/.test(document.getElementById('console-errors').textContent), { timeout: 120000 });
  assert.strictEqual(await page.$eval('#run-status', (s) => s.textContent), 'Running radiantmap\u2026');
  assert.match(await consoleText('#console-errors'), /^night-\d{3} at \d+ km\/s: \d+ of \d+ meteors, \d+ of \d+ maps done\n/);
  await page.click('#stop');
  await page.waitForFunction((runs) => Number(document.getElementById('result-section').dataset.runs || 0) > runs, {}, runs);
  assert.match(await page.$eval('#run-status', (s) => s.textContent), /^Stopped: radiantmap was ended/);
  assert.ok(!(await folderNames()).includes('radiants-stopped/'));
  assert.match(await consoleText('#console-errors'), /maps done\n/);
});

test('a file the run removed leaves the folder; files the run was not given stay', async () => {
  await page.click('#demo-files');
  await choose('#program', 'showerchart');
  await choose('#showerchart-report', 'report.txt');
  await setField('#showerchart-folder', 'charts-twice');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  const first = (await writtenFiles()).map((f) => f.path);
  assert.ok(first.includes('charts-twice/night-004.svg'), first.join(' '));
  // The same folder over a report of one night: showerchart takes away the charts it made
  // before and does not make again, and so does the page's folder.
  const text = example('report.txt').toString('latin1');
  const oneNight = text.slice(0, text.indexOf('====================', text.indexOf('====================') + 1)) + '====================\n';
  await dropFiles({ 'report-one-night.txt': Buffer.from(oneNight, 'latin1') });
  await choose('#showerchart-report', 'report-one-night.txt');
  assert.strictEqual(await runAndWait(), 'showerchart ended with exit status 0.');
  const direct = await driver.runInPage(page, 'showerchart', ['-o', 'charts-twice', 'report-one-night.txt'], {
    'report-one-night.txt': Buffer.from(oneNight, 'latin1'), 'roje.tab': example('roje.tab'), 'roje.kor': example('roje.kor'),
  }, '');
  const expected = Object.keys(direct.files).filter((name) => name.startsWith('charts-twice/')).sort();
  assert.ok(!expected.includes('charts-twice/night-004.svg'));
  // The folder as a zip holds every file of the folder.
  const zip = unzipped(await arrived('meteor-tools-folder.zip', () => page.click('#download-folder')));
  assert.deepStrictEqual(Object.keys(zip.files).filter((name) => name.startsWith('charts-twice/')).sort(), expected);
  await removeFromFolder((name) => name === 'charts-twice/' || name === 'report-one-night.txt');
});
