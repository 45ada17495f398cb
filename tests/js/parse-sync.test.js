'use strict';
// parseSync through the real module: argument and options validation,
// result layout and sizes, diagnostics, UTF-16 offsets, comment modes and the
// choice of source type for unambiguous sources.
const test = require('node:test');
const assert = require('node:assert');
const { native, decoder, parse, kindsOf, nodesOfKind, span, word, stringRef, expectThrows } = require('./helpers.js');

const INVALID_OPTIONS = 'invalid bridge value for `options`';

test('malformed options words throw InvalidArg', () => {
  const src = Buffer.from('x');
  for (const w of [2, 0x2001, 0x0b, 0x61, 0x181, 0x601, 0x1801, 0x80000001]) {
    expectThrows(assert, () => native.parseSync(src, 1, w), { message: INVALID_OPTIONS, code: 'InvalidArg', status: 1 });
  }
});

test('arguments that do not convert throw with the host status', () => {
  expectThrows(assert, () => native.parseSync('let x', 5, 0), { message: '', code: 'InvalidArg', status: 1 });
  expectThrows(assert, () => native.parseSync(), { message: '', code: 'InvalidArg', status: 1 });
  expectThrows(assert, () => native.parseSync(Buffer.from('x'), '1', 0), { code: 'NumberExpected', status: 6 });
  expectThrows(assert, () => native.parseSync(Buffer.from('x'), 1), { code: 'NumberExpected', status: 6 });
  assert.throws(() => native.parseSync(Buffer.from('x'), 1, {}), /Object/);
});

test('options 0 and 1 give the same result: module, js, defaults', () => {
  const text = 'import a from "a"; (b); // c\n';
  const a = native.parseSync(Buffer.from(text), text.length, 0);
  const b = native.parseSync(Buffer.from(text), text.length, 1);
  assert.ok(a.equals(b));
  const r = decoder.decode(a);
  assert.strictEqual(r.header.sourceType, 'module');
  assert.strictEqual(r.header.lang, 'js');
  assert.strictEqual(r.header.commentCount, 1);
  assert.ok(kindsOf(r).includes('ParenthesizedExpression'));
});

test('the buffer is exactly as long as its sections, with zero padding', () => {
  for (const text of ['', 'a', 'let a = "\\u0041" + `x${y}z`; /* c */', 'a;b;c;d;e;f;g;h;', 'x = 1 +']) {
    const { buf, result } = parse(text);
    const h = result.header;
    assert.strictEqual(result.byteLength, buf.length, text);
    assert.strictEqual(h.reserved, 0);
    assert.strictEqual(h.sourceLen, Buffer.byteLength(text));
    assert.strictEqual(h.root, h.nodeCount - 1, 'Program is the last node');
    assert.strictEqual(decoder.nodeKindName(result.kinds[h.root]), 'Program');
    const L = result.layout;
    for (let i = L.kinds + h.nodeCount; i < L.data; i++) assert.strictEqual(buf[i], 0, 'kind padding');
    for (let i = L.extra + h.extraLen; i < L.comments; i++) assert.strictEqual(buf[i], 0, 'pool padding');
    assert.strictEqual(L.data % 8, 0);
    assert.strictEqual(L.comments % 4, 0);
  }
});

test('an empty source is one Program node spanning nothing', () => {
  const { result } = parse('');
  assert.strictEqual(result.header.nodeCount, 1);
  assert.deepStrictEqual(span(result, 0), { start: 0, end: 0 });
  assert.strictEqual(result.header.firstNonAscii, 0);
});

test('diagnostics carry message, help and labels, in UTF-16 offsets', () => {
  const text = '"😀"; foo(a, b';
  const { result } = parse(text);
  assert.strictEqual(result.header.diagnosticCount, 1);
  const d = result.diagnostics[0];
  assert.strictEqual(d.kind, 0);
  assert.strictEqual(d.message, "Expected ')' after function arguments, but found 'end of file'");
  assert.strictEqual(d.help, "Function calls must end with ')'. Check for missing commas or unclosed parentheses.");
  assert.deepStrictEqual([d.start, d.end], [text.length, text.length]);
  assert.deepStrictEqual(d.labels, [{ start: text.indexOf('('), end: text.indexOf('(') + 1, text: 'Opened here' }]);
});

