// Opens the page in Debian's headless Chromium through puppeteer-core and runs the programs in
// it.  Every request the page makes is watched: anything but the page itself, a data: or a
// blob: address is refused and recorded, and the tests fail on it.
'use strict';

const fs = require('fs');
const os = require('os');
const path = require('path');
const { pathToFileURL } = require('url');
const puppeteer = require('puppeteer-core');

function chromiumPath() {
  for (const candidate of ['/usr/bin/chromium', '/usr/bin/chromium-browser']) {
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error('chromium is not installed (Debian package chromium)');
}

// The flags of the project's browser tests; --no-sandbox only where the tests run as root.
function chromiumArguments(profile) {
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--user-data-dir=' + profile,
  ];
  if (typeof process.getuid === 'function' && process.getuid() === 0) args.push('--no-sandbox');
  return args;
}

// Debian's Firefox ESR, driven over WebDriver BiDi, for the checks that the page also works there.
function firefoxPath() {
  for (const candidate of ['/usr/bin/firefox-esr', '/usr/bin/firefox']) {
    if (fs.existsSync(candidate)) return candidate;
  }
  return null;
}

// Chromium, or Firefox when `kind` is 'firefox'.
async function launchBrowser(kind = 'chromium') {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-page-profile-'));
  if (kind === 'firefox') {
    const executablePath = firefoxPath();
    if (!executablePath) throw new Error('firefox is not installed (Debian package firefox-esr)');
    const browser = await puppeteer.launch({
      browser: 'firefox', executablePath, headless: true, userDataDir: profile, protocolTimeout: 600000,
    });
    browser.once('disconnected', () => fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 }));
    return browser;
  }
  const browser = await puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: chromiumArguments(profile),
    ignoreDefaultArgs: ['--enable-automation'],
    protocolTimeout: 600000,
  });
  browser.once('disconnected', () => {
    try {
      fs.rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
    } catch (stillInUse) {
      // Chromium may still be writing its profile as it ends; the temporary folder stays.
    }
  });
  return browser;
}

async function connectBrowser(endpoint) {
  return puppeteer.connect({ browserWSEndpoint: endpoint, protocolTimeout: 600000 });
}

// Opens `pagePath` in a new tab and waits for meteorTools.ready.  `refused` collects every
// request that would have left the page.
async function openPage(browser, pagePath) {
  const url = pathToFileURL(path.resolve(pagePath)).href;
  const page = await browser.newPage();
  const refused = [];
  const problems = [];
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const address = request.url();
    if (address === url || address.startsWith('data:') || address.startsWith('blob:')) {
      request.continue();
    } else {
      refused.push(address);
      request.abort();
    }
  });
  page.on('pageerror', (error) => problems.push(String(error)));
  page.setDefaultTimeout(600000);
  const opened = Date.now();
  await page.goto(url, { waitUntil: 'load' });
  await page.evaluate(() => window.meteorTools.ready);
  const readyMilliseconds = Date.now() - opened;
  return { page, url, refused, problems, readyMilliseconds };
}

// Runs `program` in the page; files and results cross as base64.
async function runInPage(page, program, args, files, stdin) {
  const encoded = {};
  for (const [name, bytes] of Object.entries(files)) encoded[name] = Buffer.from(bytes).toString('base64');
  const result = await page.evaluate(
    async (program, args, encoded, stdin) => {
      const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
      const encode = (bytes) => {
        let binary = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
          binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(binary);
      };
      const files = {};
      for (const [name, text] of Object.entries(encoded)) files[name] = decode(text);
      const started = performance.now();
      const result = await window.meteorTools.run(program, args, files, stdin);
      const milliseconds = performance.now() - started;
      const out = {};
      for (const [name, bytes] of Object.entries(result.files)) {
        if (!(bytes instanceof Uint8Array)) throw new Error(name + ' is not a Uint8Array');
        out[name] = encode(bytes);
      }
      return { status: result.status, stdout: result.stdout, stderr: result.stderr, files: out, milliseconds };
    },
    program, args, encoded, stdin
  );
  const returned = {};
  for (const [name, text] of Object.entries(result.files)) returned[name] = Buffer.from(text, 'base64');
  return { ...result, files: returned };
}

// Every regular file below `root`, by its path relative to it with '/' between folders.
function snapshot(root) {
  const files = {};
  const visit = (folder, prefix) => {
    for (const entry of fs.readdirSync(folder, { withFileTypes: true })) {
      const full = path.join(folder, entry.name);
      if (entry.isDirectory()) visit(full, prefix + entry.name + '/');
      else if (entry.isFile()) files[prefix + entry.name] = fs.readFileSync(full);
    }
  };
  visit(root, '');
  return files;
}

module.exports = { firefoxPath, launchBrowser, connectBrowser, openPage, runInPage, snapshot, chromiumArguments, chromiumPath };
