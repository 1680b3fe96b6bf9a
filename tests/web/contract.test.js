// window.meteorTools as scripts use it: ready, and run(program, args, files, stdin) with its
// result {status, stdout, stderr, files}; each run a new process with a fresh folder and state;
// the page alone in an empty folder; and the page's programs writing what the native ones write
// over seeded reports of thousands of meteors.
//
//   METEOR_PAGE=... METEOR_NATIVE=build/release METEOR_REPO=. node --test contract.test.js
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test, before, after } = require('node:test');
const driver = require('./page_driver');

const repo = path.resolve(process.env.METEOR_REPO || '.');
const native = path.resolve(process.env.METEOR_NATIVE || 'build/release');
const pageFile = path.resolve(process.env.METEOR_PAGE || 'build/web/meteor-tools.html');

const example = (name) => fs.readFileSync(path.join(repo, 'examples', name));
const catalogue = () => ({ 'roje.tab': example('roje.tab'), 'roje.kor': example('roje.kor') });
const text = (bytes) => Buffer.from(bytes).toString('utf8');

let browser;
let opened;
const run = (...a) => driver.runInPage(opened.page, ...a);

before(async () => {
  browser = await driver.launchBrowser();
  // The page works alone: a copy in an empty folder is what the tests open.
  const alone = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-alone-'));
  fs.copyFileSync(pageFile, path.join(alone, 'meteor-tools.html'));
  opened = await driver.openPage(browser, path.join(alone, 'meteor-tools.html'));
});

after(async () => {
  assert.deepStrictEqual(opened.refused, [], 'the page made requests');
  assert.deepStrictEqual(opened.problems, [], 'the page raised errors');
  await browser.close();
});

test('the request guard of these tests catches a request that would leave the page', async () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-guard-'));
  const leaking = path.join(folder, 'leaking.html');
  fs.writeFileSync(leaking, '<!DOCTYPE html><script>window.meteorTools = { ready: Promise.resolve() };' +
    'new Image().src = "http://127.0.0.1:9/nothing.png";</script>');
  const guarded = await driver.openPage(browser, leaking);
  await new Promise((resolve) => setTimeout(resolve, 300));
  await guarded.page.close();
  assert.deepStrictEqual(guarded.refused, ['http://127.0.0.1:9/nothing.png']);
});

test('meteorTools offers ready and run, and rejects a program it does not have', async () => {
  const shape = await opened.page.evaluate(() => ({
    ready: window.meteorTools.ready instanceof Promise,
    run: typeof window.meteorTools.run,
  }));
  assert.deepStrictEqual(shape, { ready: true, run: 'function' });
  const refused = await opened.page.evaluate(() =>
    window.meteorTools.run('ls', [], {}, '').then(() => 'ran', (e) => e.message));
  assert.match(refused, /no such program: ls/);
  const badPath = await opened.page.evaluate(() =>
    window.meteorTools.run('magdist', [], { '../x.txt': 'a' }, '').then(() => 'ran', (e) => e.message));
  assert.match(badPath, /must name folders and a file/);
});

test('showerid over the demo: its console, its files and the inputs, all from the run', async () => {
  const inputs = { ...catalogue(), 'report.txt': example('report.txt') };
  const result = await run('showerid', ['report.txt', 'results.txt', 'errors.txt'], inputs, '');
  assert.strictEqual(result.status, 0);
  assert.match(result.stdout, /^ Inicializace dat roju\n/);
  assert.match(result.stdout, /\nFin\n$/);
  assert.strictEqual(result.stderr, '');
  assert.deepStrictEqual(Object.keys(result.files).sort(),
    ['errors.txt', 'report.txt', 'results.txt', 'roje.kor', 'roje.tab']);
  for (const [name, bytes] of Object.entries(inputs)) assert.ok(Buffer.compare(bytes, result.files[name]) === 0, name);
  const expected = path.join(repo, 'tests/programs/cases/demo_showerid/expected/files/results.txt');
  assert.ok(Buffer.compare(result.files['results.txt'], fs.readFileSync(expected)) === 0);
});

