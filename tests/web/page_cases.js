// Every whole-program case of tests/programs/cases/, run through the page's meteorTools.run in
// headless Chromium and compared as tests/programs/case_runner.cpp compares the native runs:
// the exit status, the console output and error stream, every expected file byte for byte, no
// other file, no input changed.  The console comes back from run() as UTF-8 text; where the
// expected bytes are UTF-8 they are compared byte for byte with that text in UTF-8, where they
// are not (a program echoing bytes of a binary catalogue) with the same bytes decoded as run()
// decodes them, bytes that are not UTF-8 read as U+FFFD.
//
//   node page_cases.js PAGE REPO_ROOT [firefox]
//
// Cases that need what the page cannot have are skipped, each by name with its reason.
'use strict';

const fs = require('fs');
const path = require('path');
const driver = require('./page_driver');

const skipped = {
  popindex_csv_cannot_be_written:
    'the folder of the CSV is a file: the page\'s C++ library (libc++) reports "File exists" where ' +
    'Linux\'s (libstdc++) reports "Not a directory" for std::filesystem::create_directories',
};

const parallelPages = 4;

function readLines(file) {
  if (!fs.existsSync(file)) return [];
  const text = fs.readFileSync(file, 'latin1');
  const lines = text.split('\n');
  if (lines[lines.length - 1] === '') lines.pop();  // as std::getline: no line after the last end
  return lines.map((line) => Buffer.from(line, 'latin1').toString('utf8'));
}

function copyInto(files, source, target) {
  const stat = fs.statSync(source);
  if (stat.isDirectory()) {
    for (const [name, bytes] of Object.entries(driver.snapshot(source))) files[target + name] = bytes;
  } else {
    files[target + path.basename(source)] = fs.readFileSync(source);
  }
}

// The case's inputs: the repository files it uses, then its input/ folder over them.
function caseInputs(caseDir, root) {
  const files = {};
  for (const name of readLines(path.join(caseDir, 'uses'))) {
    if (name === '') continue;
    copyInto(files, path.join(root, name), '');
  }
  const input = path.join(caseDir, 'input');
  if (fs.existsSync(input)) Object.assign(files, driver.snapshot(input));
  return files;
}

const strictUtf8 = new TextDecoder('utf-8', { fatal: true, ignoreBOM: true });
const lenientUtf8 = new TextDecoder('utf-8', { ignoreBOM: true });

function isUtf8(bytes) {
  try {
    strictUtf8.decode(bytes);
    return true;
  } catch (notUtf8) {
    return false;
  }
}

function firstDifference(expected, actual) {
  let at = 0;
  while (at < expected.length && at < actual.length && expected[at] === actual[at]) ++at;
  const excerpt = (b) => JSON.stringify(b.subarray(Math.max(0, at - 40), at + 40).toString('latin1'));
  return `first difference at byte ${at} (expected ${expected.length} bytes, got ${actual.length})\n` +
    `    expected: ${excerpt(expected)}\n    actual:   ${excerpt(actual)}`;
}

// The console stream as run() returned it against the expected bytes.
function compareConsole(what, expectedBytes, actualText, fail, notes) {
  if (isUtf8(expectedBytes)) {
    const actualBytes = Buffer.from(actualText, 'utf8');
    if (Buffer.compare(expectedBytes, actualBytes) !== 0)
      fail(`${what} differs: ${firstDifference(expectedBytes, actualBytes)}`);
    return;
  }
  notes.push(`${what} holds bytes that are not UTF-8: compared as run() decodes them`);
  const expectedText = lenientUtf8.decode(expectedBytes);
  if (expectedText !== actualText)
    fail(`${what} differs: ${firstDifference(Buffer.from(expectedText, 'utf8'), Buffer.from(actualText, 'utf8'))}`);
}

