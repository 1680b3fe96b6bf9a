// window.meteorTools: the programs of this page, each run as a new process would be.
//
//   meteorTools.ready                        resolves when every program is compiled
//   meteorTools.run(program, args, files, stdin, options)
//       -> Promise of {status, stdout, stderr, files, written}
//   meteorTools.programs                     the names of the programs
//
// Every run goes on in a Web Worker of its own, never on the page's thread, with a fresh
// instance of the program's WebAssembly module (compiled once, when the page opens): fresh
// memory, so fresh program state, and a fresh file system whose working folder /work holds
// `files` (paths to strings or Uint8Arrays) and nothing else.  The program's own main() runs
// with argv[0] its name and `args` after it; the console input is `stdin` in UTF-8, its end the
// end of input.  What the run leaves in /work comes back as files, every regular file, inputs
// included; written lists the paths of those the run wrote, whether or not their bytes changed.
// stdout and stderr are the console streams decoded as UTF-8 (bytes that are not UTF-8 become
// U+FFFD).  radiantmap's run is shared out among several workers, one for each part of its
// velocities, on a machine of several cores (runSharedOut below): the same result.
//
// options (all optional):
//   onOutput(stream, bytes)   each piece of the console as it is printed ('stdout' or 'stderr')
//   signal                    an AbortSignal; aborting ends the run at once, and the promise
//                             rejects with an error named 'AbortError'
//   environment               variables of the program's environment, name to value
'use strict';

