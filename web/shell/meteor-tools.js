// window.meteorTools: the programs of this page, each run as a new process would be.
//
//   meteorTools.ready                        resolves when every program is compiled
//   meteorTools.run(program, args, files, stdin)
//       -> Promise of {status, stdout, stderr, files}
//
// Every run makes a fresh instance of the program's WebAssembly module (compiled once, when the
// page opens): fresh memory, so fresh program state, and a fresh file system whose working
// folder /work holds `files` and nothing else.  The program's own main() runs with argv[0] its
// name and `args` after it; the console input is `stdin` in UTF-8, its end the end of input.
// What the run leaves in /work comes back as files, every regular file, inputs included.
'use strict';

(function () {
  // The programs of the page's table; each module's factory is create_NAME.
  const programNames = meteorProgramTable.map((program) => program.name);
  const factories = Object.fromEntries(programNames.map((name) => {
    const factory = globalThis['create_' + name];
    return [name, typeof factory === 'function' ? factory : null];
  }));
  const workFolder = '/work';
  // An uncaught C++ exception ends a program on Linux with SIGABRT: status 128 + 6.
  const abortStatus = 134;
  const notADirectory = 54;  // ENOTDIR in the numbering of emscripten's file system

  async function gunzip(bytes) {
    const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream('gzip'));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The page carries each program's WebAssembly gzip-compressed in base64, in a
  // <script type="application/octet-stream" id="wasm-NAME"> element.
  async function compileProgram(name) {
    const element = document.getElementById('wasm-' + name);
    if (!element || !factories[name]) throw new Error('the page holds no program ' + name);
    const bytes = await gunzip(embeddedFiles.bytes(element));
    return WebAssembly.compile(bytes);
  }

  const compiled = {};
  const ready = Promise.all(
    programNames.map(async (name) => {
      compiled[name] = await compileProgram(name);
    })
  ).then(() => undefined);

  // The browser's in-memory file system made to behave as the programs expect of Linux:
  // looking up or creating a name inside a file fails with ENOTDIR (the browser's file system
  // would say EACCES, since a file has no search permission), and a file that grows doubles its
  // storage, as it does below 1 MB: charts and tables of many megabytes would otherwise be
  // copied again at every eighth more.
  function patchFileSystem(FS) {
    FS.filesystems.MEMFS.expandFileStorage = (node, capacity) => {
      const previous = node.contents ? node.contents.length : 0;
      if (previous >= capacity) return;
      const contents = new Uint8Array(Math.max(capacity, previous * 2, 256));
      if (node.usedBytes > 0) contents.set(node.contents.subarray(0, node.usedBytes), 0);
      node.contents = contents;
    };
    const { mayLookup, mayCreate } = FS;
    FS.mayLookup = (node) => (FS.isDir(node.mode) ? mayLookup(node) : notADirectory);
    FS.mayCreate = (node, name) => (FS.isDir(node.mode) ? mayCreate(node, name) : notADirectory);
  }

  // A growing byte buffer for the console streams.
  class ByteSink {
    constructor() {
      this.bytes = new Uint8Array(4096);
      this.length = 0;
    }
    push(byte) {
      if (this.length === this.bytes.length) {
        const larger = new Uint8Array(this.bytes.length * 2);
        larger.set(this.bytes);
        this.bytes = larger;
      }
      this.bytes[this.length++] = byte & 0xff;
    }
    text() {
      // The BOM is kept as a character, bytes that are not UTF-8 become U+FFFD.
      return new TextDecoder('utf-8', { ignoreBOM: true }).decode(this.bytes.subarray(0, this.length));
    }
  }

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

  function writeInputs(FS, files) {
    FS.mkdir(workFolder);
    for (const [path, content] of Object.entries(files || {})) {
      const parts = checkedPath(path);
      const bytes = fileBytes(path, content);
      let folder = workFolder;
      for (const part of parts.slice(0, -1)) {
        folder += '/' + part;
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      FS.writeFile(workFolder + '/' + path, bytes);
    }
  }

  // The bytes of a file of the browser's file system.  The instance and its file system are
  // dropped once the run is over, so the file's own storage is handed out as it is, not copied:
  // a run of showerchart leaves tens of megabytes of charts.  Storage that a growing file left
  // more than a quarter unused is copied to its exact size, so that no result holds much more
  // memory than its bytes.
  function fileContents(FS, path) {
    const node = FS.lookupPath(path).node;
    const contents = node.contents;
    if (!contents) return new Uint8Array(0);
    // What the program wrote comes from its memory as signed bytes (Int8Array).
    if (!ArrayBuffer.isView(contents) || contents.BYTES_PER_ELEMENT !== 1) return FS.readFile(path);
    const used = node.usedBytes;
    const view = new Uint8Array(contents.buffer, contents.byteOffset, used);
    return contents.length - used > contents.length / 4 ? view.slice() : view;
  }

  // Every regular file below /work, by its path relative to it, in sorted order.
  function collectFiles(FS) {
    const found = {};
    FS.ignorePermissions = true;  // the run is over: read whatever it left
    const visit = (folder, prefix) => {
      for (const name of FS.readdir(folder).sort()) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name;
        const mode = FS.lstat(path).mode;
        if (FS.isDir(mode)) visit(path, prefix + name + '/');
        else if (FS.isFile(mode)) found[prefix + name] = fileContents(FS, path);
      }
    };
    if (FS.analyzePath(workFolder).exists) visit(workFolder, '');
    const sorted = {};
    for (const key of Object.keys(found).sort()) sorted[key] = found[key];
    return sorted;
  }

  async function run(program, args, files, stdin) {
    if (!programNames.includes(program)) throw new Error('no such program: ' + String(program));
    args = args || [];
    if (!Array.isArray(args) || args.some((a) => typeof a !== 'string'))
      throw new Error('the arguments must be an array of strings');
    await ready;

    const input = new TextEncoder().encode(stdin || '');
    let inputAt = 0;
    const stdout = new ByteSink();
    const stderr = new ByteSink();
    let status = null;
    const module = await factories[program]({
      noInitialRun: true,
      thisProgram: program,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(compiled[program], imports).then((instance) =>
          receive(instance, compiled[program])
        );
        return {};
      },
      preRun: [
        (m) => patchFileSystem(m.FS),
        (m) =>
          m.FS.init(
            () => (inputAt < input.length ? input[inputAt++] : null),
            (byte) => stdout.push(byte),
            (byte) => stderr.push(byte)
          ),
      ],
      onExit(code) {
        status = code;
      },
      print() {},
      printErr() {},
    });

    const FS = module.FS;
    writeInputs(FS, files);
    FS.chdir(workFolder);
    try {
      const returned = module.callMain(args);
      if (status === null) status = returned;
    } catch (error) {
      // An abort (an exception nobody caught, a fault of the WebAssembly machine).
      const message = new TextEncoder().encode(program + ': ' + String(error && error.message || error) + '\n');
      for (const byte of message) stderr.push(byte);
      status = abortStatus;
    }
    return { status, stdout: stdout.text(), stderr: stderr.text(), files: collectFiles(FS) };
  }

  window.meteorTools = Object.freeze({ ready, run, programs: Object.freeze(programNames.slice()) });
})();
