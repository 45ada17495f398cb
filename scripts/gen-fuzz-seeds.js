#!/usr/bin/env node
// Writes the fuzzers' seed inputs: node scripts/gen-fuzz-seeds.js OUT_DIR
//
// Seeds are generated rather than committed: the snippets are the string
// literals of the C++ test tables (every construct the tests name, so the
// seeds follow the tests as they grow), and slices of the corpus under
// build/corpus (scripts/fetch-corpus.sh; skipped when absent). Output goes to
// OUT_DIR/<target>/, one file per seed named by its content hash, so that a
// rerun rewrites the same files. Deterministic: the slices come from a fixed
// pseudo-random sequence.
//
// Input layouts (see the targets in tests/fuzz/):
//   parse  two selector bytes (little-endian; options as in whole_call.h), then the source
//   lexer  one byte (bit 0: HTML-like comments allowed), then the source
//   regex  pattern '/' flags
'use strict';

const fs = require('fs');
const path = require('path');
const crypto = require('crypto');

const root = path.join(__dirname, '..');
const out = process.argv[2];
if (!out) {
  console.error('usage: node scripts/gen-fuzz-seeds.js OUT_DIR');
  process.exit(2);
}

// ---- C++ string literals of the test sources ------------------------------

// Decodes the literals of one C++ file; adjacent literals are joined. Bytes
// are kept as written (\xHH may produce invalid UTF-8 on purpose).
function cppStringLiterals(text) {
  const found = [];
  let i = 0;
  let current = null; // byte array of the literal being joined
  let lastEnd = -1;
  const flush = () => {
    if (current) found.push(Buffer.from(current));
    current = null;
  };
  while (i < text.length) {
    const c = text[i];
    if (c === '/' && text[i + 1] === '/') {
      i = text.indexOf('\n', i);
      if (i < 0) break;
      continue;
    }
    if (c === '/' && text[i + 1] === '*') {
      const e = text.indexOf('*/', i + 2);
      i = e < 0 ? text.length : e + 2;
      continue;
    }
    if (c === "'") {
      // A character literal (or a digit separator inside a number).
      const m = /^'(?:[^'\\\n]|\\.)*'/.exec(text.slice(i, i + 16));
      i += m ? m[0].length : 1;
      continue;
    }
    const raw = c === 'R' && text[i + 1] === '"' && !/[A-Za-z0-9_]/.test(text[i - 1] || '');
    if (raw || c === '"') {
      const between = lastEnd >= 0 ? text.slice(lastEnd, i) : 'x';
      if (!/^\s*$/.test(between)) flush();
      if (!current) current = [];
      if (raw) {
        const open = text.indexOf('(', i + 2);
        const delim = text.slice(i + 2, open);
        const close = text.indexOf(')' + delim + '"', open);
        if (open < 0 || close < 0) break;
        current.push(...Buffer.from(text.slice(open + 1, close), 'utf8'));
        i = close + delim.length + 2;
      } else {
        i = readQuoted(text, i + 1, current);
      }
      lastEnd = i;
      continue;
    }
    if (current && !/\s/.test(c)) flush();
    i++;
  }
  flush();
  return found;
}