test('diagnostics are sorted by start', () => {
  // The legacy-comment error is reported last (once the source is known to be
  // a module) but comes first in the buffer.
  const text = '<' + '!-- c\n\\u0069f (a) {} export {}';
  const { result } = parse(text, { sourceType: 'unambiguous' });
  assert.deepStrictEqual(
    result.diagnostics.map((d) => [d.start, d.message]),
    [
      [0, 'Legacy comments cannot be used in module code'],
      [7, 'Keywords cannot contain escape characters'],
    ],
  );
});

test('spans are UTF-16 offsets on non-ASCII sources; payloads stay in bytes', () => {
  const text = 'const s = "é€😀"; /* ü */ let ключ = s;\nfoo(ключ)';
  const { result, source } = parse(text);
  const h = result.header;
  assert.strictEqual(h.firstNonAscii, Buffer.from('const s = "').length);
  let checked = 0;
  for (const kind of ['IdentifierReference', 'BindingIdentifier']) {
    for (const id of nodesOfKind(result, kind)) {
      const { start, end } = span(result, id);
      const name = stringRef(result, source, word(result, id, 0), word(result, id, 1));
      assert.strictEqual(text.slice(start, end), name, `${kind} ${id}`);
      checked++;
    }
  }
  assert.ok(checked >= 4);
  const c = result.comments[0];
  assert.strictEqual(text.slice(c.start, c.end), '/* ü */');
  assert.strictEqual(source.toString('utf8', c.startByte, c.endByte), '/* ü */');
  const prog = span(result, h.root);
  assert.strictEqual(prog.end, text.length);
});

test('diagnostic spans are UTF-16 too', () => {
  const text = '"😀😀"; let = ;';
  const { result } = parse(text);
  assert.ok(result.diagnostics.length >= 1);
  for (const d of result.diagnostics) assert.ok(d.end <= text.length);
});

test('a utf16Length equal to the byte length builds no map', () => {
  const text = '"é";x';
  const source = Buffer.from(text);
  const r = decoder.decode(native.parseSync(source, source.length, 0));
  assert.strictEqual(r.header.firstNonAscii, source.length);
  const x = nodesOfKind(r, 'IdentifierReference')[0];
  assert.deepStrictEqual(span(r, x), { start: 5, end: 6 }, 'byte offsets pass through');
  const wrong = decoder.decode(native.parseSync(source, 99, 0));
  assert.strictEqual(wrong.header.firstNonAscii, 1);
  assert.deepStrictEqual(span(wrong, nodesOfKind(wrong, 'IdentifierReference')[0]), { start: 4, end: 5 });
});

test('comment modes', () => {
  const text = '// a\n/* b */ x; // c';
  const all = parse(text, { commentMode: 'all' }).result;
  assert.strictEqual(all.header.commentCount, 3);
  assert.deepStrictEqual(
    all.comments.map((c) => text.slice(c.start, c.end)),
    ['// a', '/* b */', '// c'],
  );
  const none = parse(text, { commentMode: 'none' });
  assert.strictEqual(none.result.header.commentCount, 0);
  assert.strictEqual(none.result.layout.diagnostics, none.result.layout.comments);
});

test('parentheses are kept by default and removed on request', () => {
  const kept = parse('((a));').result;
  assert.strictEqual(nodesOfKind(kept, 'ParenthesizedExpression').length, 2);
  const dropped = parse('((a));', { preserveParens: false }).result;
  assert.strictEqual(nodesOfKind(dropped, 'ParenthesizedExpression').length, 0);
});

test('language and source type reach header word 8', () => {
  assert.strictEqual(parse('let a: number = 1;', { lang: 'ts' }).result.header.sourceTypeLang, 4);
  assert.strictEqual(parse('x', { lang: 'tsx', sourceType: 'commonjs' }).result.header.sourceTypeLang, 14);
  assert.strictEqual(parse('x', { sourceType: 'script' }).result.header.sourceType, 'script');
});

