'use strict';
// parseSync from several worker threads at once, each thread reusing its
// own cached arena chunks from call to call, with results of several MiB:
// every result must equal the one the main thread computed, and results a
// thread keeps alive must stay intact while released ones are collected.
const test = require('node:test');
const assert = require('node:assert');
const crypto = require('node:crypto');
const path = require('node:path');
const v8 = require('node:v8');
const vm = require('node:vm');
const { Worker } = require('node:worker_threads');

v8.setFlagsFromString('--expose-gc');

const modulePath = process.env.ECMA_PARSE_MODULE
  ? path.resolve(process.env.ECMA_PARSE_MODULE)
  : path.join(__dirname, '..', '..', 'js', 'index.js');

// Sources of different sizes (results of about 1.5 to 4 MiB), one with
// non-ASCII text so that spans are converted.
function sources() {
  const out = [];
  for (let k = 0; k < 4; k++) {
    let s = '';
    for (let i = 0; i < 6000 + 3000 * k; i++) s += `const v${i} = [${i}, f(${k}), "s"]; // c\n`;
    if (k === 1) s = `/* é € 😀 */\n${s}let ü = "ß";\n`;
    out.push(s);
  }
  return out;
}

// Body of each thread: `rounds` calls over the sources; every third result
// is kept until the end, the others are dropped and collected at once.
async function hammer(native, texts, expected, rounds) {
  const gc = globalThis.gc || vm.runInNewContext('gc');
  const hash = (buf) => crypto.createHash('sha256').update(buf).digest('hex');
  const kept = [];
  const errors = [];
  for (let r = 0; r < rounds; r++) {
    const i = r % texts.length;
    const buf = native.parseSync(Buffer.from(texts[i]), texts[i].length, 0);
    if (hash(buf) !== expected[i]) errors.push(`round ${r}: result of source ${i} differs`);
    if (r % 3 === 0) kept.push({ buf, i });
    gc();
    await new Promise(setImmediate); // let the other threads interleave
  }
  for (const { buf, i } of kept) if (hash(buf) !== expected[i]) errors.push(`kept result of source ${i} changed`);
  return errors;
}

const workerBody = `
const { parentPort, workerData } = require('node:worker_threads');
const vm = require('node:vm');
const crypto = require('node:crypto');
const hammer = ${hammer.toString()};
hammer(require(workerData.modulePath), workerData.texts, workerData.expected, workerData.rounds)
  .then((errors) => parentPort.postMessage(errors));
`;

test('parseSync from worker threads gives the main thread bytes and keeps live results intact', async () => {
  const native = require(modulePath);
  const texts = sources();
  const expected = texts.map((t) =>
    crypto.createHash('sha256').update(native.parseSync(Buffer.from(t), t.length, 0)).digest('hex'),
  );
  const rounds = 24;
  const workers = Array.from({ length: 4 }, () =>
    new Promise((resolve, reject) => {
      const w = new Worker(workerBody, { eval: true, workerData: { modulePath, texts, expected, rounds } });
      w.once('message', resolve);
      w.once('error', reject);
    }),
  );
  const results = await Promise.all([hammer(native, texts, expected, rounds), ...workers]);
  assert.deepStrictEqual(results, results.map(() => []));
});
