'use strict';
// Regular-expression literals through parseSync with semantic analysis on:
// an invalid literal gives exactly one "Invalid regular expression literal"
// at the literal's span (UTF-16 units), a valid one nothing.
const test = require('node:test');
const assert = require('node:assert');
const { parse } = require('./helpers.js');

const MESSAGE = 'Invalid regular expression literal';

function regexDiagnostics(text) {
  return parse(text, { semantic: true, sourceType: 'script' }).result.diagnostics.filter((d) => d.message === MESSAGE);
}

// [literal, valid]
const CASES = [
  ['/a/dgimsuy', true],
  ['/a/dgimsvy', true],
  ['/a/uv', false],
  ['/a/gg', false],
  ['/a)/', false],
  ['/(a)\\2/u', false],
  ['/(a)\\2/', true],
  ['/\\k<a>/', true],
  ['/\\k<a>(?<b>x)/', false],
  ['/(?<a>x)|(?<a>y)/', true],
  ['/(?<a>x)(?<a>y)/', false],
  ['/a{2,1}/', false],
  ['/a{/', true],
  ['/a{/u', false],
  ['/(?=a)*/', true],
  ['/(?=a)*/u', false],
  ['/(?i-m:a)/', true],
  ['/\\u{110000}/u', false],
  ['/(?<\\u{61}>a)\\k<a>/', true],
  ['/[\\d-z]/', true],
  ['/[\\d-z]/u', false],
  ['/[[a-z]--[aeiou]]/v', true],
  ['/[^\\p{RGI_Emoji}]/v', false],
  ['/\\p{Script=Latin}/u', true],
  ['/\\p{l}/u', false],
  ['/\\p{L}/', true],
];

test('regular-expression literals: one diagnostic per invalid literal', () => {
  for (const [literal, valid] of CASES) {
    const text = `x = ${literal};`;
    const found = regexDiagnostics(text);
    assert.strictEqual(found.length, valid ? 0 : 1, literal);
    if (!valid) assert.deepStrictEqual([found[0].start, found[0].end], [4, 4 + literal.length], literal);
  }
});

test('regular-expression literal spans are in UTF-16 units', () => {
  // Three literals after astral and two-byte characters; the middle one is invalid.
  const text = 'a = "\u{1F600}é"; /\u{1F600}/u; /(?<é>x)(?<é>y)/; /é/;';
  const found = regexDiagnostics(text);
  assert.strictEqual(found.length, 1);
  const start = text.indexOf('/(?<');
  assert.deepStrictEqual([found[0].start, found[0].end], [start, start + '/(?<é>x)(?<é>y)/'.length]);
});
