// The files the page carries inside itself, each in a
// <script type="application/octet-stream"> element as base64: the programs' WebAssembly
// (gzip-compressed), the built-in catalogues and the demo files.
'use strict';

const embeddedFiles = Object.freeze({
  bytes(element) {
    const binary = atob(element.textContent.replace(/\s+/g, ''));
    const bytes = new Uint8Array(binary.length);
    for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
    return bytes;
  },

  // roje.tab and roje.kor of a built-in catalogue ('compact', 'imo-working-list'), by name.
  catalogue(name) {
    const files = {};
    for (const element of document.querySelectorAll('script[data-catalogue]')) {
      if (element.dataset.catalogue === name) files[element.dataset.name] = embeddedFiles.bytes(element);
    }
    return files;
  },

  // The demo files, by their names in the folder.
  demo() {
    const files = {};
    for (const element of document.querySelectorAll('script[data-demo]'))
      files[element.dataset.demo] = embeddedFiles.bytes(element);
    return files;
  },
});
