'use strict';
// The module's surface: exports, enumerations and the path helpers.
const test = require('node:test');
const assert = require('node:assert');
const { native, expectThrows } = require('./helpers.js');

test('exports the three functions and three enumerations, in order', () => {
  assert.deepStrictEqual(Object.keys(native), [
    'parseSync',
    'sourceTypeFromPath',
    'langFromPath',
    'CommentMode',
    'Lang',
    'SourceType',
  ]);
  assert.strictEqual(native.parseSync.name, 'parseSync');
  assert.strictEqual(native.sourceTypeFromPath.name, 'sourceTypeFromPath');
  assert.strictEqual(native.langFromPath.name, 'langFromPath');
});

test('enumerations map member names to lower-case values and stay writable', () => {
  assert.deepStrictEqual({ ...native.CommentMode }, { All: 'all', None: 'none' });
  assert.deepStrictEqual(Object.keys(native.Lang), ['Js', 'Ts', 'Jsx', 'Tsx', 'Dts']);
  assert.deepStrictEqual(Object.values(native.Lang), ['js', 'ts', 'jsx', 'tsx', 'dts']);
  assert.deepStrictEqual(
    { ...native.SourceType },
    { Module: 'module', Script: 'script', CommonJs: 'commonjs', Unambiguous: 'unambiguous' },
  );
  for (const e of [native.CommentMode, native.Lang, native.SourceType]) {
    assert.strictEqual(Object.isFrozen(e), false);
    for (const key of Object.keys(e)) {
      const d = Object.getOwnPropertyDescriptor(e, key);
      assert.deepStrictEqual([d.writable, d.enumerable, d.configurable], [true, true, true], key);
    }
  }
  const saved = native.Lang.Js;
  native.Lang.Js = 'changed';
  assert.strictEqual(native.Lang.Js, 'changed');
  native.Lang.Js = saved;
});

test('sourceTypeFromPath', () => {
  const cases = {
    'a.mjs': 'module',
    'dir/b.mts': 'module',
    'a.cjs': 'commonjs',
    'a.cts': 'commonjs',
    'a.js': 'unambiguous',
    mjs: 'unambiguous',
    'a.MJS': 'unambiguous',
    '': 'unambiguous',
    'é/ü.mjs': 'module',
  };
  for (const [p, want] of Object.entries(cases)) assert.strictEqual(native.sourceTypeFromPath(p), want, p);
});

test('langFromPath', () => {
  const cases = {
    'a.d.ts': 'dts',
    '.d.ts': 'dts',
    'a.d.mts': 'dts',
    'a.d.cts': 'dts',
    'a.ts': 'ts',
    '.ts': 'ts',
    'a.mts': 'ts',
    'a.cts': 'ts',
    'a.tsx': 'tsx',
    'a.jsx': 'jsx',
    'a.mjs': 'js',
    ts: 'js',
    'a.js': 'js',
  };
  for (const [p, want] of Object.entries(cases)) assert.strictEqual(native.langFromPath(p), want, p);
});

test('long paths take the general string conversion with the same answer', () => {
  const long = 'é'.repeat(1995) + '.d.ts';
  assert.strictEqual(long.length, 2000);
  assert.strictEqual(native.langFromPath(long), 'dts');
  assert.strictEqual(native.sourceTypeFromPath('x'.repeat(1996) + '.cjs'), 'commonjs');
  // Right at the fast-path limit, with the widest characters.
  const edge = '€'.repeat(1361) + '.tsx';
  assert.strictEqual(edge.length, 1365);
  assert.strictEqual(native.langFromPath(edge), 'tsx');
});

test('path helpers reject non-string arguments', () => {
  expectThrows(assert, () => native.langFromPath(42), { code: 'StringExpected', status: 3 });
  expectThrows(assert, () => native.sourceTypeFromPath(), { code: 'StringExpected', status: 3 });
});

test('the module registers and parses in a worker thread too', async () => {
  const { Worker } = require('node:worker_threads');
  const modulePath = process.env.ECMA_PARSE_MODULE
    ? require('node:path').resolve(process.env.ECMA_PARSE_MODULE)
    : require.resolve('../../js/index.js');
  const worker = new Worker(
    `const { parentPort, workerData } = require('node:worker_threads');
     const m = require(workerData);
     const buf = m.parseSync(Buffer.from('let a = 1;'), 10, 0);
     parentPort.postMessage({ nodes: buf.readUInt32LE(0), lang: m.langFromPath('x.tsx') });`,
    { eval: true, workerData: modulePath },
  );
  const msg = await new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  await worker.terminate();
  assert.ok(msg.nodes > 1);
  assert.strictEqual(msg.lang, 'tsx');
  // The main thread's instance still works after the worker's environment is gone.
  assert.strictEqual(native.langFromPath('x.d.ts'), 'dts');
});