(function () {
  const programNames = meteorProgramTable.map((program) => program.name);

  async function gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The page carries each program's WebAssembly gzip-compressed in base64, in a
  // <script type="application/octet-stream" id="wasm-NAME"> element, and its JavaScript glue
  // in a <script type="text/plain" id="glue-NAME">, which runs in the workers only.
  async function compileProgram(name) {
    const element = document.getElementById('wasm-' + name);
    if (!element || !document.getElementById('glue-' + name))
      throw new Error('the page holds no program ' + name);
    return WebAssembly.compile(await gunzip(embeddedFiles.bytes(element)));
  }

  // The script of a program's workers, from a blob: a page opened from disk may start no
  // worker from a file.
  function workerAddress(name) {
    const source = document.getElementById('glue-' + name).textContent + '\n' +
      document.getElementById('worker-runner').textContent;
    return URL.createObjectURL(new Blob([source], { type: 'text/javascript' }));
  }

  const compiled = {};
  const workerAddresses = {};
  const ready = Promise.all(
    programNames.map(async (name) => {
      compiled[name] = await compileProgram(name);
      workerAddresses[name] = workerAddress(name);
    })
  ).then(() => undefined);

  function checkedPath(path) {
    if (typeof path !== 'string' || path === '' || path.startsWith('/') || path.includes('\\'))
      throw new Error('a file path must be relative with "/" between folders: ' + JSON.stringify(path));
    const parts = path.split('/');
    if (parts.some((part) => part === '' || part === '.' || part === '..'))
      throw new Error('a file path must name folders and a file: ' + JSON.stringify(path));
    return parts;
  }

  function fileBytes(path, content) {
    if (typeof content === 'string') return new TextEncoder().encode(content);
    if (content instanceof Uint8Array) return content;
    if (content instanceof ArrayBuffer) return new Uint8Array(content);
    throw new Error('the content of ' + path + ' must be a string or a Uint8Array');
  }

  // The inputs as the worker gets them; a file that is a folder of another is refused here,
  // before any run.
  function checkedInputs(files) {
    const inputs = {};
    const folders = new Set();
    for (const [path, content] of Object.entries(files || {})) {
      const parts = checkedPath(path);
      inputs[path] = fileBytes(path, content);
      for (let i = 1; i < parts.length; ++i) folders.add(parts.slice(0, i).join('/'));
    }
    for (const path of Object.keys(inputs)) {
      if (folders.has(path)) throw new Error('a file path is also a folder of another: ' + JSON.stringify(path));
    }
    return inputs;
  }

  function stopped() {
    return new DOMException('the run was stopped', 'AbortError');
  }

  function joined(pieces) {
    const bytes = new Uint8Array(pieces.reduce((sum, piece) => sum + piece.length, 0));
    let at = 0;
    for (const piece of pieces) {
      bytes.set(piece, at);
      at += piece.length;
    }
    return bytes;
  }

  async function run(program, args, files, stdin, options) {
    if (!programNames.includes(program)) throw new Error('no such program: ' + String(program));
    args = args || [];
    if (!Array.isArray(args) || args.some((a) => typeof a !== 'string'))
      throw new Error('the arguments must be an array of strings');
    const inputs = checkedInputs(files);
    const { signal } = options || {};
    if (signal && signal.aborted) throw stopped();
    await ready;
    if (signal && signal.aborted) throw stopped();
    if (program === 'radiantmap') return runSharedOut(args, inputs, stdin || '', options || {});
    return runInWorker(program, args, inputs, stdin, options || {});
  }

  // radiantmap's velocities are each worked out on their own, so on a machine of several cores
  // the page shares them out among as many workers (--velocity-part I/N into a part file), and
  // one more lists the peaks from the parts and writes the files (--from-part): the same files
  // and console as one run of them all, in a fraction of the time.  Of the parts' console only
  // their progress lines are passed on.  Anything out of the ordinary (a part that fails or
  // writes no part, as for --help, a usage fault, a missing report) and the run is done again
  // in one worker, which then says what such a run says.
  const progressLinePattern = /^[^\n]* at [0-9.]+ km\/s: [0-9]+ of [0-9]+ meteors, [0-9]+ of [0-9]+ maps done\n$/;
  const defaultVelocities = 6;

  // How many velocities a run maps: the length of the last --velocities list given.
  function velocityCount(args) {
    let count = defaultVelocities;
    for (let i = 0; i < args.length; ++i) {
      if (args[i] === '--') break;
      const joinedValue = args[i].startsWith('--velocities=') ? args[i].slice('--velocities='.length) : null;
      const value = joinedValue !== null ? joinedValue : (args[i] === '--velocities' ? args[i + 1] : null);
      if (typeof value === 'string') count = value.split(',').length;
    }
    return count;
  }

  function freeName(inputs, name) {
    let free = name;
    for (let k = 2; free in inputs; ++k) free = name + '-' + k;
    return free;
  }

  // A run that shares out its own work, or takes parts, is left as it is.
  const partOptions = ['--velocity-part', '--part-file', '--from-part'];
  function sharesOutItself(args) {
    return args.some((arg) => partOptions.some((option) => arg === option || arg.startsWith(option + '=')));
  }

  async function runSharedOut(args, inputs, stdin, options) {
    const cores = Math.max(1, Math.floor(navigator.hardwareConcurrency || 1));
    const parts = Math.min(cores, velocityCount(args), defaultVelocities);
    const once = () => runInWorker('radiantmap', args, inputs, stdin, options);
    if (parts < 2 || sharesOutItself(args)) return once();
    const { onOutput, signal } = options;
    // The parts end together: when one fails, or when the run is stopped.
    const partsEnd = new AbortController();
    const stop = () => partsEnd.abort();
    if (signal) signal.addEventListener('abort', stop);
    const progress = [];
    const partRunOptions = {
      ...options,
      signal: partsEnd.signal,
      onOutput: (stream, bytes) => {
        if (stream !== 'stderr' || !progressLinePattern.test(new TextDecoder().decode(bytes))) return;
        progress.push(bytes.slice());
        if (onOutput) onOutput(stream, bytes);
      },
    };
    const names = [];
    for (let i = 1; i <= parts; ++i) names.push(freeName(inputs, '.radiantmap-part-' + i + '-of-' + parts));
    let partRuns = null;
    try {
      partRuns = await Promise.all(names.map((name, i) =>
        runInWorker('radiantmap', ['--velocity-part', (i + 1) + '/' + parts, '--part-file', name, ...args],
          inputs, stdin, partRunOptions).catch((error) => {
          partsEnd.abort();
          throw error;
        })));
    } catch (error) {
      partRuns = null;
    } finally {
      if (signal) signal.removeEventListener('abort', stop);
    }
    if (signal && signal.aborted) throw stopped();
    if (!partRuns || partRuns.some((part, i) => part.status !== 0 || !part.written.includes(names[i])))
      return once();

    const withParts = { ...inputs };
    const fromParts = [];
    names.forEach((name, i) => {
      withParts[name] = partRuns[i].files[name];
      fromParts.push('--from-part', name);
    });
    const result = await runInWorker('radiantmap', [...fromParts, ...args], withParts, stdin, options);
    if (result.status !== 0) return once();
    for (const name of names) delete result.files[name];
    const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
    result.stderr = decoder.decode(joined(progress)) + result.stderr;
    return result;
  }

  function runInWorker(program, args, inputs, stdin, options) {
    const { onOutput, signal, environment } = options;
    if (signal && signal.aborted) return Promise.reject(stopped());
    const worker = new Worker(workerAddresses[program]);
    const console_ = { stdout: [], stderr: [] };
    const decoder = new TextDecoder('utf-8', { ignoreBOM: true });
    return new Promise((resolve, reject) => {
      const end = () => {
        worker.terminate();
        if (signal) signal.removeEventListener('abort', abort);
      };
      const abort = () => {
        end();
        reject(stopped());
      };
      if (signal) signal.addEventListener('abort', abort);
      worker.onmessage = (event) => {
        const message = event.data;
        if (message.type === 'output') {
          console_[message.stream].push(message.bytes);
          if (onOutput) onOutput(message.stream, message.bytes);
        } else if (message.type === 'done') {
          end();
          resolve({
            status: message.status,
            stdout: decoder.decode(joined(console_.stdout)),
            stderr: decoder.decode(joined(console_.stderr)),
            files: message.files,
            written: message.written,
          });
        } else {
          end();
          reject(new Error(program + ' could not be run: ' + message.message));
        }
      };
      worker.onerror = (event) => {
        event.preventDefault();
        end();
        reject(new Error(program + ' could not be run: ' + (event.message || 'its worker failed')));
      };
      worker.postMessage({ program, module: compiled[program], args, files: inputs,
        stdin: stdin || '', environment: { ...(environment || {}) } });
    });
  }

  window.meteorTools = Object.freeze({ ready, run, programs: Object.freeze(programNames.slice()) });
})();