test('the program sees its own name as argv[0]', async () => {
  const version = await run('popindex', ['--version'], {}, '');
  assert.strictEqual(version.status, 0);
  assert.match(version.stdout, /^popindex /);
  const usage = await run('showerchart', ['--no-such-option'], {}, '');
  assert.strictEqual(usage.status, 2);
  assert.match(usage.stdout + usage.stderr, /showerchart/);
  assert.doesNotMatch(usage.stdout + usage.stderr, /this\.program/);
});

test('each run starts in a fresh folder and a fresh program state', async () => {
  const inputs = { ...catalogue(), 'report.txt': example('report.txt') };
  const first = await run('showerid', ['report.txt', 'results.txt', 'errors.txt'], inputs, '');
  // Nothing of the first run is in the next one's folder.
  const empty = await run('magdist', [], {}, '');
  assert.deepStrictEqual(Object.keys(empty.files), []);
  assert.notStrictEqual(empty.status, 0);
  await run('showerchart', ['report.txt'], inputs, '');
  // The same run again, after others: the same bytes, as from a new process.
  const again = await run('showerid', ['report.txt', 'results.txt', 'errors.txt'], inputs, '');
  assert.strictEqual(again.stdout, first.stdout);
  for (const name of Object.keys(first.files))
    assert.ok(Buffer.compare(first.files[name], again.files[name]) === 0, name);
});

test('the console input is UTF-8 text whose end is the end of input', async () => {
  const magnitudes = { 'magnitudes.txt': example('magnitudes.txt') };
  const answered = await run('magdist', ['magnitudes.txt', 'tables.txt'], magnitudes, '14 19\n');
  assert.strictEqual(answered.status, 0);
  assert.match(answered.stdout, /\nOK\n$/);
  assert.ok('tables.txt' in answered.files);
  const ended = await run('magdist', ['magnitudes.txt', 'tables.txt'], magnitudes, '');
  assert.strictEqual(ended.status, 1);
  assert.match(ended.stderr + ended.stdout, /end of input/);
  // Names asked at the console, one of them with letters beyond ASCII.
  const asked = await run('showerid', [], { ...catalogue(), 'noc\u0165.txt': example('report.txt') },
    'noc\u0165.txt\nvýsledky.txt\nchyby.txt\n');
  assert.strictEqual(asked.status, 0, asked.stderr);
  assert.ok('výsledky.txt' in asked.files, Object.keys(asked.files).join(' '));
});

test('console bytes that are not UTF-8 come back as U+FFFD', async () => {
  const caseDir = path.join(repo, 'tests/programs/cases/catalogue_tab_arbitrary_bytes');
  const inputs = driver.snapshot(path.join(caseDir, 'input'));
  const args = fs.readFileSync(path.join(caseDir, 'args'), 'utf8').trim().split('\n');
  const result = await run('showerid', args, inputs, '');
  assert.match(result.stdout, /Zadan neznamy roj \uFFFD\u0000\uFFFD\n/);
});

test('files in sub-folders go in and come out under their paths', async () => {
  const inputs = { 'obs/1995/report.txt': example('report.txt'), 'cat/roje.tab': example('roje.tab'),
    'cat/roje.kor': example('roje.kor') };
  const result = await run('showerchart', ['-c', 'cat', '-o', 'out/charts', 'obs/1995/report.txt'], inputs, '');
  assert.strictEqual(result.status, 0, result.stderr);
  const names = Object.keys(result.files);
  for (const name of Object.keys(inputs)) assert.ok(names.includes(name), name);
  assert.ok(names.includes('out/charts/index.html'));
  assert.ok(names.includes('out/charts/associations.csv'));
  assert.ok(names.some((n) => /^out\/charts\/night-\d{3}\.svg$/.test(n)));
  for (const name of names) assert.ok(result.files[name] instanceof Buffer && result.files[name].length >= 0);
});

