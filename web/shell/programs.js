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
];
