// assemble_page.py as the build uses it: the same page from the same inputs, and a dependency
// file that names every file the page embeds, so that editing one of them rebuilds the page.
//
//   METEOR_PAGE=build/web/meteor-tools.html METEOR_REPO=. node --test assemble.test.js
'use strict';

const assert = require('assert');
const { execFileSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { test } = require('node:test');

const repo = path.resolve(process.env.METEOR_REPO || '.');
const pageFile = path.resolve(process.env.METEOR_PAGE || 'build/web/meteor-tools.html');
const built = path.dirname(pageFile);

// The modules the page was built from, as its dependency file lists them.
function builtModules() {
  const depfile = fs.readFileSync(pageFile + '.d', 'utf8');
  return depfile.split(/\s+\\?\s*/).filter((name) => name.endsWith('.js') && name.startsWith(built));
}

function assemble(folder) {
  const output = path.join(folder, 'meteor-tools.html');
  const depfile = path.join(folder, 'meteor-tools.html.d');
  execFileSync('python3', [path.join(repo, 'web/assemble_page.py'), '--source-root', repo,
    '--output', output, '--depfile', depfile, '--version', '1.0.0', ...builtModules()]);
  return { page: fs.readFileSync(output), depfile: fs.readFileSync(depfile, 'utf8') };
}

test('the page comes out the same from the same inputs', () => {
  const first = assemble(fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-assemble-')));
  const second = assemble(fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-assemble-')));
  assert.ok(Buffer.compare(first.page, second.page) === 0);
  assert.ok(Buffer.compare(first.page, fs.readFileSync(pageFile)) === 0, 'differs from the built page');
});

test('the dependency file names every file the page embeds', () => {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-assemble-'));
  const { depfile } = assemble(folder);
  const [target, ...rest] = depfile.split(': ');
  assert.strictEqual(target, path.join(folder, 'meteor-tools.html'));
  const listed = rest.join(': ').split(/\s+\\?\s*/).filter(Boolean);
  const needed = [
    'examples/report.txt', 'examples/magnitudes.txt', 'examples/roje.tab', 'examples/roje.kor',
    'examples/imo-working-list/roje.tab', 'examples/imo-working-list/roje.kor',
    'magdist/column_settings.hpp', 'web/assemble_page.py',
    ...fs.readdirSync(path.join(repo, 'web/shell')).map((name) => 'web/shell/' + name),
  ];
  for (const name of needed) assert.ok(listed.includes(path.join(repo, name)), `${name} is not listed`);
  for (const module of builtModules()) {
    assert.ok(listed.includes(module), module);
    assert.ok(listed.includes(module.replace(/\.js$/, '.wasm')), module);
  }
  for (const name of listed) assert.ok(fs.existsSync(name), `${name} does not exist`);
});

test('a constant the page needs and cannot find stops the build with its name', () => {
  const root = fs.mkdtempSync(path.join(os.tmpdir(), 'meteor-assemble-root-'));
  fs.cpSync(path.join(repo, 'web'), path.join(root, 'web'), { recursive: true });
  fs.cpSync(path.join(repo, 'examples'), path.join(root, 'examples'), { recursive: true });
  fs.mkdirSync(path.join(root, 'magdist'));
  fs.writeFileSync(path.join(root, 'magdist/column_settings.hpp'),
    fs.readFileSync(path.join(repo, 'magdist/column_settings.hpp'), 'utf8').replace(/lastShowerColumn = \d+/, 'lastShowerColumn = limit'));
  assert.throws(() => execFileSync('python3', [path.join(root, 'web/assemble_page.py'), '--source-root', root,
    '--output', path.join(root, 'out.html'), '--version', '1.0.0', ...builtModules()], { stdio: 'pipe' }),
  (error) => /column_settings\.hpp: expected one integer constant lastShowerColumn, found 0/.test(error.stderr.toString()));
});
