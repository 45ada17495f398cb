'use strict';
// Conformance against the test262 parser suite (npm test262-parser-tests,
// pinned in package.json): with semantic analysis on, every pass/ and
// pass-explicit/ file must report no diagnostic and every fail/ and early/
// file at least one. `.module.js` files are parsed as modules, the rest as
// scripts, all as plain JavaScript.
//
// EXCEPTIONS lists the files whose expected answer this system does not give
// by design, with the reason. The suite predates several editions, so a few of
// its failures are valid code today. An entry that no longer differs from the
// suite is reported too, so the table never goes stale.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { native, decoder } = require('./helpers.js');

const LATER_ES2019 = 'valid since ES2019: U+2028 and U+2029 in string literals';
const LATER_ES2021 = 'valid since ES2021: \\8 and \\9 in sloppy-mode strings';
const LATER_ES2022 = 'valid since ES2022: class fields';
const ANNEX_B_FOR_IN = 'Annex B relaxation kept: for (var x = 1 in o) in sloppy code';
const ANNEX_B_CATCH = 'Annex B relaxation kept: a var may repeat a simple catch parameter';
const ANNEX_B_BLOCK_FUNCTIONS = 'Annex B relaxation kept: repeated plain functions in a sloppy block';

const EXCEPTIONS = new Map([
  ['fail/647e21f8f157c338.js', LATER_ES2019],
  ['fail/8af69d8f15295ed2.js', LATER_ES2019],
  ['fail/0d5e450f1da8a92a.js', LATER_ES2021],
  ['fail/748656edbfb2d0bb.js', LATER_ES2021],
  ['fail/79f882da06f88c9f.js', LATER_ES2021],
  ['fail/92b6af54adef3624.js', LATER_ES2021],
  ['fail/98204d734f8c72b3.js', LATER_ES2022],
  ['fail/ef81b93cf9bdb4ec.js', LATER_ES2022],
  ['fail/e3fbcf63d7e43ead.js', ANNEX_B_FOR_IN],
  ['early/0f5f47108da5c34e.js', ANNEX_B_CATCH],
  ['early/12a74c60f52a60de.js', ANNEX_B_BLOCK_FUNCTIONS],
  ['early/1aff49273f3e3a98.js', ANNEX_B_BLOCK_FUNCTIONS],
  ['early/be7329119eaa3d47.js', ANNEX_B_BLOCK_FUNCTIONS],
  ['early/ec31fa5e521c5df4.js', ANNEX_B_BLOCK_FUNCTIONS],
]);

let suite = null;
try {
  suite = path.dirname(require.resolve('test262-parser-tests/package.json'));
} catch {
  suite = null;
}

const GROUPS = ['pass', 'pass-explicit', 'fail', 'early'];

function diagnosticsOf(file) {
  const source = fs.readFileSync(file);
  const word = decoder.encodeOptions({
    sourceType: file.endsWith('.module.js') ? 'module' : 'script',
    lang: 'js',
    semantic: true,
  });
  return decoder.decode(native.parseSync(source, source.toString('utf8').length, word)).diagnostics;
}

test('test262 parser suite with semantic analysis', { skip: !suite && 'test262-parser-tests not installed' }, (t) => {
  const wrong = [];
  const stale = [];
  const counts = [];
  for (const group of GROUPS) {
    const names = fs.readdirSync(path.join(suite, group)).filter((f) => f.endsWith('.js')).sort();
    let agree = 0;
    for (const name of names) {
      const key = `${group}/${name}`;
      const diagnostics = diagnosticsOf(path.join(suite, group, name));
      const accepted = diagnostics.length === 0;
      const matches = accepted === group.startsWith('pass');
      if (matches) agree++;
      if (EXCEPTIONS.has(key)) {
        if (matches) stale.push(`${key}: now agrees with the suite (${EXCEPTIONS.get(key)})`);
      } else if (!matches) {
        wrong.push(accepted ? `${key}: accepted` : `${key}: rejected: ${diagnostics[0].message}`);
      }
    }
    counts.push(`${group} ${agree}/${names.length}`);
  }
  t.diagnostic(`agreeing with the suite: ${counts.join(', ')}`);
  const problems = [...wrong, ...stale];
  assert.deepStrictEqual(problems, []);
});