test('unambiguous sources are labelled by what they contain', () => {
  const label = (text) => parse(text, { sourceType: 'unambiguous' }).result.header.sourceType;
  assert.strictEqual(label('import a from "a";'), 'module');
  assert.strictEqual(label('export const a = 1;'), 'module');
  assert.strictEqual(label('return 1;'), 'commonjs');
  assert.strictEqual(label('var a = 1;'), 'script');
  assert.strictEqual(label('await (x);'), 'script');
  assert.strictEqual(label('await x;'), 'module');
  assert.strictEqual(label('with (a) {}'), 'script');
  assert.strictEqual(label('new.target'), 'commonjs');
  // Ambiguous await forces the script attempt, which still records the return.
  assert.strictEqual(label('return; await (x)'), 'commonjs');
  assert.strictEqual(label('await (x); import a from "b"'), 'module');
  assert.strictEqual(label('<!-- x\nfoo'), 'script');
  assert.strictEqual(label('import("x")'), 'script');
});

test('unambiguous with a syntax error under both goals keeps the module attempt', () => {
  const { result } = parse('let = ;', { sourceType: 'unambiguous' });
  assert.strictEqual(result.header.sourceType, 'module');
  assert.ok(result.header.diagnosticCount >= 1);
});

test('return before module syntax becomes an early error of the module', () => {
  const { result } = parse('return;\nexport {};', { sourceType: 'unambiguous' });
  assert.strictEqual(result.header.sourceType, 'module');
  assert.deepStrictEqual(
    result.diagnostics.map((d) => d.message),
    ["'return' statement is only valid inside a function"],
  );
  assert.strictEqual(result.diagnostics[0].help, "Remove the 'return' statement or wrap the code in a function.");
  assert.deepStrictEqual([result.diagnostics[0].start, result.diagnostics[0].end], [0, 6]);
});

test('semantic switch', () => {
  const text = 'let a; let a;';
  const on = parse(text, 0x1001).result;
  const off = parse(text, 0x801).result;
  const unset = parse(text, 1).result;
  assert.ok(on.header.diagnosticCount >= off.header.diagnosticCount);
  assert.strictEqual(off.header.diagnosticCount, unset.header.diagnosticCount);
});

test('hashbang line becomes a Hashbang node', () => {
  const { result, source } = parse('#!/usr/bin/env node\nx');
  const hb = nodesOfKind(result, 'Hashbang');
  assert.strictEqual(hb.length, 1);
  assert.strictEqual(stringRef(result, source, word(result, hb[0], 0), word(result, hb[0], 1)), '/usr/bin/env node');
  assert.strictEqual(word(result, result.header.root, 2), hb[0]);
});

test('sources that are not valid UTF-8 still give in-range spans', () => {
  const source = Buffer.from([0x61, 0x3d, 0x22, 0xff, 0xe2, 0x82, 0x22, 0x3b, 0x62]);
  const text = source.toString('utf8');
  const buf = native.parseSync(source, text.length, 0);
  const r = decoder.decode(buf);
  assert.strictEqual(r.byteLength, buf.length);
  const prog = span(r, r.header.root);
  assert.ok(prog.end <= text.length);
  for (const d of r.diagnostics) assert.ok(d.end <= text.length);
});

test('invalid UTF-8 counts one UTF-16 unit per invalid subpart, as the host decodes it', () => {
  // Each comment's UTF-16 start must equal the host's length of the bytes
  // before it; the bytes in between are truncated, overlong, surrogate and
  // out-of-range sequences.
  const runs = [
    [0xe2, 0x82],
    [0xf0, 0x9f, 0x98],
    [0xed, 0xa0, 0x80],
    [0xe0, 0x80, 0xaf],
    [0xf4, 0x90, 0x80, 0x80],
    [0xc0, 0xaf, 0xff, 0x80],
    [0xf0, 0x9f, 0x98, 0x80, 0x80],
    [0xc3, 0xa9, 0xc3],
  ];
  const bytes = [];
  for (const run of runs) bytes.push(0x2f, 0x2f, ...run, 0x0a);
  const source = Buffer.from(bytes);
  const r = decoder.decode(native.parseSync(source, source.toString('utf8').length, 0));
  assert.strictEqual(r.comments.length, runs.length);
  for (const c of r.comments) {
    assert.strictEqual(c.start, source.subarray(0, c.startByte).toString('utf8').length, `start ${c.startByte}`);
    assert.strictEqual(c.end, source.subarray(0, c.endByte).toString('utf8').length, `end ${c.endByte}`);
  }
});
