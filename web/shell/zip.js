// A zip archive of files, for "Download all": every file under its path, its bytes kept.  Each
// file is deflated by the browser's CompressionStream where that makes it smaller, and stored
// as it is otherwise.  Names are UTF-8 (flag bit 11), times the moment of packing.  The
// archive is a Blob built from pieces, never one large string.
//
//   zipArchive([[path, Uint8Array], ...]) -> Promise of a Blob (application/zip)
//
// Format: PKWARE's APPNOTE.TXT, sections 4.3 (local headers, central directory, its end) and
// 4.4 (the fields); no Zip64, so at most 65,535 files of less than 4 GiB each.
'use strict';

const zipArchive = (function () {
  const crcTable = (() => {
    const table = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      table[n] = c >>> 0;
    }
    return table;
  })();

  // CRC-32 of the zip format (the polynomial 0xEDB88320, reflected, inverted before and after).
  function crc32(bytes) {
    let crc = 0xffffffff;
    for (let i = 0; i < bytes.length; ++i) crc = crcTable[(crc ^ bytes[i]) & 0xff] ^ (crc >>> 8);
    return (crc ^ 0xffffffff) >>> 0;
  }

  async function deflated(bytes) {
    if (typeof CompressionStream !== 'function' || bytes.length < 64) return null;
    try {
      const stream = new Blob([bytes]).stream().pipeThrough(new CompressionStream('deflate-raw'));
      return new Uint8Array(await new Response(stream).arrayBuffer());
    } catch (unsupported) {
      return null;  // a browser without raw deflate: the file is stored
    }
  }

  // MS-DOS date and time of the local time `when` (years 1980 to 2107, two-second steps).
  function dosTime(when) {
    const year = Math.min(Math.max(when.getFullYear(), 1980), 2107);
    return {
      time: (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1),
      date: ((year - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate(),
    };
  }

  const utf8Flag = 0x0800;
  const stored = 0;
  const deflate = 8;
  const unixRegularFile = 0o100644;

  return async function zipArchive(files, when = new Date()) {
    if (files.length > 0xffff) throw new Error('a zip holds at most 65,535 files; these are ' + files.length);
    const { time, date } = dosTime(when);
    const pieces = [];
    const central = [];
    let offset = 0;
    for (const [path, bytes] of files) {
      if (bytes.length >= 0xffffffff) throw new Error(path + ' is too large for a zip (4 GiB or more)');
      const name = new TextEncoder().encode(path);
      const packed = await deflated(bytes);
      const method = packed && packed.length < bytes.length ? deflate : stored;
      const data = method === deflate ? packed : bytes;
      const crc = crc32(bytes);

      const local = new DataView(new ArrayBuffer(30));
      local.setUint32(0, 0x04034b50, true);  // local file header signature
      local.setUint16(4, 20, true);           // version needed to extract: 2.0
      local.setUint16(6, utf8Flag, true);
      local.setUint16(8, method, true);
      local.setUint16(10, time, true);
      local.setUint16(12, date, true);
      local.setUint32(14, crc, true);
      local.setUint32(18, data.length, true);
      local.setUint32(22, bytes.length, true);
      local.setUint16(26, name.length, true);
      local.setUint16(28, 0, true);           // no extra field
      pieces.push(local, name, data);

      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true);   // central directory header signature
      entry.setUint16(4, (3 << 8) | 20, true); // made by: UNIX, version 2.0
      entry.setUint16(6, 20, true);
      entry.setUint16(8, utf8Flag, true);
      entry.setUint16(10, method, true);
      entry.setUint16(12, time, true);
      entry.setUint16(14, date, true);
      entry.setUint32(16, crc, true);
      entry.setUint32(20, data.length, true);
      entry.setUint32(24, bytes.length, true);
      entry.setUint16(28, name.length, true);
      // extra field, comment, disk number, internal attributes: none, 0
      entry.setUint32(38, (unixRegularFile << 16) >>> 0, true);
      entry.setUint32(42, offset, true);
      central.push(entry, name);

      offset += 30 + name.length + data.length;
      if (offset >= 0xffffffff) throw new Error('the files are too large for one zip (4 GiB or more)');
    }
    const directorySize = central.reduce((sum, piece) => sum + piece.byteLength, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true);       // end of central directory signature
    end.setUint16(8, files.length, true);     // entries on this disk
    end.setUint16(10, files.length, true);    // entries in all
    end.setUint32(12, directorySize, true);
    end.setUint32(16, offset, true);
    return new Blob([...pieces, ...central, end], { type: 'application/zip' });
  };
})();
