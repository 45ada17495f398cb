'use strict';
// Early errors of statements, expressions, classes, module items and JSX,
// through parseSync with semantic analysis on. Each case lists the semantic
// diagnostics expected, in order, as "message" or "message @ snippet" where
// the snippet is the source text of the diagnostic's span; a label is
// written "label text @ snippet" after the message, separated by " | ".
const test = require('node:test');
const assert = require('node:assert');
const { parse } = require('./helpers.js');

function semanticDiagnostics(text, opts) {
  const plain = parse(text, { ...opts, semantic: false }).result.diagnostics.length;
  const { result } = parse(text, { ...opts, semantic: true });
  return result.diagnostics.slice(plain);
}

// Spans are UTF-16 offsets; every fixture here is ASCII.
function describe(text, d, withSpans) {
  const at = (s, e) => (withSpans ? ` @ ${text.slice(s, e)}` : '');
  let out = d.message + at(d.start, d.end);
  for (const l of d.labels) out += ` | ${l.text}${at(l.start, l.end)}`;
  return out;
}

function check(cases, defaults = {}) {
  for (const [text, expected, opts = {}] of cases) {
    const options = { sourceType: 'script', lang: 'js', ...defaults, ...opts };
    const withSpans = expected.some((e) => e.includes(' @ '));
    const got = semanticDiagnostics(text, options).map((d) => describe(text, d, withSpans));
    assert.deepStrictEqual(got, expected, `${JSON.stringify(text)} (${options.sourceType} ${options.lang})`);
  }
}

test('break, continue, labels and default clauses', () => {
  check([
    ['while (a) { switch (b) { case 1: break; } }', []],
    ['switch (b) { case 1: continue; }', ['Illegal continue statement @ continue;']],
    ['while (a) switch (b) { case 1: continue; }', []],
    ['L: { break L; }', []],
    ['L: M: while (a) continue L;', []],
    ['a: b: { while (x) continue a; }', ["Label 'a' does not denote an iteration statement @ continue a;"]],
    ['L: { while (x) continue L; }', ["Label 'L' does not denote an iteration statement"]],
    ['while (a) { function f() { break; } }', ['Illegal break statement @ break;']],
    ['L: while (a) { (function () { break L; }); }', ["Cannot break to label 'L' across function boundaries"]],
    ['L: while (a) { (() => { continue L; }); }', ["Cannot continue to label 'L' across function boundaries"]],
    ['while (a) { break M; }', ["Use of undefined label 'M'"]],
    ['while (a) class C { static { break; } }', ['Illegal break statement']],
    ['L: { L: ; }', ["Duplicate label 'L' @ L"]],
    ['L: { L: while (x) { continue L; } }', ["Duplicate label 'L' @ L"]],
    ['L: { M: { L: x; } }', ["Duplicate label 'L'"]],
    ['L: function f() { L: ; }', []],
    ['L: ; L: ;', []],
    [
      'switch (x) { default: case 1: default: case 2: default: }',
      [
        'A switch statement can only have one default clause @ default: | first default defined here @ default:',
        'A switch statement can only have one default clause @ default: | first default defined here @ default:',
      ],
    ],
  ]);
});

