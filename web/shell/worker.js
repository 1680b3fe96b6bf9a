// One run of one program, inside a Web Worker: meteorTools starts a worker for every run from a
// blob holding the program's JavaScript glue followed by this script, so that the program never
// holds the page's own thread.  The worker is told, in one message,
//   {program, module, args, files, stdin, environment}
// (module the program's compiled WebAssembly), and answers with
//   {type: 'output', stream: 'stdout' | 'stderr', bytes}    as every line is printed
//   {type: 'done', status, files, written}                  when the program has ended
// where files is every regular file of the working folder after the run and written the paths
// of those the run wrote (changed or not).  The worker is ended by the page after 'done', or
// sooner by the Stop button.
'use strict';

(function () {
  const workFolder = '/work';
  // An uncaught C++ exception ends a program on Linux with SIGABRT: status 128 + 6.
  const abortStatus = 134;
  const notADirectory = 54;  // ENOTDIR in the numbering of emscripten's file system
  const noSpace = 51;        // ENOSPC
  const largestChunk = 64 * 1024;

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
    addLinuxDevices(FS);
  }

  // Linux's /dev/zero (endless zero bytes, anything written taken) and /dev/full (zero bytes
  // to read; every write fails with "No space left on device"), which the browser's file
  // system lacks.
  function addLinuxDevices(FS) {
    const zeros = (stream, buffer, offset, length) => {
      buffer.fill(0, offset, offset + length);
      return length;
    };
    const devices = [
      ['/dev/zero', { read: zeros, write: (stream, buffer, offset, length) => length }],
      ['/dev/full', { read: zeros, write: () => { throw new FS.ErrnoError(noSpace); } }],
    ];
    devices.forEach(([path, operations], index) => {
      if (FS.analyzePath(path).exists) return;
      const device = FS.makedev(64, index);
      FS.registerDevice(device, { open() {}, close() {}, llseek: () => 0, ...operations });
      FS.mkdev(path, device);
    });
  }

  // A console stream, handed to the page line by line as the program prints it (and in pieces
  // of at most largestChunk bytes when a line is longer).
  class LineStream {
    constructor(stream) {
      this.stream = stream;
      this.bytes = new Uint8Array(1024);
      this.length = 0;
    }
    push(byte) {
      if (this.length === this.bytes.length) {
        const larger = new Uint8Array(this.bytes.length * 2);
        larger.set(this.bytes);
        this.bytes = larger;
      }
      this.bytes[this.length++] = byte & 0xff;
      if (byte === 10 || this.length >= largestChunk) this.flush();
    }
    flush() {
      if (this.length === 0) return;
      const bytes = this.bytes.slice(0, this.length);
      this.length = 0;
      postMessage({ type: 'output', stream: this.stream, bytes }, [bytes.buffer]);
    }
  }

  // The inputs go into /work.  Each file's time is set to the start of the epoch: a file the
  // run writes gets the time of that write, or is a new file, so the run's writes can be told
  // from the inputs afterwards even when they leave the same bytes.
  function writeInputs(FS, files) {
    FS.mkdir(workFolder);
    const owned = new Set();
    for (const [path, given] of Object.entries(files)) {
      // Each file owns its storage: bytes that share a buffer with another file are copied.
      const bytes = owned.has(given.buffer) ? given.slice() : given;
      owned.add(bytes.buffer);
      let folder = workFolder;
      for (const part of path.split('/').slice(0, -1)) {
        folder += '/' + part;
        if (!FS.analyzePath(folder).exists) FS.mkdir(folder);
      }
      // The worker's copy of the bytes becomes the file's storage, not copied again.
      FS.writeFile(workFolder + '/' + path, bytes, { canOwn: true });
    }
    const inputs = new Map();
    for (const path of Object.keys(files)) {
      const node = FS.lookupPath(workFolder + '/' + path).node;
      node.timestamp = 0;
      inputs.set(path, node);
    }
    return inputs;
  }

  // The bytes of a file.  The worker ends with the run, so the file's own storage is handed
  // out as it is, not copied: a run of showerchart leaves tens of megabytes of charts.  Storage
  // that a growing file left more than a quarter unused is copied to its exact size, so that no
  // result holds much more memory than its bytes.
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

  // Every regular file below /work, by its path relative to it, in sorted order, and the paths
  // of those the run wrote.
  function collectFiles(FS, inputs) {
    const found = [];
    const written = [];
    FS.ignorePermissions = true;  // the run is over: read whatever it left
    const visit = (folder, prefix) => {
      for (const name of FS.readdir(folder)) {
        if (name === '.' || name === '..') continue;
        const path = folder + '/' + name;
        const mode = FS.lstat(path).mode;
        if (FS.isDir(mode)) {
          visit(path, prefix + name + '/');
        } else if (FS.isFile(mode)) {
          const relative = prefix + name;
          const node = FS.lookupPath(path).node;
          found.push([relative, fileContents(FS, path)]);
          if (inputs.get(relative) !== node || node.timestamp !== 0) written.push(relative);
        }
      }
    };
    if (FS.analyzePath(workFolder).exists) visit(workFolder, '');
    found.sort((a, b) => (a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : 0));
    written.sort();
    return { files: Object.fromEntries(found), written };
  }

  async function run({ program, module, args, files, stdin, environment }) {
    const factory = self['create_' + program];
    const input = new TextEncoder().encode(stdin);
    let inputAt = 0;
    const stdout = new LineStream('stdout');
    const stderr = new LineStream('stderr');
    let status = null;
    const instance = await factory({
      noInitialRun: true,
      thisProgram: program,
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((made) => receive(made, module));
        return {};
      },
      preRun: [
        (m) => patchFileSystem(m.FS),
        (m) => Object.assign(m.ENV, environment),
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

    const FS = instance.FS;
    const inputs = writeInputs(FS, files);
    FS.chdir(workFolder);
    try {
      const returned = instance.callMain(args);
      if (status === null) status = returned;
    } catch (error) {
      // An abort (an exception nobody caught, a fault of the WebAssembly machine).
      const message = new TextEncoder().encode(program + ': ' + String(error && error.message || error) + '\n');
      for (const byte of message) stderr.push(byte);
      status = abortStatus;
    }
    stdout.flush();
    stderr.flush();
    const result = collectFiles(FS, inputs);
    const buffers = new Set(Object.values(result.files).map((bytes) => bytes.buffer));
    postMessage({ type: 'done', status, ...result }, [...buffers]);
  }

  self.onmessage = (event) => {
    self.onmessage = null;
    run(event.data).catch((error) => {
      postMessage({ type: 'failed', message: String(error && error.message || error) });
    });
  };
})();
