'use strict';
// The main command (scripts/parse.js) and the package entry's error when the
// module is not built.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..', '..');
const releaseModule = path.join(root, 'build', 'release', 'ecma_parse.node');

test('the package entry names the missing build', () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ecma-parse-'));
  try {
    fs.mkdirSync(path.join(dir, 'js'));
    fs.copyFileSync(path.join(root, 'js', 'index.js'), path.join(dir, 'js', 'index.js'));
    assert.throws(
      () => require(path.join(dir, 'js', 'index.js')),
      (err) => err.code === 'ECMA_PARSE_NOT_BUILT' && /npm run build/.test(err.message),
    );
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});

test('parse refuses bad usage before it builds or reads anything', () => {
  const parseJs = path.join(root, 'scripts', 'parse.js');
  const cases = [
    [['--bogus', 'x.js'], /unknown option --bogus/],
    [[], /no file given/],
    [['a.js', 'b.js'], /exactly one file/],
    [[path.join(os.tmpdir(), 'ecma-parse-missing', 'nope.js')], /cannot read .*nope\.js/],
  ];
  for (const [args, message] of cases) {
    const r = spawnSync(process.execPath, [parseJs, ...args], { encoding: 'utf8' });
    assert.strictEqual(r.status, 2, args.join(' '));
    assert.match(r.stderr, message);
    assert.doesNotMatch(r.stderr, /building/);
    assert.strictEqual(r.stdout, '');
  }
});

test('encodeOptions rejects unknown names; lineIndex counts every line break', () => {
  const { encodeOptions, lineIndex } = require(path.join(root, 'js', 'decode.js'));
  assert.strictEqual(encodeOptions({ sourceType: 'unambiguous', lang: 'dts', commentMode: 'none' }), 0x459);
  assert.throws(() => encodeOptions({ lang: 'rust' }), TypeError);
  assert.throws(() => encodeOptions({ sourceType: 'Module' }), TypeError);
  const at = lineIndex('a\nb\r\nc\rd\u2028e\u2029f');
  const got = [0, 2, 5, 7, 9, 11, 3, 4].map((o) => Object.values(at(o)).join(':'));
  assert.deepStrictEqual(got, ['1:1', '2:1', '3:1', '4:1', '5:1', '6:1', '2:2', '2:3']);
});

// Only against an existing release build: the command would otherwise start
// a build of its own.
test('parse prints file:line:column diagnostics and a summary', { skip: !fs.existsSync(releaseModule) }, () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'ecma-parse-'));
  try {
    const bad = path.join(dir, 'bad.mjs');
    fs.writeFileSync(bad, '// é\nlet a = 1;\nlet = ;\n');
    const r = spawnSync(process.execPath, [path.join(root, 'scripts', 'parse.js'), bad], { encoding: 'utf8' });
    assert.strictEqual(r.status, 1, r.stderr);
    const lines = r.stdout.trimEnd().split('\n');
    assert.match(lines[0], new RegExp(`^${bad.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}:3:\\d+: \\S`));
    assert.match(lines.at(-1), /: \d+ nodes, 1 comments, \d+ diagnostics, module js, parsed in [\d.]+ ms$/);

    const good = path.join(dir, 'good.cjs');
    fs.writeFileSync(good, 'return 1;\n');
    const ok = spawnSync(process.execPath, [path.join(root, 'scripts', 'parse.js'), good], { encoding: 'utf8' });
    assert.strictEqual(ok.status, 0, ok.stdout + ok.stderr);
    assert.match(ok.stdout, /0 diagnostics, commonjs js/);
    assert.strictEqual(ok.stderr, '');

    const sem = spawnSync(process.execPath, [path.join(root, 'scripts', 'parse.js'), good, '--semantic'], {
      encoding: 'utf8',
    });
    assert.strictEqual(sem.status, 0, sem.stdout + sem.stderr);
    assert.strictEqual(sem.stderr, '');
    assert.match(sem.stdout, /0 diagnostics, commonjs js/);

    const twice = path.join(dir, 'twice.mjs');
    fs.writeFileSync(twice, 'let a;\nlet a;\n');
    const plain = spawnSync(process.execPath, [path.join(root, 'scripts', 'parse.js'), twice], { encoding: 'utf8' });
    assert.strictEqual(plain.status, 0, plain.stdout + plain.stderr);
    const red = spawnSync(process.execPath, [path.join(root, 'scripts', 'parse.js'), twice, '--semantic'], {
      encoding: 'utf8',
    });
    assert.strictEqual(red.status, 1, red.stdout + red.stderr);
    assert.match(red.stdout, /twice\.mjs:2:5: Identifier 'a' has already been declared/);
    assert.match(red.stdout, /help: Consider removing or renaming this declaration of 'a'/);
    assert.match(red.stdout, /twice\.mjs:1:5: 'a' was first declared as a variable here/);
    assert.match(red.stdout, /1 diagnostics, module js/);
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
