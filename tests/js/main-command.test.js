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
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
});