// Reads a "..." body starting after the quote into `bytes`; returns the
// index after the closing quote.
function readQuoted(text, i, bytes) {
  const simple = { n: 10, t: 9, r: 13, v: 11, f: 12, b: 8, a: 7, '\\': 92, '"': 34, "'": 39, '?': 63 };
  while (i < text.length && text[i] !== '"') {
    if (text[i] === '\n') return i;
    if (text[i] !== '\\') {
      const cp = text.codePointAt(i);
      const ch = String.fromCodePoint(cp);
      bytes.push(...Buffer.from(ch, 'utf8'));
      i += ch.length;
      continue;
    }
    const e = text[i + 1];
    i += 2;
    if (e in simple) {
      bytes.push(simple[e]);
    } else if (e === 'x') {
      const m = /^[0-9A-Fa-f]+/.exec(text.slice(i));
      bytes.push(m ? parseInt(m[0].slice(-2), 16) : 0);
      i += m ? m[0].length : 0;
    } else if (e >= '0' && e <= '7') {
      const m = /^[0-7]{0,2}/.exec(text.slice(i));
      bytes.push(parseInt(e + m[0], 8) & 0xff);
      i += m[0].length;
    } else if (e === 'u' || e === 'U') {
      const n = e === 'u' ? 4 : 8;
      const cp = parseInt(text.slice(i, i + n), 16);
      bytes.push(...Buffer.from(String.fromCodePoint(cp), 'utf8'));
      i += n;
    } else if (e === '\n') {
      // a line continuation
    } else {
      bytes.push(e.charCodeAt(0));
    }
  }
  return i + 1;
}

function testSources(dir) {
  const files = [];
  const walk = (d) => {
    for (const entry of fs.readdirSync(d, { withFileTypes: true })) {
      const p = path.join(d, entry.name);
      if (entry.isDirectory()) walk(p);
      else if (/\.(cpp|h)$/.test(entry.name)) files.push(p);
    }
  };
  walk(dir);
  return files.sort();
}

