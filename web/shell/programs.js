// The programs of the page, one entry each: its name, what it does, the form that asks what its
// console would ask, how the form's answers become its command line, and what the run shows.
// Adding a program to the page is one entry here and one in web/CMakeLists.txt; the page builds
// its choice of program and the forms from this table, and meteorTools runs what it names.
//
// Field kinds:
//   input    one file of the folder (a report, a table), preselected by `prefer`
//   inputs   several files of the folder
//   name     the name of a file or folder the program writes, checked as it is typed
//   integer  a whole number typed at the program's console
//   text     free text (an option's value); empty leaves the option out
//   choice   one of `choices` ([value, label] pairs); the value '' leaves the option out
// `command(values)` gives {args, stdin}; `problem(values, fields)`, where a program checks its
// answers itself, gives its message or ''.
'use strict';

// magdist's column limits, as the program has them (read from its source when the page is put
// together).
const programConstants = JSON.parse(document.getElementById('program-constants').textContent);

// magdist reads its two columns as integers (an optional sign and digits that fit 32 bits) and
// asks again, with this message, while either is outside its range.
function magdistColumnsProblem(values, fields) {
  const columns = [
    ['shower-column', 'the column of the shower code'],
    ['magnitude-column', 'the column of the magnitude'],
  ];
  for (const [key, description] of columns) {
    if (fields[key].validity.badInput)
      return 'magdist: cannot read numbers from the console: ' + description + ' is not an integer';
    const text = values[key];
    const value = Number(text);
    const integer = /^[+-]?[0-9]+$/.test(text) && value >= -2147483648 && value <= 2147483647;
    if (text !== '' && !integer)
      return 'magdist: cannot read numbers from the console: "' + text + '" is not an integer';
  }
  const limits = programConstants.magdist;
  const inRange = (text, last) => text !== '' && Number(text) >= 1 && Number(text) <= last;
  if (!inRange(values['shower-column'], limits.lastShowerColumn) ||
      !inRange(values['magnitude-column'], limits.lastMagnitudeColumn))
    return ' Chybne zadani sloupcu!';
  return '';
}

// `--option value` when the value is not empty.
function optional(option, value) {
  return value ? [option, value] : [];
}

// `--option value` for every value of a list typed with spaces or commas between them.
function repeated(option, text) {
  return text.split(/[\s,]+/).filter(Boolean).flatMap((value) => [option, value]);
}

// Files after the options; after "--" when one of them could be taken for an option.
function filesLast(files) {
  return files.some((file) => file.startsWith('-')) ? ['--', ...files] : files;
}