async function runCase(page, caseDir, root) {
  const failures = [];
  const notes = [];
  const fail = (what) => failures.push(what);
  const program = readLines(path.join(caseDir, 'program'))[0];
  const args = readLines(path.join(caseDir, 'args'));
  const stdinFile = path.join(caseDir, 'stdin');
  const stdinBytes = fs.existsSync(stdinFile) ? fs.readFileSync(stdinFile) : Buffer.alloc(0);
  if (!isUtf8(stdinBytes)) {
    fail('the console input is not UTF-8, and run() takes it as text');
    return { failures, notes };
  }
  const inputs = caseInputs(caseDir, root);
  const result = await driver.runInPage(page, program, args, inputs, stdinBytes.toString('utf8'));

  // "<working folder>" of the expected streams stands for the folder the program runs in.
  // The page runs every program in its folder "/work" (web/shell/worker.js).
  const placeholder = (text) => text.replace(/\/work(?=["/])/g, '<working folder>');
  result.stdout = placeholder(result.stdout);
  result.stderr = placeholder(result.stderr);
  const expected = path.join(caseDir, 'expected');
  const expectedStatus = fs.readFileSync(path.join(expected, 'status'), 'utf8').trim();
  if (String(result.status) !== expectedStatus) fail(`exit status ${result.status}, expected ${expectedStatus}`);
  compareConsole('console output', fs.readFileSync(path.join(expected, 'stdout')), result.stdout, fail, notes);
  const stderrFile = path.join(expected, 'stderr');
  compareConsole('standard error', fs.existsSync(stderrFile) ? fs.readFileSync(stderrFile) : Buffer.alloc(0),
    result.stderr, fail, notes);

  const expectedFilesDir = path.join(expected, 'files');
  const expectedFiles = fs.existsSync(expectedFilesDir) ? driver.snapshot(expectedFilesDir) : {};
  for (const [name, bytes] of Object.entries(expectedFiles)) {
    if (!(name in result.files)) fail(`file ${name} was not written`);
    else if (Buffer.compare(bytes, result.files[name]) !== 0)
      fail(`file ${name} differs: ${firstDifference(bytes, result.files[name])}`);
  }
  for (const [name, bytes] of Object.entries(result.files)) {
    if (name in expectedFiles) continue;
    if (!(name in inputs)) fail(`unexpected file ${name}`);
    else if (Buffer.compare(inputs[name], bytes) !== 0) fail(`input file ${name} was changed`);
  }
  return { failures, notes };
}

async function main() {
  const [pagePath, root, browserKind] = process.argv.slice(2);
  if (!pagePath || !root) {
    console.error('usage: node page_cases.js PAGE REPO_ROOT');
    return 2;
  }
  const casesDir = path.join(root, 'tests/programs/cases');
  const names = fs.readdirSync(casesDir).filter((n) => fs.statSync(path.join(casesDir, n)).isDirectory()).sort();
  let problems = 0;
  for (const name of Object.keys(skipped)) {
    if (!names.includes(name)) {
      console.log(`FAIL ${name}: listed as skipped but there is no such case`);
      ++problems;
    }
  }

  const browser = await driver.launchBrowser(browserKind || 'chromium');
  const queue = names.filter((n) => !(n in skipped));
  let passed = 0;
  const worker = async () => {
    const opened = await driver.openPage(browser, pagePath);
    while (queue.length > 0) {
      const name = queue.shift();
      let outcome;
      try {
        outcome = await runCase(opened.page, path.join(casesDir, name), root);
      } catch (error) {
        outcome = { failures: ['the run failed: ' + (error && error.stack || error)], notes: [] };
      }
      if (outcome.failures.length === 0) {
        ++passed;
        console.log(`ok   ${name}` + outcome.notes.map((n) => `\n       (${n})`).join(''));
      } else {
        ++problems;
        console.log(`FAIL ${name}\n       ` + outcome.failures.join('\n       '));
      }
    }
    for (const address of opened.refused) {
      console.log(`FAIL the page requested ${address}`);
      ++problems;
    }
    for (const problem of opened.problems) {
      console.log(`FAIL the page raised ${problem}`);
      ++problems;
    }
    await opened.page.close();
  };
  await Promise.all(Array.from({ length: parallelPages }, worker));
  await browser.close();

  for (const [name, reason] of Object.entries(skipped)) console.log(`skip ${name}: ${reason}`);
  console.log(`whole-program cases through the page in ${browserKind || 'chromium'}: ${passed} passed, ${problems} failed, ` +
    `${Object.keys(skipped).length} skipped`);
  return problems === 0 ? 0 : 1;
}

main().then((status) => process.exit(status), (error) => {
  console.error(error && error.stack || error);
  process.exit(1);
});
