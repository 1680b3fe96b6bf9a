// The page's own interface: a folder of files kept from run to run, the choice of program and
// what its console would ask, and the result of each run.  Every run goes through
// window.meteorTools.run, so what the page shows is what that function returned.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const folder = new Map();  // path -> Uint8Array, kept between runs
  let objectUrls = [];       // of the download links and charts now shown

  // ---- Built-in files -------------------------------------------------------------------

  function embeddedBytes(element) {
    const binary = atob(element.textContent.replace(/\s+/g, ''));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  }

  function builtInCatalogue(name) {
    const files = {};
    for (const element of document.querySelectorAll('script[data-catalogue]')) {
      if (element.dataset.catalogue === name) files[element.dataset.name] = embeddedBytes(element);
    }
    return files;
  }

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

  // Each program's input is chosen from the folder.  Until the observer picks one, the page
  // preselects the likeliest file, again whenever the folder changes.
  const preferredInputs = {
    'showerid-report': [/^report/i, /\.txt$/i],
    'showerchart-report': [/^report/i, /\.txt$/i],
    'magdist-input': [/^magnitudes/i, /\.txt$/i],
    'popindex-tables': [/^tables/i, /\.txt$/i],
  };

  function fillFileChoices() {
    const paths = [...folder.keys()].sort();
    for (const select of document.querySelectorAll('select.folder-file')) {
      const kept = select.value;
      select.replaceChildren(...paths.map((path) => new Option(path, path)));
      if (select.dataset.picked === 'yes' && paths.includes(kept)) {
        select.value = kept;
        continue;
      }
      const pattern = (preferredInputs[select.id] || []).find((p) => paths.some((path) => p.test(path)));
      if (pattern) select.value = paths.find((path) => pattern.test(path));
    }
    showCommandLine();
  }

  // ---- What the program is given ---------------------------------------------------------

  // magdist reads its two columns as integers (an optional sign and digits that fit 32 bits)
  // and asks again, with this message, while either is outside its range.
  const magdistColumnRanges = { shower: [1, 78], magnitude: [1, 77] };

  function magdistIntegerProblem(text) {
    if (!/^[+-]?[0-9]+$/.test(text)) return true;
    const value = Number(text);
    return value < -2147483648 || value > 2147483647;
  }

  // The message magdist gives for these entries, or '' when it takes them.
  function magdistColumnsMessage() {
    const fields = [
      ['shower', $('magdist-shower-column'), 'the column of the shower code'],
      ['magnitude', $('magdist-magnitude-column'), 'the column of the magnitude'],
    ];
    for (const [, field, description] of fields) {
      if (field.validity.badInput)
        return 'magdist: cannot read numbers from the console: ' + description + ' is not an integer';
      const text = field.value.trim();
      if (text !== '' && magdistIntegerProblem(text))
        return 'magdist: cannot read numbers from the console: "' + text + '" is not an integer';
    }
    for (const [kind, field] of fields) {
      const text = field.value.trim();
      const [low, high] = magdistColumnRanges[kind];
      const value = text === '' ? 0 : Number(text);
      if (value < low || value > high) return ' Chybne zadani sloupcu!';
    }
    return '';
  }

  // The run as the program's command line would give it.
  function programRun() {
    const program = $('program').value;
    const value = (id) => $(id).value;
    const run = { program, args: [], stdin: '', problem: '' };
    const need = (id, what) => {
      if (!value(id)) run.problem = 'Add ' + what + ' to the folder first.';
      return value(id);
    };
    if (program === 'showerid') {
      run.args = [need('showerid-report', 'a report'), value('showerid-results'), value('showerid-errors')];
    } else if (program === 'magdist') {
      run.args = [need('magdist-input', 'a file of magnitudes'), value('magdist-output')];
      run.stdin = value('magdist-shower-column').trim() + ' ' + value('magdist-magnitude-column').trim() + '\n';
      const message = magdistColumnsMessage();
      $('magdist-columns-message').textContent = message;
      if (message) run.problem = message;
    } else if (program === 'showerchart') {
      run.args = ['-o', value('showerchart-folder'), need('showerchart-report', 'a report')];
    } else if (program === 'popindex') {
      run.args = [need('popindex-tables', "magdist's tables")];
      if (value('popindex-lm').trim()) run.args.push('--lm', value('popindex-lm').trim());
      if (value('popindex-csv')) run.args.push('--csv', value('popindex-csv'));
      if (value('popindex-svg')) run.args.push('--svg', value('popindex-svg'));
    }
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
    const builtIn = run.program === 'showerid' || run.program === 'showerchart'
      ? (catalogue === 'own' ? {} : builtInCatalogue(catalogue)) : {};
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
    for (const element of document.querySelectorAll('script[data-demo]'))
      folder.set(element.dataset.demo, embeddedBytes(element));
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
  for (const select of document.querySelectorAll('select.folder-file'))
    select.addEventListener('change', () => { select.dataset.picked = 'yes'; });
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