const meteorProgramTable = [
  {
    name: 'showerid',
    summary: 'showers of the meteors of a report',
    catalogue: true,
    shows: 'the console (in Czech), the result file and, when the report has faults, the error log',
    fields: [
      { key: 'report', label: 'Report', kind: 'input', prefer: [/^report/i, /\.txt$/i], need: 'a report' },
      { key: 'results', label: 'Result file', kind: 'name', value: 'results.txt' },
      { key: 'errors', label: 'Error log', kind: 'name', value: 'errors.txt' },
    ],
    command: (v) => ({ args: [v.report, v.results, v.errors] }),
  },
  {
    name: 'magdist',
    summary: 'magnitude distribution tables',
    catalogue: false,
    shows: 'the console (in Czech) and the tables',
    fields: [
      { key: 'input', label: 'Magnitudes', kind: 'input', prefer: [/^magnitudes/i, /\.txt$/i],
        need: 'a file of magnitudes' },
      { key: 'output', label: 'Tables', kind: 'name', value: 'tables.txt' },
      { key: 'shower-column', label: 'Column of the shower code', kind: 'integer', value: '14',
        min: 1, max: programConstants.magdist.lastShowerColumn },
      { key: 'magnitude-column', label: 'Column of the magnitude', kind: 'integer', value: '19',
        min: 1, max: programConstants.magdist.lastMagnitudeColumn },
    ],
    command: (v) => ({ args: [v.input, v.output], stdin: v['shower-column'] + ' ' + v['magnitude-column'] + '\n' }),
    problem: magdistColumnsProblem,
  },
  {
    name: 'showerchart',
    summary: 'sky charts of a report and one CSV table',
    catalogue: true,
    shows: 'the console, a chart of every night, the CSV table and the index page of the charts',
    fields: [
      { key: 'report', label: 'Report', kind: 'input', prefer: [/^report/i, /\.txt$/i], need: 'a report' },
      { key: 'folder', label: 'Output folder', kind: 'name', value: 'charts' },
    ],
    command: (v) => ({ args: ['-o', v.folder, v.report] }),
  },
  {
    name: 'popindex',
    summary: "population index r from magdist's tables",
    catalogue: false,
    shows: 'the console, the CSV file and a chart of every fit',
    fields: [
      { key: 'tables', label: 'Tables of magdist', kind: 'input', prefer: [/^tables/i, /\.txt$/i],
        need: "magdist's tables" },
      { key: 'lm', label: 'Limiting magnitude where a title names none', kind: 'text', placeholder: 'none',
        inputmode: 'decimal' },
      { key: 'csv', label: 'CSV file', kind: 'name', value: 'popindex.csv', optional: true },
      { key: 'svg', label: 'Chart folder', kind: 'name', value: 'popindex-charts', optional: true },
    ],
    command: (v) => ({
      args: [v.tables, ...optional('--lm', v.lm), ...optional('--csv', v.csv), ...optional('--svg', v.svg)],
    }),
  },
  {
    name: 'zhr',
    summary: "activity profiles (ZHR) from the IMO's rate, session and magnitude files",
    catalogue: true,
    shows: 'the console, the CSV file of the bins and a chart of every shower and return',
    fields: [
      { key: 'files', label: "The IMO's rate, session and magnitude files", kind: 'inputs',
        prefer: [/(rate|session|magnitude)[^/]*\.csv$/i], need: "the IMO's CSV files" },
      { key: 'showers', label: 'Showers', kind: 'text', placeholder: 'every one', hint: 'codes such as PER SDA' },
      { key: 'bin', label: 'Bin width, degrees of solar longitude', kind: 'text', placeholder: '1', inputmode: 'decimal' },
      { key: 'bin-start', label: 'Bins begin at', kind: 'text', placeholder: '0', inputmode: 'decimal' },
      { key: 'r', label: 'Population index r', kind: 'text', placeholder: 'fitted',
        hint: 'R for every shower, or CODE=R such as SDA=2.5' },
      { key: 'min-elevation', label: 'Lowest radiant elevation, degrees', kind: 'text', placeholder: '20',
        inputmode: 'decimal' },
      { key: 'min-lm', label: 'Lowest limiting magnitude', kind: 'text', placeholder: '5.5', inputmode: 'decimal' },
      { key: 'max-f', label: 'Highest cloud factor F', kind: 'text', placeholder: '1.25', inputmode: 'decimal' },
      { key: 'csv', label: 'CSV file', kind: 'name', value: 'zhr.csv', optional: true },
      { key: 'svg', label: 'Chart folder', kind: 'name', value: 'zhr-charts', optional: true },
    ],
    command: (v) => ({
      args: [...repeated('--shower', v.showers), ...optional('--bin', v.bin), ...optional('--bin-start', v['bin-start']),
        ...repeated('--r', v.r), ...optional('--min-elevation', v['min-elevation']),
        ...optional('--min-lm', v['min-lm']), ...optional('--max-f', v['max-f']),
        ...optional('--csv', v.csv), ...optional('--svg', v.svg), ...filesLast(v.files)],
    }),
  },
  {
    name: 'radiantmap',
    summary: 'radiants that the plotted meteors show by themselves',
    catalogue: true,
    shows: 'the console with the progress of the maps, radiants.csv, every map and the index page of the maps',
    fields: [
      { key: 'reports', label: 'Reports', kind: 'inputs', prefer: [/^report/i], need: 'a report' },
      { key: 'out', label: 'Output folder', kind: 'name', value: 'radiants' },
      { key: 'velocities', label: 'Velocities, km/s', kind: 'text', placeholder: '20,30,40,50,60,70' },
      { key: 'null-maps', label: 'Null maps', kind: 'text', placeholder: '99', inputmode: 'numeric' },
      { key: 'seed', label: 'Seed of the null maps', kind: 'text', placeholder: '1', inputmode: 'numeric' },
      { key: 'alpha', label: 'Largest p of a listed peak', kind: 'text', placeholder: '0.05', inputmode: 'decimal' },
      { key: 'nside', label: 'Sky cells (HEALPix nside)', kind: 'choice',
        choices: [['', '64, the default'], ['32', '32, coarser and quicker'], ['64', '64'], ['128', '128, finer']] },
    ],
    command: (v) => ({
      args: ['-o', v.out, ...optional('--velocities', v.velocities), ...optional('--null-maps', v['null-maps']),
        ...optional('--seed', v.seed), ...optional('--alpha', v.alpha), ...optional('--nside', v.nside),
        ...filesLast(v.reports)],
    }),
  },
];
