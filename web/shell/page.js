// The page's own interface: a folder of files kept from run to run, the choice of program and
// what its console would ask, and the result of each run.  Every run goes through
// window.meteorTools.run, in a worker of its own, so the page stays responsive, shows the
// console as the program prints it, and can stop the run.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const folder = new Map();  // path -> Uint8Array, kept between runs
  let viewUrls = [];         // object URLs of what the result view shows, revoked with it
  let running = null;        // the AbortController of the run going on

  // ---- Small helpers ----------------------------------------------------------------------

  const countText = (n) => n.toLocaleString('en-US');

  function sizeText(bytes) {
    if (bytes < 1024) return bytes + ' B';
    if (bytes < 1024 * 1024) return (bytes / 1024).toFixed(1) + ' kB';
    return (bytes / 1024 / 1024).toFixed(1) + ' MB';
  }

  function baseName(path) {
    return path.slice(path.lastIndexOf('/') + 1);
  }

  function mediaType(path) {
    if (/\.svg$/i.test(path)) return 'image/svg+xml';
    if (/\.html?$/i.test(path)) return 'text/html';
    if (/\.csv$/i.test(path)) return 'text/csv';
    if (/\.txt$/i.test(path)) return 'text/plain';
    return 'application/octet-stream';
  }

  function objectUrl(path, bytes) {
    const url = URL.createObjectURL(bytes instanceof Blob ? bytes : new Blob([bytes], { type: mediaType(path) }));
    viewUrls.push(url);
    return url;
  }

  // Hands `bytes` to the browser as a download named `name`.
  function download(name, bytes) {
    const link = document.createElement('a');
    link.href = objectUrl(name, bytes);
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
  }

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Texts come in UTF-8 or in Windows-1250 (the reports of Czech observers); the views show
  // either with its letters: UTF-8 where the bytes are UTF-8, Windows-1250 where they are not.
  const strictUtf8 = new TextDecoder('utf-8', { fatal: true });
  const windows1250 = new TextDecoder('windows-1250');

  function decodedText(bytes) {
    try {
      return strictUtf8.decode(bytes);
    } catch (notUtf8) {
      return windows1250.decode(bytes);
    }
  }

  // The console mixes the program's own messages with texts of the report: each line is
  // decoded as a file would be.
  function decodedLines(bytes) {
    try {
      return strictUtf8.decode(bytes);
    } catch (notUtf8) {
      let text = '';
      let start = 0;
      while (start < bytes.length) {
        const newline = bytes.indexOf(10, start);
        const end = newline < 0 ? bytes.length : newline + 1;
        text += decodedText(bytes.subarray(start, end));
        start = end;
      }
      return text;
    }
  }

  // The names of the folder: relative, "/" between folders, no "." or "..".  The message
  // says what is wrong with `name`, or is '' when the folder can hold it.
  function nameProblem(name) {
    const quoted = '"' + name + '"';
    if (name.includes('\\'))
      return quoted + ': the page\'s folder has no drives and no "\\" between folders; give a name ' +
        'such as "' + baseName(name.replace(/\\/g, '/')) + '", with "/" between folders';
    if (name.startsWith('/'))
      return quoted + ': a name in the page\'s folder does not start with "/"; give it as "' +
        name.replace(/^\/+/, '') + '"';
    if (name.split('/').some((part) => part === '' || part === '.' || part === '..'))
      return quoted + ': a name in the page\'s folder names folders and a file, without "..", "." or "//"';
    return '';
  }

  // ---- The folder ---------------------------------------------------------------------------

  function removeButton(what, remove) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Remove';
    button.title = 'Remove ' + what + ' from the folder';
    button.addEventListener('click', () => {
      remove();
      showFolder();
    });
    return button;
  }

  function folderRow(cells, button) {
    const row = document.createElement('tr');
    for (const [text, className] of cells) {
      const cell = document.createElement('td');
      cell.textContent = text;
      if (className) cell.className = className;
      row.append(cell);
    }
    const actions = document.createElement('td');
    actions.append(button);
    row.append(actions);
    return row;
  }

  // Files at the top of the folder one row each; a sub-folder (charts of many nights) one row.
  function showFolder() {
    const rows = [];
    const folders = new Map();
    for (const path of [...folder.keys()].sort()) {
      const slash = path.indexOf('/');
      if (slash < 0) {
        rows.push(folderRow([[path], [sizeText(folder.get(path).length), 'size'], ['', 'count']],
          removeButton(path, () => folder.delete(path))));
        continue;
      }
      const name = path.slice(0, slash + 1);
      const entry = folders.get(name) || { count: 0, bytes: 0 };
      entry.count += 1;
      entry.bytes += folder.get(path).length;
      folders.set(name, entry);
    }
    for (const [name, { count, bytes }] of folders) {
      rows.push(folderRow([[name], [sizeText(bytes), 'size'], [countText(count) + (count === 1 ? ' file' : ' files'), 'count']],
        removeButton(name, () => {
          for (const path of [...folder.keys()]) if (path.startsWith(name)) folder.delete(path);
        })));
    }
    $('folder-list').querySelector('tbody').replaceChildren(...rows);
    $('folder-empty').hidden = folder.size > 0;
    $('folder-list').hidden = folder.size === 0;
    $('download-folder').disabled = folder.size === 0;
    fillFileChoices();
  }

  // An observer who drops their own catalogue means to use it.
  async function addFiles(fileList) {
    const files = [...fileList];  // the list of a file dialog empties when it is reset
    const refused = [];
    let ownCatalogue = false;
    for (const file of files) {
      const problem = nameProblem(file.name);
      if (problem) {
        refused.push(problem);
        continue;
      }
      folder.set(file.name, new Uint8Array(await file.arrayBuffer()));
      ownCatalogue = ownCatalogue || file.name === 'roje.tab' || file.name === 'roje.kor';
    }
    $('folder-message').textContent = refused.join('\n');
    if (ownCatalogue) $('catalogue').value = 'own';
    showFolder();
  }

  // ---- The forms, from the table of programs ------------------------------------------------

  const programs = Object.fromEntries(meteorProgramTable.map((program) => [program.name, program]));
  const fieldId = (program, field) => program.name + '-' + field.key;
  // Files no program reads, left out of the choices of inputs: charts and pages.
  const notAnInput = /\.(svg|html?)$/i;

  function control(program, field) {
    let element;
    if (field.kind === 'input' || field.kind === 'inputs') {
      element = document.createElement('select');
      element.className = 'folder-file';
      element.multiple = field.kind === 'inputs';
      if (element.multiple) element.size = 4;
      element.addEventListener('change', () => { element.dataset.picked = 'yes'; });
    } else if (field.kind === 'choice') {
      element = document.createElement('select');
      element.append(...field.choices.map(([value, label]) => new Option(label, value)));
    } else {
      element = document.createElement('input');
      element.type = field.kind === 'integer' ? 'number' : 'text';
      if (field.kind === 'integer') Object.assign(element, { min: field.min, max: field.max, step: 1 });
      if (field.kind === 'name') element.className = 'file-name';
      if (field.placeholder) element.placeholder = field.placeholder;
      if (field.inputmode) element.inputMode = field.inputmode;
      element.value = field.value || '';
    }
    element.id = fieldId(program, field);
    return element;
  }

  function buildForms() {
    const forms = $('program-forms');
    for (const program of meteorProgramTable) {
      $('program').append(new Option(program.name + ': ' + program.summary, program.name));
      const set = document.createElement('fieldset');
      set.className = 'program-options';
      set.dataset.program = program.name;
      const legend = document.createElement('legend');
      legend.textContent = program.name;
      set.append(legend);
      for (const field of program.fields) {
        const label = document.createElement('label');
        label.append(field.label + ' ', control(program, field));
        if (field.hint) {
          const hint = document.createElement('small');
          hint.textContent = field.hint;
          label.append(' ', hint);
        }
        set.append(label);
      }
      const shows = document.createElement('p');
      shows.className = 'note';
      shows.textContent = 'Shows ' + program.shows + '.';
      const message = document.createElement('p');
      message.id = program.name + '-message';
      message.className = 'problem';
      message.setAttribute('role', 'alert');
      set.append(shows, message);
      forms.append(set);
    }
    const names = meteorProgramTable.map((program) => program.name);
    $('program-names').textContent = names.slice(0, -1).join(', ') + ' and ' + names[names.length - 1];
    const withCatalogue = meteorProgramTable.filter((program) => program.catalogue).map((p) => p.name);
    $('catalogue-programs').textContent =
      withCatalogue.slice(0, -1).join(', ') + (withCatalogue.length > 1 ? ' and ' : '') + withCatalogue[withCatalogue.length - 1];
  }

  // Each program's input is chosen from the folder.  Until the observer picks one, the page
  // preselects the likeliest files, again whenever the folder changes.
  function fillFileChoices() {
    const paths = [...folder.keys()].filter((path) => !notAnInput.test(path)).sort();
    for (const program of meteorProgramTable) {
      for (const field of program.fields) {
        if (field.kind !== 'input' && field.kind !== 'inputs') continue;
        const select = $(fieldId(program, field));
        const kept = [...select.selectedOptions].map((option) => option.value);
        select.replaceChildren(...paths.map((path) => new Option(path, path)));
        if (select.dataset.picked === 'yes' && kept.every((path) => paths.includes(path))) {
          for (const option of select.options) option.selected = kept.includes(option.value);
          continue;
        }
        if (field.kind === 'inputs') {
          const preferred = paths.filter((path) => (field.prefer || []).some((p) => p.test(path)));
          for (const option of select.options) option.selected = preferred.includes(option.value);
          continue;
        }
        const pattern = (field.prefer || []).find((p) => paths.some((path) => p.test(path)));
        if (pattern) select.value = paths.find((path) => pattern.test(path));
      }
    }
    showCommandLine();
  }

  // ---- What the program is given ------------------------------------------------------------

  function formValues(program) {
    const values = {};
    const fields = {};
    for (const field of program.fields) {
      const element = $(fieldId(program, field));
      fields[field.key] = element;
      values[field.key] = field.kind === 'inputs'
        ? [...element.selectedOptions].map((option) => option.value)
        : element.value.trim();
    }
    return { values, fields };
  }

  // The names the observer typed, checked as they are typed.
  function namesProblem(program, values, fields) {
    let problem = '';
    for (const field of program.fields) {
      if (field.kind !== 'name') continue;
      const value = values[field.key];
      const message = value === '' ? (field.optional ? '' : 'Give the ' + field.label.toLowerCase() + ' a name.')
        : nameProblem(value);
      fields[field.key].setAttribute('aria-invalid', message ? 'true' : 'false');
      problem = problem || message;
    }
    return problem;
  }

  // The run as the program's command line would give it, and what keeps it from running.
  function programRun() {
    const program = programs[$('program').value];
    const { values, fields } = formValues(program);
    const command = program.command(values);
    const run = { program: program.name, args: command.args, stdin: command.stdin || '', problem: '' };
    const missing = program.fields.find((field) => field.need && values[field.key].length === 0);
    if (missing) run.problem = 'Add ' + missing.need + ' to the folder first.';
    const message = namesProblem(program, values, fields) || (program.problem ? program.problem(values, fields) : '');
    $(program.name + '-message').textContent = message;
    if (message) run.problem = message;
    return run;
  }

  function quoted(arg) {
    return /^[A-Za-z0-9_.\/=+,-]+$/.test(arg) ? arg : "'" + arg.replace(/'/g, "'\\''") + "'";
  }

  function showCommandLine() {
    const program = $('program').value;
    for (const options of document.querySelectorAll('.program-options'))
      options.hidden = options.dataset.program !== program;
    const run = programRun();
    $('command-line').textContent = [run.program, ...run.args].map(quoted).join(' ');
  }

  // ---- The console, as the program prints it -----------------------------------------------

  const largestConsole = 2 * 1024 * 1024;

  // Pieces of a console stream are shown every few hundredths of a second, whole lines at a
  // time; the first 2 MB of it, with a note of how much more there was.
  class ConsoleView {
    constructor(element) {
      this.element = element;
      this.pending = [];
      this.partial = new Uint8Array(0);
      this.shown = 0;
      this.left = 0;
      this.timer = null;
      element.replaceChildren();
    }
    push(bytes) {
      this.pending.push(bytes);
      if (this.timer === null) this.timer = setTimeout(() => this.show(false), 30);
    }
    show(final) {
      clearTimeout(this.timer);
      this.timer = null;
      const pieces = [this.partial, ...this.pending];
      this.pending = [];
      const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
      let at = 0;
      for (const piece of pieces) {
        bytes.set(piece, at);
        at += piece.length;
      }
      const cut = final ? bytes.length : bytes.lastIndexOf(10) + 1;
      this.partial = bytes.slice(cut);
      if (cut === 0) return;
      const room = Math.max(0, largestConsole - this.shown);
      const shown = bytes.subarray(0, Math.min(cut, room));
      this.left += cut - shown.length;
      this.shown += shown.length;
      const atBottom = this.element.scrollTop + this.element.clientHeight >= this.element.scrollHeight - 4;
      if (shown.length > 0) this.element.append(decodedLines(shown));
      if (atBottom) this.element.scrollTop = this.element.scrollHeight;
    }
    end() {
      this.show(true);
      if (this.left > 0) {
        const note = document.createElement('span');
        note.className = 'note';
        note.textContent = '\n(' + sizeText(this.left) + ' more of the console are not shown)';
        this.element.append(note);
      }
    }
  }

  // ---- Showing what a run wrote -------------------------------------------------------------

  const largestTextView = 256 * 1024;
  // Files shown in full after a run; the others are listed, each shown on request.
  const filesShownAtOnce = 40;

  function downloadLink(path, bytes) {
    const link = document.createElement('a');
    link.href = objectUrl(path, bytes);
    link.download = baseName(path);
    link.className = 'download';
    link.textContent = 'Download ' + baseName(path);
    return link;
  }

  function textView(bytes) {
    const view = document.createElement('pre');
    view.className = 'view-text';
    view.textContent = decodedText(bytes.subarray(0, largestTextView));
    if (bytes.length <= largestTextView) return [view];
    const note = document.createElement('p');
    note.className = 'note';
    note.textContent = 'The first ' + sizeText(largestTextView) + ' of ' + sizeText(bytes.length) +
      ' are shown; the download link gives the whole file.';
    return [view, note];
  }

  function folderOf(path) {
    return path.includes('/') ? path.slice(0, path.lastIndexOf('/') + 1) : '';
  }

  // A path of the folder that `target`, a link of the page at `page`, points at, or null.
  function linkedPath(page, target) {
    if (/^[a-z][a-z0-9+.-]*:|^[#?\/]/i.test(target)) return null;
    const parts = folderOf(page).split('/').filter(Boolean);
    for (const part of decodeURIComponent(target.replace(/[?#].*$/, '')).split('/')) {
      if (part === '..') parts.pop();
      else if (part !== '.' && part !== '') parts.push(part);
    }
    return parts.join('/');
  }

  // A page of the folder (showerchart's, radiantmap's index) shown in a frame that runs no
  // script.  Its pictures come from the folder through object URLs, each made when it comes
  // near the frame's view (an index of ten thousand charts would otherwise copy them all at
  // once); its links to files of the folder work: a page or a chart opens in the frame, with a
  // way back, any other file is downloaded.
  function pageView(path, files) {
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', 'allow-same-origin');
    frame.title = path;
    const bar = document.createElement('p');
    bar.className = 'frame-bar';
    const back = document.createElement('button');
    back.type = 'button';
    back.textContent = 'Back';
    back.hidden = true;
    const shownName = document.createElement('code');
    bar.append(back, ' ', shownName);
    const history = [];
    let observer = null;

    const show = (target) => {
      frame.dataset.shown = target;
      shownName.textContent = target;
      back.hidden = history.length === 0;
      if (/\.svg$/i.test(target)) {
        frame.srcdoc = '<!DOCTYPE html><meta charset="utf-8"><body style="margin:0"><img alt="" src="' +
          objectUrl(target, files.get(target)) + '" style="max-width:100%;height:auto">';
        return;
      }
      const shown = new DOMParser().parseFromString(decodedText(files.get(target)), 'text/html');
      for (const element of shown.querySelectorAll('[src], link[href]')) {
        const attribute = element.hasAttribute('src') ? 'src' : 'href';
        const linked = linkedPath(target, element.getAttribute(attribute));
        if (linked === null || !files.has(linked)) continue;
        if (element.tagName === 'IMG') {
          element.removeAttribute('src');
          element.dataset.folderSource = linked;
        } else {
          element.setAttribute(attribute, objectUrl(linked, files.get(linked)));
        }
      }
      frame.srcdoc = '<!DOCTYPE html>\n' + shown.documentElement.outerHTML;
    };

    const open = (target) => {
      if (/\.(html?|svg)$/i.test(target)) {
        history.push(frame.dataset.shown);
        show(target);
      } else {
        download(baseName(target), files.get(target));
      }
    };

    back.addEventListener('click', () => {
      if (history.length > 0) show(history.pop());
      back.hidden = history.length === 0;
    });
    frame.addEventListener('load', () => {
      const shownDocument = frame.contentDocument;
      if (!shownDocument) return;
      if (observer) observer.disconnect();
      observer = new IntersectionObserver((entries) => {
        for (const entry of entries) {
          if (!entry.isIntersecting) continue;
          const image = entry.target;
          observer.unobserve(image);
          image.src = objectUrl(image.dataset.folderSource, files.get(image.dataset.folderSource));
        }
      }, { root: shownDocument, rootMargin: '800px 0px' });
      for (const image of shownDocument.querySelectorAll('img[data-folder-source]')) observer.observe(image);
      shownDocument.addEventListener('click', (event) => {
        const link = event.target.closest && event.target.closest('a[href]');
        if (!link) return;
        const target = linkedPath(frame.dataset.shown, link.getAttribute('href'));
        if (target === null || !files.has(target)) return;
        event.preventDefault();
        open(target);
      });
    });
    show(path);
    return [bar, frame];
  }

  function fileView(path, files) {
    const bytes = files.get(path);
    const box = document.createElement('div');
    box.className = 'written-file';
    box.dataset.path = path;
    const title = document.createElement('h4');
    title.textContent = path + ' (' + sizeText(bytes.length) + ')';
    box.append(title, downloadLink(path, bytes));
    if (/\.svg$/i.test(path)) {
      const image = document.createElement('img');
      image.src = objectUrl(path, bytes);
      image.alt = path;
      box.append(image);
    } else if (/\.html?$/i.test(path)) {
      box.append(...pageView(path, files));
    } else {
      box.append(...textView(bytes));
    }
    return box;
  }

  // The rest of a large run's files, listed by name, 500 at a time; each is shown where it is
  // listed when asked for.
  const filesListedAtOnce = 500;

  function moreFiles(paths, files) {
    const list = document.createElement('ul');
    list.className = 'more-files';
    const further = document.createElement('button');
    further.type = 'button';
    further.className = 'list-more';
    let listed = 0;
    const listMore = () => {
      const items = paths.slice(listed, listed + filesListedAtOnce).map((path) => {
        const item = document.createElement('li');
        const button = document.createElement('button');
        button.type = 'button';
        button.className = 'show-file';
        button.textContent = path;
        button.addEventListener('click', () => item.replaceChildren(fileView(path, files)));
        item.append(button, ' ' + sizeText(files.get(path).length));
        return item;
      });
      list.append(...items);
      listed += items.length;
      further.hidden = listed === paths.length;
      further.textContent = 'List ' + countText(Math.min(filesListedAtOnce, paths.length - listed)) +
        ' more (' + countText(paths.length - listed) + ' not listed yet)';
    };
    further.addEventListener('click', listMore);
    listMore();
    const heading = document.createElement('p');
    heading.textContent = countText(paths.length) + ' more files; choose one to show it:';
    return [heading, list, further];
  }

  // Empties the result view, for the next run or with a message in place of one.
  function clearResult(message, failed) {
    for (const url of viewUrls) URL.revokeObjectURL(url);
    viewUrls = [];
    $('run-status').textContent = message;
    $('run-status').classList.toggle('failed', !!failed);
    $('console-output').replaceChildren();
    $('console-errors').replaceChildren();
    $('written-files').replaceChildren();
    $('no-files-written').hidden = false;
    $('files-written-count').textContent = '';
    $('download-run').hidden = true;
    lastRun = null;
  }

  let lastRun = null;  // {program, paths, files} of the run shown, for "Download all"

  // Paths in the order a reader expects: night-2 before night-10.
  const pathOrder = new Intl.Collator('en', { numeric: true }).compare;

  function showWritten(program, paths, files, left) {
    const written = paths.slice().sort(pathOrder);
    lastRun = { program, paths: written, files };
    $('no-files-written').hidden = written.length > 0;
    $('files-written-count').textContent = written.length > 0 ? '(' + countText(written.length) + ')' : '';
    $('download-run').hidden = written.length === 0;
    const views = written.slice(0, filesShownAtOnce).map((path) => fileView(path, files));
    const rest = written.length > filesShownAtOnce ? moreFiles(written.slice(filesShownAtOnce), files) : [];
    const notes = left.map((problem) => {
      const note = document.createElement('p');
      note.className = 'problem';
      note.textContent = problem;
      return note;
    });
    $('written-files').replaceChildren(...notes, ...views, ...rest);
  }

  // ---- Running ------------------------------------------------------------------------------

  function countRun() {
    $('result-section').dataset.runs = String(Number($('result-section').dataset.runs || 0) + 1);
  }

  function setRunning(controller) {
    running = controller;
    $('run').disabled = controller !== null;
    $('stop').disabled = controller === null;
    $('stop').hidden = controller === null;
  }

  // The files of the folder a run is given: those at its top, and those of the sub-folders its
  // command line names (a report in a folder and what lies beside it, an output folder and
  // what an earlier run left there).  The programs read nothing else, and a folder of ten
  // thousand charts would otherwise be copied into every later run.
  function inputsOf(run) {
    const named = run.args.filter((arg) => !arg.startsWith('-') && arg !== '');
    const given = (path) => {
      if (!path.includes('/')) return true;
      return named.some((arg) => path === arg || path.startsWith(arg.replace(/\/+$/, '') + '/') ||
        (arg.includes('/') && folderOf(path) === folderOf(arg)));
    };
    return Object.fromEntries([...folder].filter(([path]) => given(path)));
  }

  async function runProgram() {
    if (running) return;
    const run = programRun();
    if (run.problem) {
      clearResult(run.problem, true);
      return;
    }
    const inputs = inputsOf(run);
    const catalogue = $('catalogue').value;
    const builtIn = programs[run.program].catalogue && catalogue !== 'own'
      ? embeddedFiles.catalogue(catalogue) : {};
    Object.assign(inputs, builtIn);

    clearResult('Running ' + run.program + '\u2026', false);
    const consoles = { stdout: new ConsoleView($('console-output')), stderr: new ConsoleView($('console-errors')) };
    const controller = new AbortController();
    setRunning(controller);
    try {
      const result = await window.meteorTools.run(run.program, run.args, inputs, run.stdin, {
        signal: controller.signal,
        environment: { METEOR_PROGRESS: '1' },
        onOutput: (stream, bytes) => consoles[stream].push(bytes),
      });
      consoles.stdout.end();
      consoles.stderr.end();
      // What the run wrote goes into the folder, and what it took away of the files it was
      // given leaves it; the files it was not given stay.  A name the folder cannot hold (one
      // the program was given at its console) stays out of it.
      for (const path of Object.keys(inputs))
        if (!builtIn[path] && !(path in result.files)) folder.delete(path);
      const left = [];
      for (const path of result.written) {
        const problem = nameProblem(path);
        if (problem) left.push(problem + ': written by the run, shown here, and not kept in the folder.');
        else if (!(builtIn[path] && sameBytes(builtIn[path], result.files[path]))) folder.set(path, result.files[path]);
      }
      const shown = new Map(folder);
      for (const path of result.written) shown.set(path, result.files[path]);
      showFolder();
      $('run-status').textContent = run.program + ' ended with exit status ' + result.status + '.';
      $('run-status').classList.toggle('failed', result.status !== 0);
      showWritten(run.program, result.written.filter((path) => !builtIn[path]), shown, left);
    } catch (error) {
      consoles.stdout.end();
      consoles.stderr.end();
      const stoppedRun = error && error.name === 'AbortError';
      $('run-status').textContent = stoppedRun
        ? 'Stopped: ' + run.program + ' was ended before it finished. The folder is as it was before the run.'
        : 'The page could not run ' + run.program + ': ' + error.message;
      $('run-status').classList.add('failed');
    } finally {
      setRunning(null);
      countRun();
    }
  }

  async function downloadZip(name, paths, files, button) {
    button.disabled = true;
    const label = button.textContent;
    button.textContent = 'Packing\u2026';
    try {
      download(name, await zipArchive(paths.map((path) => [path, files.get(path)])));
    } catch (error) {
      $('run-status').textContent = 'The zip could not be made: ' + error.message;
      $('run-status').classList.add('failed');
    } finally {
      button.textContent = label;
      button.disabled = false;
    }
  }

  // ---- Wiring -------------------------------------------------------------------------------

  buildForms();
  // Files dropped anywhere on the page go into the folder (and the browser does not open
  // them in place of the page).
  let dragDepth = 0;
  const dragging = (on) => $('drop-zone').classList.toggle('dragging', on);
  window.addEventListener('dragenter', (event) => {
    event.preventDefault();
    dragDepth += 1;
    dragging(true);
  });
  window.addEventListener('dragleave', () => {
    dragDepth = Math.max(0, dragDepth - 1);
    if (dragDepth === 0) dragging(false);
  });
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => {
    event.preventDefault();
    dragDepth = 0;
    dragging(false);
    if (event.dataTransfer && event.dataTransfer.files.length > 0) addFiles(event.dataTransfer.files);
  });
  $('file-input').addEventListener('change', (event) => {
    const chosen = [...event.target.files];
    event.target.value = '';
    addFiles(chosen);
  });
  $('demo-files').addEventListener('click', () => {
    for (const [path, bytes] of Object.entries(embeddedFiles.demo())) folder.set(path, bytes);
    showFolder();
  });
  $('clear-folder').addEventListener('click', () => {
    folder.clear();
    $('folder-message').textContent = '';
    showFolder();
    clearResult('The folder was cleared.', false);
  });
  $('download-folder').addEventListener('click', (event) =>
    downloadZip('meteor-tools-folder.zip', [...folder.keys()].sort(), folder, event.currentTarget));
  $('download-run').addEventListener('click', (event) => {
    if (lastRun) downloadZip(lastRun.program + '-files.zip', lastRun.paths, lastRun.files, event.currentTarget);
  });
  for (const element of document.querySelectorAll('#program-section select, #program-section input')) {
    element.addEventListener('input', showCommandLine);
    element.addEventListener('change', showCommandLine);
  }
  $('run').addEventListener('click', runProgram);
  $('stop').addEventListener('click', () => {
    if (running) running.abort();
  });

  showFolder();
  window.meteorTools.ready.then(
    () => {
      $('loading').textContent = 'Ready.';
      $('run').disabled = running !== null;
    },
    (error) => {
      $('loading').textContent = 'The programs could not be loaded: ' + error.message;
      $('loading').classList.add('problem');
    }
  );
})();