test('strict mode, with and loop heads', () => {
  const octal = 'Octal escape sequences are not allowed in strict mode.';
  const nonOctal = '\\8 and \\9 are not allowed in strict mode.';
  check([
    ['"use strict"; "\\01";', [octal]],
    ['"use strict"; "\\0";', []],
    ['"use strict"; "\\8";', [nonOctal]],
    ['"use strict"; "\\1 \\9";', [nonOctal]],
    ['"use strict"; "\\\\1";', []],
    ['"\\01"; "\\8";', []],
    ['"use strict"; "\\01";', [octal], { sourceType: 'module' }],
    ['"\\01"; "use strict";', [octal]],
    ['function f() { "\\01"; "use strict"; }', [octal]],
    ['with (a) {}', ["'with' statements are not allowed in strict mode"], { sourceType: 'module' }],
    ['with (a) {}', []],
    ['for (var x = 0 in o);', []],
    ['for (let x = 0 in o);', ['for-in/of loop variable declaration may not have an initializer @ x = 0']],
    ['for (var [x] = 0 in o);', ['for-in/of loop variable declaration may not have an initializer']],
    ['"use strict"; for (var x = 0 in o);', ['for-in/of loop variable declaration may not have an initializer']],
    ['for (var x = 0 of o);', ['for-in/of loop variable declaration may not have an initializer']],
    ['for (var a, b of c);', ['Only a single variable declaration is allowed in a for-in/of statement @ var a, b']],
    [
      'async function f() { class C { static { for await (x of y); } } }',
      ["Cannot use 'for await' in class static initialization block"],
      { sourceType: 'module' },
    ],
    ['class C { static { async () => { for await (x of y); }; } }', [], { sourceType: 'module' }],
    ['"use strict"; for ([eval] of x);', ["Cannot assign to 'eval' or 'arguments' in strict mode @ eval"]],
    ['"use strict"; for ({a: arguments} in o);', ["Cannot assign to 'eval' or 'arguments' in strict mode"]],
    ['"use strict"; for (eval of x);', ["Cannot assign to 'eval' or 'arguments' in strict mode"]],
  ]);
});

test('module items', () => {
  check([
    ['import a from "a";', ['Cannot use import statement outside a module']],
    ['export default 1;', ["Cannot use 'export default' declaration outside a module"], { sourceType: 'commonjs' }],
    ['{ import a from "a"; }', ["'import' declaration may only appear at the top level"], { sourceType: 'module' }],
    [
      'let a, b; export { a }; export { b as a };',
      ["Duplicate export of 'a' @ b as a | first exported here @ a | exported again here @ b as a"],
      { sourceType: 'module' },
    ],
    ['let a; export { a }; export const b = 1, c = 2;', [], { sourceType: 'module' }],
    ['export default 1; export default 2;', ["Duplicate export of 'default' | first exported here | exported again here"], { sourceType: 'module' }],
    [
      'import a from "a" with { type: "json", "type": "json" };',
      ["Duplicate import attribute key 'type' @ \"type\" | first used here @ type"],
      { sourceType: 'module' },
    ],
  ]);
});