// Expected trees and dumps in the tables ("(ExpressionStatement ...") are
// not sources worth starting from.
const looksLikeTree = (s) => /^\(?[A-Z][A-Za-z]+( |\)|$)/.test(s) || /^\(\w+ /.test(s);

const snippets = new Map(); // text -> test folder it came from
for (const file of testSources(path.join(root, 'tests'))) {
  const area = path.relative(path.join(root, 'tests'), file).split(path.sep)[0];
  if (area === 'fuzz' || area === 'js') continue;
  for (const lit of cppStringLiterals(fs.readFileSync(file, 'utf8'))) {
    if (lit.length === 0 || lit.length > 4096) continue;
    const key = lit.toString('latin1');
    if (looksLikeTree(key) || snippets.has(key)) continue;
    snippets.set(key, area);
  }
}

// ---- corpus slices --------------------------------------------------------

// A small fixed LCG: the same slices on every machine.
let state = 0x2545f491;
const rand = (n) => {
  state = (Math.imul(state, 1103515245) + 12345) >>> 0;
  return (state >>> 8) % n;
};

const corpusDir = path.join(root, 'build', 'corpus');
const slices = []; // { bytes, file }
if (fs.existsSync(corpusDir)) {
  for (const name of fs.readdirSync(corpusDir).sort()) {
    if (!/\.(js|mjs|cjs|ts)$/.test(name)) continue;
    const text = fs.readFileSync(path.join(corpusDir, name));
    for (let k = 0; k < 48 && text.length > 0; k++) {
      let from = rand(text.length);
      const nl = text.indexOf(10, from);
      from = nl < 0 ? 0 : nl + 1;
      const len = 32 + rand(k % 4 === 0 ? 4000 : 600);
      slices.push({ bytes: text.subarray(from, Math.min(text.length, from + len)), file: name });
    }
  }
}

// ---- writing --------------------------------------------------------------

const written = {};
function seed(target, bytes) {
  const dir = path.join(out, target);
  if (!written[target]) {
    fs.mkdirSync(dir, { recursive: true });
    written[target] = 0;
  }
  const name = crypto.createHash('sha1').update(bytes).digest('hex');
  fs.writeFileSync(path.join(dir, name), bytes);
  written[target]++;
}

// Selector fields hold value + 1 (0 leaves the option unset), as the
// options word does.
const SOURCE = { module: 1, script: 2, commonjs: 3, unambiguous: 4 };
const LANG = { js: 1, ts: 2, jsx: 3, tsx: 4, dts: 5 };
function selector({ source = SOURCE.module, lang = LANG.js, parens = 0, comments = 0, semantic = 0, map = 0 }) {
  const v = source | (lang << 3) | (parens << 6) | (comments << 8) | (semantic << 10) | (map << 12);
  return Buffer.from([v & 0xff, v >> 8]);
}
const parseSeed = (opts, bytes) => seed('parse', Buffer.concat([selector(opts), bytes]));
const lexerSeed = (html, bytes) => seed('lexer', Buffer.concat([Buffer.from([html ? 1 : 0]), bytes]));

for (const [text, area] of snippets) {
  const bytes = Buffer.from(text, 'latin1');
  // The regular-expression tables' strings are patterns (tests/regex/).
  if (area === 'regex') {
    for (const flags of ['', 'u', 'v', 'gimsyd']) seed('regex', Buffer.concat([bytes, Buffer.from('/' + flags)]));
    parseSeed({}, Buffer.concat([Buffer.from('/'), bytes, Buffer.from('/u')]));
    continue;
  }
  parseSeed({}, bytes);
  parseSeed({ lang: LANG.ts, semantic: 2 }, bytes);
  parseSeed({ lang: LANG.tsx, parens: 1, map: 1 }, bytes);
  parseSeed({ source: SOURCE.script, semantic: 2, comments: 2 }, bytes);
  lexerSeed(false, bytes);
  lexerSeed(true, bytes);
}

for (const { bytes, file } of slices) {
  const lang = file.endsWith('.d.ts') ? LANG.dts : file.endsWith('.ts') ? LANG.ts : LANG.js;
  const source = file.endsWith('.mjs') ? SOURCE.module : file.endsWith('.cjs') ? SOURCE.commonjs : SOURCE.unambiguous;
  parseSeed({ source, lang }, bytes);
  parseSeed({ source, lang, semantic: 2 }, bytes);
  lexerSeed(!file.endsWith('.mjs'), bytes);
  // Regular-expression literals of the slice, by a rough guess at where an
  // expression starts; a wrong guess is only a poor seed.
  const re = /(?:^|[(,=:[!&|?{};]\s*)\/((?![*/])(?:[^\n\\/[]|\\.|\[(?:[^\n\]\\]|\\.)*\])+)\/([a-z]*)/g;
  for (const m of bytes.toString('latin1').matchAll(re)) seed('regex', Buffer.from(`${m[1]}/${m[2]}`, 'latin1'));
}

// A few patterns of every regular-expression form, whatever the test tables hold.
const patterns = [
  'a|b/', '^(?:a+?|b*)$/m', '[a-z\\d_-]{1,3}/i', '(?<year>\\d{4})-\\k<year>/', '(?<=a)b(?<!c)/',
  'a(?=b)(?!c)/', '\\p{Script=Greek}\\P{L}/u', '[\\p{L}--[a-z]]/v', '[[a-z]&&[aeiou]]/v', '\\q{abc|d}/v',
  '[\\q{ab}a]/v', '\\u{1F600}\\uD83D\\uDE00/u', '(a)\\1\\2/', '(?i:a)b(?-i:c)/', '\\cJ\\0\\x41\\u0041/',
  '[^]/s', '.*?/gs', 'a{2,}b{,3}/', '(?:)/', '[\\b]\\B\\b/', '/]/', '{/', 'a{1/', '(/', ')/', '[/u', '\\/u',
  '(?<a>x)|(?<a>y)/', '\\k<a>/', '\\k<a>/u', '(?<𝒜>.)/u', '[\\d-x]/u', 'a**/', '\\p{Basic_Emoji}/v', '/dgimsuyv',
];
for (const p of patterns) seed('regex', Buffer.from(p, 'utf8'));

console.log(
  `fuzz seeds in ${out}: ` + Object.entries(written).map(([t, n]) => `${t} ${n}`).join(', ') +
    ` (${snippets.size} test snippets, ${slices.length} corpus slices)`
);
