'use strict';
// Semantic analysis through parseSync: with the semantic switch on, binding
// and redeclaration diagnostics follow the parser's, with their labels, help
// and UTF-16 spans; every corpus file still reports nothing.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { native, decoder, parse } = require('./helpers.js');

function diagnostics(text, opts) {
  return parse(text, { semantic: true, ...opts }).result.diagnostics;
}

test('redeclaration with labels and help', () => {
  const [d, ...rest] = diagnostics('let a;\nlet a;', { sourceType: 'module' });
  assert.strictEqual(rest.length, 0);
  assert.strictEqual(d.message, "Identifier 'a' has already been declared");
  assert.deepStrictEqual([d.start, d.end], [11, 12]);
  assert.strictEqual(d.help, "Consider removing or renaming this declaration of 'a'");
  assert.deepStrictEqual(d.labels, [
    { start: 4, end: 5, text: "'a' was first declared as a variable here" },
    { start: 11, end: 12, text: 'cannot be redeclared here' },
  ]);
});

test('the switch decides, and source types differ', () => {
  assert.strictEqual(parse('let a; let a;', { sourceType: 'module' }).result.diagnostics.length, 0);
  const cases = [
    ['function f() {} var f;', 'script', []],
    ['function f() {} var f;', 'module', ["Identifier 'f' has already been declared"]],
    ['function f() {} var f;', 'commonjs', []],
    ["'use strict'; function g(a, a) {}", 'commonjs', ["Identifier 'a' has already been declared"]],
    ['import a from "m"; var a;', 'module', ["Identifier 'a' has already been declared"]],
    ['export { x };', 'module', ["Export 'x' is not defined"]],
    ['try {} catch (e) { var e; }', 'script', []],
    ['try {} catch ([e]) { var e; }', 'script', ["Identifier 'e' has already been declared"]],
    ['function h(a = 1) { "use strict"; }', 'script', ["Illegal 'use strict' directive in function with non-simple parameter list"]],
    ['using x = f();', 'script', ["'using' is not allowed at the top level of a script"]],
  ];
  for (const [text, sourceType, expected] of cases) {
    const got = diagnostics(text, { sourceType }).map((d) => d.message);
    assert.deepStrictEqual(got, expected, `${sourceType}: ${text}`);
  }
});

test('semantic diagnostics follow the parser diagnostics, unsorted', () => {
  const got = diagnostics('let a; let a; \\u0069f (x) {}', { sourceType: 'module' });
  assert.deepStrictEqual(
    got.map((d) => [d.message, d.start]),
    [
      ['Keywords cannot contain escape characters', 14],
      ["Identifier 'a' has already been declared", 11],
    ],
  );
});

test('spans are UTF-16 offsets', () => {
  const [d] = diagnostics('let é = 1; let é = 2;', { sourceType: 'module' });
  assert.deepStrictEqual([d.start, d.end], [15, 16]);
  assert.deepStrictEqual([d.labels[0].start, d.labels[0].end], [4, 5]);
});

// A result of several MiB is written while the analysis runs, into a Buffer
// sized for the parser's diagnostics; when the analysis reports something
// the whole result is written again. Either way the bytes are those of the
// tree and every diagnostic, as for a small source.
test('large results: the same tree and diagnostics whichever way they are written', () => {
  const body = Array.from({ length: 40000 }, (_, i) => `var v${i} = f(a${i}, b.c${i}) + ${i};\n`).join('');
  const cases = [
    ['', []],
    ['let q; let q;', ["Identifier 'q' has already been declared"]],
    [
      'let q; let q; \\u0069f (x) {}',
      ['Keywords cannot contain escape characters', "Identifier 'q' has already been declared"],
    ],
  ];
  for (const [tail, expected] of cases) {
    const text = body + tail;
    const plain = parse(text, { sourceType: 'module' });
    const analysed = parse(text, { sourceType: 'module', semantic: true });
    assert.ok(plain.buf.length > 4 << 20, 'a result of several MiB');
    assert.deepStrictEqual(analysed.result.diagnostics.map((d) => d.message), expected, tail);
    const parserOnly = plain.result.diagnostics.length;
    assert.deepStrictEqual(analysed.result.diagnostics.slice(0, parserOnly), plain.result.diagnostics, tail);
    // Everything before the diagnostics but the header's count word is the
    // parse's own.
    const at = decoder.sectionLayout(plain.result.header).diagnostics;
    const a = Buffer.from(plain.buf.subarray(0, at));
    const b = Buffer.from(analysed.buf.subarray(0, at));
    a.writeUInt32LE(0, 24);
    b.writeUInt32LE(0, 24);
    assert.ok(a.equals(b), tail);
    if (expected.length === 0) assert.ok(plain.buf.equals(analysed.buf));
  }
});

const dir = process.env.ECMA_CORPUS_DIR || path.join(__dirname, '..', '..', 'build', 'corpus');
const files = fs.existsSync(dir) ? fs.readdirSync(dir).filter((f) => /\.(js|mjs|cjs)$/.test(f)).sort() : [];

test('corpus files report nothing with semantic analysis', { skip: files.length === 0 && 'no corpus' }, () => {
  for (const name of files) {
    const source = fs.readFileSync(path.join(dir, name));
    const word = decoder.encodeOptions({
      sourceType: native.sourceTypeFromPath(name),
      lang: native.langFromPath(name),
      semantic: true,
    });
    const found = decoder.decode(native.parseSync(source, source.toString('utf8').length, word)).diagnostics;
    assert.strictEqual(found.length, 0, `${name}: ${found[0] && found[0].message} at ${found[0] && found[0].start}`);
  }
});
