// The page's own interface: a folder of files kept from run to run, the choice of program and
// what its console would ask, and the result of each run.  Every run goes through
// window.meteorTools.run, so what the page shows is what that function returned.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const folder = new Map();  // path -> Uint8Array, kept between runs
  let objectUrls = [];       // of the download links and charts now shown

  // ---- The folder -----------------------------------------------------------------------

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
    return 'application/octet-stream';
  }

  function objectUrl(path, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: mediaType(path) }));
    objectUrls.push(url);
    return url;
  }

  function downloadLink(path, bytes) {
    const link = document.createElement('a');
    link.href = objectUrl(path, bytes);
    link.download = baseName(path);
    link.className = 'download';
    link.textContent = 'Download ' + baseName(path);
    return link;
  }

  function showFolder() {
    const body = $('folder-list').querySelector('tbody');
    body.replaceChildren();
    for (const path of [...folder.keys()].sort()) {
      const row = document.createElement('tr');
      const name = document.createElement('td');
      name.textContent = path;
      const size = document.createElement('td');
      size.className = 'size';
      size.textContent = sizeText(folder.get(path).length);
      const actions = document.createElement('td');
      const remove = document.createElement('button');
      remove.type = 'button';
      remove.textContent = 'Remove';
      remove.addEventListener('click', () => {
        folder.delete(path);
        showFolder();
      });
      actions.append(remove);
      row.append(name, size, actions);
      body.append(row);
    }
    $('folder-empty').hidden = folder.size > 0;
    $('folder-list').hidden = folder.size === 0;
    fillFileChoices();
  }

  // An observer who drops their own catalogue means to use it.
  async function addFiles(fileList) {
    let ownCatalogue = false;
    for (const file of fileList) {
      folder.set(file.name, new Uint8Array(await file.arrayBuffer()));
      ownCatalogue = ownCatalogue || file.name === 'roje.tab' || file.name === 'roje.kor';
    }
    if (ownCatalogue) $('catalogue').value = 'own';
    showFolder();
  }

  // ---- The forms, from the table of programs --------------------------------------------

  const programs = Object.fromEntries(meteorProgramTable.map((program) => [program.name, program]));
  const fieldId = (program, field) => program.name + '-' + field.key;

  function control(program, field) {
    let element;
    if (field.kind === 'input' || field.kind === 'inputs') {
      element = document.createElement('select');
      element.className = 'folder-file';
      element.multiple = field.kind === 'inputs';
      element.addEventListener('change', () => { element.dataset.picked = 'yes'; });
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
    $('catalogue-programs').textContent = withCatalogue.join(' and ');
  }

  // Each program's input is chosen from the folder.  Until the observer picks one, the page
  // preselects the likeliest file, again whenever the folder changes.
  function fillFileChoices() {
    const paths = [...folder.keys()].sort();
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
        const pattern = (field.prefer || []).find((p) => paths.some((path) => p.test(path)));
        if (pattern) select.value = paths.find((path) => pattern.test(path));
      }
    }
    showCommandLine();
  }

  // ---- What the program is given ---------------------------------------------------------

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

  // The run as the program's command line would give it, and what keeps it from running.
  function programRun() {
    const program = programs[$('program').value];
    const { values, fields } = formValues(program);
    const command = program.command(values);
    const run = { program: program.name, args: command.args, stdin: command.stdin || '', problem: '' };
    const missing = program.fields.find((field) => field.need && values[field.key].length === 0);
    if (missing) run.problem = 'Add ' + missing.need + ' to the folder first.';
    const message = program.problem ? program.problem(values, fields) : '';
    $(program.name + '-message').textContent = message;
    if (message) run.problem = message;
    return run;
  }

  function quoted(arg) {
    return /^[A-Za-z0-9_.\/=+-]+$/.test(arg) ? arg : "'" + arg.replace(/'/g, "'\\''") + "'";
  }

  function showCommandLine() {
    const program = $('program').value;
    for (const options of document.querySelectorAll('.program-options'))
      options.hidden = options.dataset.program !== program;
    const run = programRun();
    $('command-line').textContent = [run.program, ...run.args].map(quoted).join(' ');
  }

  // ---- Showing what a run wrote ----------------------------------------------------------

  function sameBytes(a, b) {
    if (!a || !b || a.length !== b.length) return false;
    for (let i = 0; i < a.length; ++i) if (a[i] !== b[i]) return false;
    return true;
  }

  // Report texts come in UTF-8 or in Windows-1250; the view shows either with its letters.
  function decodedText(bytes) {
    try {
      return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
    } catch (notUtf8) {
      return new TextDecoder('windows-1250').decode(bytes);
    }
  }

  const largestTextView = 256 * 1024;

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

  function base64(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      binary += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(binary);
  }

  // showerchart's page shown in place: its charts and links point at files beside it, which
  // the frame gets as data: addresses.  The frame runs no script.
  function pageView(path, bytes, files) {
    const folderOfPage = path.includes('/') ? path.slice(0, path.lastIndexOf('/') + 1) : '';
    const html = new TextDecoder('utf-8').decode(bytes).replace(
      /(src|href)="([^"#:?]+)"/g,
      (whole, attribute, target) => {
        const file = files[folderOfPage + target.replace(/&amp;/g, '&')];
        if (!file) return whole;
        return attribute + '="data:' + mediaType(target) + ';base64,' + base64(file) + '"';
      }
    );
    const frame = document.createElement('iframe');
    frame.setAttribute('sandbox', '');
    frame.title = path;
    frame.srcdoc = html;
    return [frame];
  }

  function fileView(path, bytes, files) {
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
      box.append(...pageView(path, bytes, files));
    } else {
      box.append(...textView(bytes));
    }
    return box;
  }

  function showResult(run, result, inputs) {
    for (const url of objectUrls) URL.revokeObjectURL(url);
    objectUrls = [];
    const status = $('run-status');
    status.textContent = run.program + ' ended with exit status ' + result.status + '.';
    status.classList.toggle('failed', result.status !== 0);
    $('console-output').textContent = result.stdout;
    $('console-errors').textContent = result.stderr;
    const written = Object.keys(result.files).filter((path) => !sameBytes(inputs[path], result.files[path]));
    $('no-files-written').hidden = written.length > 0;
    $('written-files').replaceChildren(...written.map((path) => fileView(path, result.files[path], result.files)));
  }

  // ---- Running ---------------------------------------------------------------------------

  async function runProgram() {
    const run = programRun();
    if (run.problem) {
      $('run-status').textContent = run.problem;
      $('run-status').classList.add('failed');
      return;
    }
    const inputs = Object.fromEntries(folder);
    const catalogue = $('catalogue').value;
    const builtIn = programs[run.program].catalogue && catalogue !== 'own'
      ? embeddedFiles.catalogue(catalogue) : {};
    Object.assign(inputs, builtIn);

    $('run').disabled = true;
    $('run-status').classList.remove('failed');
    $('run-status').textContent = 'Running ' + run.program + '\u2026';
    await new Promise((resolve) => setTimeout(resolve, 20));  // let the page show it first
    try {
      const result = await window.meteorTools.run(run.program, run.args, inputs, run.stdin);
      // Everything the run left goes into the folder; what it did not return stays there.
      for (const [path, bytes] of Object.entries(result.files)) {
        if (builtIn[path] && sameBytes(builtIn[path], bytes)) continue;
        folder.set(path, bytes);
      }
      showFolder();
      showResult(run, result, inputs);
      $('result-section').dataset.runs = String(Number($('result-section').dataset.runs || 0) + 1);
    } catch (error) {
      $('run-status').textContent = 'The page could not run ' + run.program + ': ' + error.message;
      $('run-status').classList.add('failed');
    } finally {
      $('run').disabled = false;
    }
  }

  // ---- Wiring ----------------------------------------------------------------------------

  buildForms();
  const drop = $('drop-zone');
  drop.addEventListener('dragover', (event) => {
    event.preventDefault();
    drop.classList.add('dragging');
  });
  drop.addEventListener('dragleave', () => drop.classList.remove('dragging'));
  drop.addEventListener('drop', (event) => {
    event.preventDefault();
    drop.classList.remove('dragging');
    addFiles(event.dataTransfer.files);
  });
  // A file dropped beside the zone is not opened by the browser in place of the page.
  window.addEventListener('dragover', (event) => event.preventDefault());
  window.addEventListener('drop', (event) => event.preventDefault());
  $('file-input').addEventListener('change', (event) => {
    addFiles(event.target.files);
    event.target.value = '';
  });
  $('demo-files').addEventListener('click', () => {
    for (const [path, bytes] of Object.entries(embeddedFiles.demo())) folder.set(path, bytes);
    showFolder();
  });
  $('clear-folder').addEventListener('click', () => {
    folder.clear();
    showFolder();
  });
  for (const element of document.querySelectorAll('#program-section select, #program-section input')) {
    element.addEventListener('input', showCommandLine);
    element.addEventListener('change', showCommandLine);
  }
  $('run').addEventListener('click', runProgram);

  showFolder();
  window.meteorTools.ready.then(
    () => {
      $('loading').textContent = 'Ready.';
      $('run').disabled = false;
    },
    (error) => {
      $('loading').textContent = 'The programs could not be loaded: ' + error.message;
      $('loading').classList.add('problem');
    }
  );
})();
