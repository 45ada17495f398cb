'use strict';
// Real-world TypeScript (build/corpus/ts and the .d.ts files beside the
// JavaScript corpus, installed by scripts/fetch-corpus.sh) is valid code:
// every .d.ts, .ts and .tsx file must parse as a module of its dialect with
// no diagnostic at all. The failures are listed by file with their first
// message, so one run shows every construct still missing. Skipped without
// a corpus.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { native, decoder } = require('./helpers.js');

const dir = process.env.ECMA_CORPUS_DIR || path.join(__dirname, '..', '..', 'build', 'corpus');

function walk(d, out) {
  for (const entry of fs.readdirSync(d, { withFileTypes: true })) {
    const p = path.join(d, entry.name);
    if (entry.isDirectory()) walk(p, out);
    else if (/\.tsx?$/.test(entry.name)) out.push(p);
  }
  return out;
}

const files = fs.existsSync(dir) ? walk(dir, []).sort() : [];

test(
  'TypeScript corpus files parse without diagnostics',
  { skip: files.length === 0 && 'no corpus' },
  (t) => {
    const failures = [];
    for (const file of files) {
      const source = fs.readFileSync(file);
      const word = decoder.encodeOptions({ sourceType: 'module', lang: native.langFromPath(file) });
      const buf = native.parseSync(source, source.toString('utf8').length, word);
      const { diagnostics } = decoder.decode(buf);
      if (diagnostics.length === 0) continue;
      const first = diagnostics[0];
      const line = source.toString('utf8').slice(0, first.start).split('\n').length;
      failures.push(`${path.relative(dir, file)}:${line}: ${first.message} (${diagnostics.length} diagnostics)`);
    }
    t.diagnostic(`${files.length - failures.length} of ${files.length} files parse without diagnostics`);
    assert.deepStrictEqual(failures, []);
  },
);