test('a run that fails gives its message and status and keeps the inputs', async () => {
  const inputs = { 'tables.txt': 'not a table of magdist\n' };
  const result = await run('popindex', ['tables.txt', '--csv', 'r.csv'], inputs, '');
  assert.strictEqual(result.status, 1);
  assert.match(result.stderr, /^popindex: /);
  assert.deepStrictEqual(Object.keys(result.files), ['tables.txt']);
});

// The seeded reports of the benchmark's generator, run by the page and by the native programs:
// every file and the console the same, byte for byte.
test('the page writes what the native programs write over seeded reports', async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-seeded-'));
  const generator = path.join(native, 'tests/web/page_test_inputs');
  const runs = [
    ['report', 20000, 11, 'showerid', ['report.txt', 'results.txt', 'errors.txt']],
    ['report', 20000, 12, 'showerchart', ['report.txt']],
    ['quiet', 5000, 13, 'showerid', ['report.txt', 'results.txt', 'errors.txt']],
    ['report', 5000, 14, 'showerchart', ['-o', 'imo', '-c', 'imo-working-list', 'report.txt']],
  ];
  for (const [kind, count, seed, program, args] of runs) {
    const folder = path.join(scratch, `${program}-${seed}`);
    fs.mkdirSync(folder);
    fs.cpSync(path.join(repo, 'examples/imo-working-list'), path.join(folder, 'imo-working-list'), { recursive: true });
    for (const name of ['roje.tab', 'roje.kor']) fs.copyFileSync(path.join(repo, 'examples', name), path.join(folder, name));
    execFileSync(generator, [kind, path.join(repo, 'examples/roje.tab'), String(count), String(seed),
      path.join(folder, 'report.txt')]);
    const inputs = driver.snapshot(folder);
    const page = await run(program, args, inputs, '');
    let stdout = '';
    let status = 0;
    try {
      stdout = execFileSync(path.join(native, program, program), args, { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'] }).toString('utf8');
    } catch (failed) {
      status = failed.status;
      stdout = failed.stdout.toString('utf8');
    }
    const written = driver.snapshot(folder);
    assert.strictEqual(page.status, status, `${program} ${seed}`);
    assert.strictEqual(page.stdout, stdout, `${program} ${seed}`);
    assert.deepStrictEqual(Object.keys(page.files).sort(), Object.keys(written).sort());
    for (const [name, bytes] of Object.entries(written))
      assert.ok(Buffer.compare(bytes, page.files[name]) === 0, `${program} seed ${seed}: ${name} differs`);
  }
  fs.rmSync(scratch, { recursive: true, force: true });
});

// radiantmap's velocities shared out among workers (as many as the machine's cores, up to one a
// velocity), and its run in one worker, write what the native program writes; a run that
// fails says what one run says.  The cores the page sees are set for the test.
test('radiantmap shared out among workers writes what one worker and the native program write', async () => {
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-shared-'));
  const runs = [
    ['maps', ['--nside', '32', '--null-maps', '19', '-o', 'maps', 'report.txt']],
    ['two velocities', ['--velocities', '35,65', '--nside', '32', '--null-maps', '9', 'report.txt']],
    ['a usage fault', ['--nside', '5', 'report.txt']],
    ['a missing report', ['--nside', '32', 'missing.txt']],
  ];
  for (const [what, args] of runs) {
    const folder = path.join(scratch, what.replace(/ /g, '-'));
    fs.mkdirSync(folder);
    for (const name of ['roje.tab', 'roje.kor', 'report.txt']) fs.copyFileSync(path.join(repo, 'examples', name), path.join(folder, name));
    const inputs = driver.snapshot(folder);
    let stdout = '';
    let stderr = '';
    let status = 0;
    try {
      stdout = execFileSync(path.join(native, 'radiantmap', 'radiantmap'), args,
        { cwd: folder, stdio: ['ignore', 'pipe', 'pipe'], env: { ...process.env, METEOR_PROGRESS: '0' } }).toString('utf8');
    } catch (failed) {
      status = failed.status;
      stdout = failed.stdout.toString('utf8');
      stderr = failed.stderr.toString('utf8');
    }
    const written = driver.snapshot(folder);
    for (const cores of [4, 1]) {
      await opened.page.evaluate((cores) => {
        Object.defineProperty(navigator, 'hardwareConcurrency', { value: cores, configurable: true });
        if (!window.countedWorkers) {
          const Original = window.Worker;
          window.countedWorkers = { made: 0 };
          window.Worker = class extends Original {
            constructor(...given) {
              super(...given);
              window.countedWorkers.made += 1;
            }
          };
        }
        window.countedWorkers.made = 0;
      }, cores);
      const page = await run('radiantmap', args, inputs, '');
      const workers = await opened.page.evaluate(() => window.countedWorkers.made);
      const label = `${what}, ${cores} cores`;
      assert.strictEqual(page.status, status, label);
      assert.strictEqual(page.stdout, stdout, label);
      assert.strictEqual(page.stderr, stderr, label);
      assert.deepStrictEqual(Object.keys(page.files).sort(), Object.keys(written).sort(), label);
      for (const [name, bytes] of Object.entries(written))
        assert.ok(Buffer.compare(bytes, page.files[name]) === 0, `${label}: ${name} differs`);
      const parts = Math.min(cores, what === 'two velocities' ? 2 : 6);
      // The parts and the run that lists the peaks; a failed run once more on its own.
      const expectedWorkers = parts < 2 ? 1 : parts + 1;
      assert.strictEqual(workers, expectedWorkers, label);
    }
  }
  await opened.page.evaluate(() => {
    delete navigator.hardwareConcurrency;
  });
  fs.rmSync(scratch, { recursive: true, force: true });
});

test('written names the files the run wrote, changed or not, and not the inputs it only read', async () => {
  const inputs = { ...catalogue(), 'report.txt': example('report.txt') };
  const first = await run('showerid', ['report.txt', 'results.txt', 'errors.txt'], inputs, '');
  const shown = await opened.page.evaluate(async (files) => {
    const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const given = {};
    for (const [name, text] of Object.entries(files)) given[name] = decode(text);
    const result = await window.meteorTools.run('showerid', ['report.txt', 'results.txt', 'errors.txt'], given, '');
    return result.written;
  }, Object.fromEntries(Object.entries({ ...inputs, 'results.txt': first.files['results.txt'] })
    .map(([name, bytes]) => [name, Buffer.from(bytes).toString('base64')])));
  assert.deepStrictEqual(shown, ['errors.txt', 'results.txt']);
});

test('a run stopped through its signal rejects with an AbortError at once, and the next run works', async () => {
  const outcome = await opened.page.evaluate(async (report, tab, kor) => {
    const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
    const files = { 'report.txt': decode(report), 'roje.tab': decode(tab), 'roje.kor': decode(kor) };
    const controller = new AbortController();
    // radiantmap at its defaults takes seconds over the demo report.
    const running = window.meteorTools.run('radiantmap', ['report.txt'], files, '', { signal: controller.signal });
    setTimeout(() => controller.abort(), 300);
    const stopped = await running.then(() => 'ran to its end', (error) => error.name);
    const early = new AbortController();
    early.abort();
    const refused = await window.meteorTools.run('showerid', [], {}, '', { signal: early.signal })
      .then(() => 'ran', (error) => error.name);
    const next = await window.meteorTools.run('showerid', ['report.txt', 'r.txt', 'e.txt'], files, '');
    return { stopped, refused, next: next.status };
  }, example('report.txt').toString('base64'), example('roje.tab').toString('base64'), example('roje.kor').toString('base64'));
  assert.strictEqual(outcome.stopped, 'AbortError');
  assert.strictEqual(outcome.refused, 'AbortError');
  assert.strictEqual(outcome.next, 0);
});
