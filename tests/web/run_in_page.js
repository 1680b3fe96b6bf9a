// Runs one program of the page as if it were the built program: the working directory's files
// go into the page's working folder, the console input is read to its end, and afterwards the
// working directory holds what the page's folder holds, the console output and error stream
// are written out and the exit status is the program's.  Whole-program cases and the agreement
// test run the page through this in place of the native binaries.
//
//   node run_in_page.js PROGRAM [ARGUMENT...]
//
// METEOR_PAGE names the page; METEOR_BROWSER_ENDPOINT, when set, a running Chromium to use.
'use strict';

const fs = require('fs');
const path = require('path');
const driver = require('./page_driver');

async function main() {
  const [program, ...args] = process.argv.slice(2);
  const pagePath = process.env.METEOR_PAGE;
  if (!program || !pagePath) {
    process.stderr.write('usage: METEOR_PAGE=meteor-tools.html node run_in_page.js PROGRAM [ARGUMENT...]\n');
    return 125;
  }
  const endpoint = process.env.METEOR_BROWSER_ENDPOINT;
  const browser = endpoint ? await driver.connectBrowser(endpoint) : await driver.launchBrowser();
  try {
    const opened = await driver.openPage(browser, pagePath);
    const inputs = driver.snapshot(process.cwd());
    const stdin = fs.readFileSync(0).toString('utf8');
    const result = await driver.runInPage(opened.page, program, args, inputs, stdin);
    await opened.page.close();
    if (opened.refused.length > 0) {
      process.stderr.write('the page made requests: ' + opened.refused.join(' ') + '\n');
      return 124;
    }
    if (opened.problems.length > 0) {
      process.stderr.write('the page failed: ' + opened.problems.join('; ') + '\n');
      return 124;
    }
    // The working directory becomes what the run left: new and changed files written, files
    // the program removed removed.
    for (const name of Object.keys(inputs)) {
      if (!(name in result.files)) fs.rmSync(path.join(process.cwd(), name));
    }
    for (const [name, bytes] of Object.entries(result.files)) {
      if (inputs[name] && Buffer.compare(inputs[name], bytes) === 0) continue;
      const target = path.join(process.cwd(), name);
      fs.mkdirSync(path.dirname(target), { recursive: true });
      fs.writeFileSync(target, bytes);
    }
    fs.writeSync(1, Buffer.from(result.stdout, 'utf8'));
    fs.writeSync(2, Buffer.from(result.stderr, 'utf8'));
    return result.status;
  } finally {
    if (endpoint) browser.disconnect();
    else await browser.close();
  }
}

main().then(
  (status) => process.exit(status),
  (error) => {
    process.stderr.write('run_in_page: ' + (error && error.stack || error) + '\n');
    process.exit(123);
  }
);