test('expression placement', () => {
  const superAccess = "'super' property access is not allowed in this context";
  const superCall = "'super()' is only valid in a constructor of a derived class";
  const awaitG = 'Await expressions are only allowed within async functions and at the top level of modules';
  check([
    ['class A { m() { super.x } }', []],
    ['({ m() { super.x } }); ({ get g() { return super.x } });', []],
    ['function f() { super.x }', [superAccess]],
    ['({ m: function () { super.x } })', [superAccess]],
    ['class A { x = super.y; static { super.z } }', []],
    ['() => super.x', [superAccess]],
    ['function f() { super.#x }', [superAccess, "Private fields cannot be accessed on 'super'"]],
    ['class A { [super.x] = 1 }', [superAccess]],
    ['({ m() { class A { [super.x] = 1 } } })', []],
    ['class A extends B { constructor() { super() } }', []],
    ['class A { constructor() { super() } }', [superCall]],
    ['class A extends B { m() { super() } }', [superCall]],
    ['class A extends B { x = super() }', [superCall]],
    ['class A extends B { constructor() { () => super() } }', []],
    ['class C { #x; m(o) { return #x in o } }', []],
    ['#x in o', ["Private field '#x' must be declared in an enclosing class @ #x"]],
    ['class C { #x; m() { this.#y } }', ["Private field '#y' must be declared in an enclosing class @ #y"]],
    ['class C { #x; m() { class D { n() { this.#x } } } }', []],
    ['class C { #x; m(a) { delete this.#x; delete a?.#x; delete (this.#x) } }', Array(3).fill('Private properties cannot be deleted')],
    ['delete x', []],
    ['"use strict"; delete x; delete (x);', ['Deleting a variable in strict mode is not allowed', 'Deleting a variable in strict mode is not allowed']],
    ['"use strict"; delete a[0]; delete a.b;', []],
    [
      '({ __proto__: 1, "__proto__": 2, __proto__: 3 })',
      [
        "Duplicate '__proto__' property in object literal | first defined here",
        "Duplicate '__proto__' property in object literal | first defined here",
      ],
    ],
    ['({ __proto__, __proto__: 1 }); ({ ["__proto__"]: 1, __proto__: 2 }); ({ __proto__() {}, __proto__: 1 })', []],
    ['await x', [], { sourceType: 'module' }],
    ['function f() { await x }', [awaitG], { sourceType: 'module' }],
    ['class C { static { await x } }', ['Cannot use await in class static initialization block'], { sourceType: 'module' }],
    ['async function f(a = await x) {}', ['Await expression is not allowed in formal parameters'], { sourceType: 'module' }],
    ['function* g() { yield 1 }', []],
    ['function* g() { class A { [yield] = 1 } }', []],
    ['function* g() { () => yield }', ["'yield' is reserved in strict mode and cannot be used as an identifier"], { sourceType: 'module' }],
    ['function* g(a = yield) {}', ['Yield expression is not allowed in formal parameters'], { sourceType: 'module' }],
    ['"use strict"; 010; 07;', ['Octal literals are not allowed in strict mode', 'Octal literals are not allowed in strict mode']],
    ['"use strict"; 08; 019.5;', ['Decimals with leading zeros are not allowed in strict mode', 'Decimals with leading zeros are not allowed in strict mode']],
    ['"use strict"; 0; 0.5; 0x10; 0o17; 10;', []],
    ['010; 08;', []],
    ['"use strict"; +implements;', ["'implements' is reserved in strict mode and cannot be used as an identifier"]],
    ['"use strict"; var package;', ["'package' is reserved in strict mode and cannot be used as a binding identifier"]],
    ['"use strict"; private: ;', ["'private' is reserved in strict mode and cannot be used as a label"]],
    ['var let, static, yield; await: eval;', []],
  ]);
});

test('class bodies', () => {
  const one = 'A class can only have one constructor';
  check([
    [
      'class A { constructor() {} constructor() {} constructor() {} }',
      [
        `${one} @ constructor | first constructor defined here @ constructor`,
        `${one} @ constructor | first constructor defined here @ constructor`,
      ],
    ],
    ['class A { get #a() {} set #a(v) {} static get #b() {} static set #b(v) {} }', []],
    ['class A { static get #a() {} set #a(v) {} }', ["Duplicate private name '#a' @ set #a(v) {} | first declared here @ static get #a() {}"]],
    ['class A { #a; #a; }', ["Duplicate private name '#a' @ #a; | first declared here @ #a;"]],
    [
      'class C { set #a(v){} get #a(){} get #a(){} }',
      ["Duplicate private name '#a' @ get #a(){} | first declared here @ get #a(){}"],
    ],
    [
      'class A { static prototype() {} static "prototype" = 1; static get prototype() {} static ["prototype"]() {} }',
      [
        "Classes may not have a static property named 'prototype' @ prototype",
        "Classes may not have a static property named 'prototype' @ \"prototype\"",
        "Classes may not have a static property named 'prototype' @ prototype",
      ],
    ],
  ]);
  check([['class A { constructor() {} constructor() {} }', []]], { lang: 'ts' });
});

test('JSX attribute strings and containers', () => {
  check(
    [
      ['<a b="C:\\1x"/>', []],
      ['<a b={"\\1"}/>', ['Octal escape sequences are not allowed in strict mode.']],
    ],
    { lang: 'jsx', sourceType: 'module' },
  );
});
