'use strict';
// The module under worker_threads: several workers and the main thread parse
// the same sources at the same time, and every buffer must be byte for byte
// the buffer of a single-threaded parse; a module loaded in a worker that is
// then terminated (idle or in the middle of parsing), again and again, must
// leave the process and the main thread's parses intact. Buffers are kept
// alive until a whole round is done before they are hashed, so a buffer whose
// memory went back to a shared pool too early shows up as a difference.
//
// Sources: the corpus (build/corpus, scripts/fetch-corpus.sh) when present,
// and always a few built-in texts (non-ASCII, errors, comments) so that the
// test never runs empty.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const crypto = require('node:crypto');
const { Worker } = require('node:worker_threads');
const { native, decoder } = require('./helpers.js');

const root = path.join(__dirname, '..', '..');
const modulePath = process.env.ECMA_PARSE_MODULE
  ? path.resolve(process.env.ECMA_PARSE_MODULE)
  : path.join(root, 'js', 'index.js');
const corpusDir = process.env.ECMA_CORPUS_DIR || path.join(root, 'build', 'corpus');

const builtIn = [
  ['errors.ts', 'let x: = 1;\nfunction f( { return }\n`unterminated ${a'],
  ['unicode.js', "const caf\u00e9 = '\u00e9\u20ac\u{1F600}'; // \u00e9\n/* \u2028 */ x = /\u00e9+/u;\n"],
  ['jsx.jsx', 'const el = <div a="1" {...p}>{x} text &amp; <b/></div>;\n'],
  ['classes.ts', 'export abstract class A<T> extends B implements C { #p = 1; static { this.#p } m?(): T; }\n'],
];

function loadSources() {
  const sources = builtIn.map(([name, text]) => ({ name, bytes: Buffer.from(text, 'utf8') }));
  if (fs.existsSync(corpusDir)) {
    for (const name of fs.readdirSync(corpusDir).sort()) {
      if (/\.(js|mjs|cjs|ts)$/.test(name)) sources.push({ name, bytes: fs.readFileSync(path.join(corpusDir, name)) });
    }
  }
  // Two calls per source: the options its path names, and semantic analysis
  // on with parentheses dropped and comments off.
  const calls = [];
  sources.forEach(({ name, bytes }, source) => {
    const utf16 = bytes.toString('utf8').length;
    const base = { sourceType: native.sourceTypeFromPath(name), lang: native.langFromPath(name) };
    for (const extra of [{}, { semantic: true, preserveParens: false, commentMode: 'none' }]) {
      calls.push({ name, source, bytes, utf16, word: decoder.encodeOptions({ ...base, ...extra }) });
    }
  });
  return calls;
}

// What a worker is sent: each source once, the calls by source index.
function forWorker(calls) {
  const sources = [];
  const list = calls.map(({ name, source, bytes, utf16, word }) => {
    sources[source] = new Uint8Array(bytes);
    return { name, source, utf16, word };
  });
  return { sources, calls: list };
}

const sha = (buf) => crypto.createHash('sha256').update(buf).digest('hex');

// One round over the calls, starting at `offset`: all buffers first, then
// their hashes (in call order). With `keep`, the first `keep` buffers
// themselves are handed to `kept`.
function parseRound(parseSync, calls, offset, keep = 0, kept = null) {
  const buffers = new Array(calls.length);
  for (let k = 0; k < calls.length; k++) {
    const i = (k + offset) % calls.length;
    const c = calls[i];
    buffers[i] = parseSync(c.bytes, c.utf16, c.word);
  }
  if (kept) kept.push(...buffers.slice(0, keep));
  return buffers.map(sha);
}

// The worker's side, as source for `eval: true`: load the module, say ready,
// wait for 'go', run the rounds and post the hashes of each, with the
// buffers of the first calls themselves (cloned across threads).
const workerSource = `
const { parentPort, workerData } = require('node:worker_threads');
const crypto = require('node:crypto');
const { parseSync } = require(workerData.modulePath);
const sources = workerData.sources.map((s) => s && Buffer.from(s.buffer, s.byteOffset, s.length));
const calls = workerData.calls.map((c) => ({ ...c, bytes: sources[c.source] }));
${parseRound.toString()}
const sha = (buf) => crypto.createHash('sha256').update(buf).digest('hex');
parentPort.once('message', () => {
  const rounds = [];
  const kept = [];
  for (let r = 0; r < workerData.rounds; r++) {
    rounds.push(parseRound(parseSync, calls, workerData.offset + r * 7, workerData.keep, kept));
  }
  parentPort.postMessage({ rounds, kept });
});
parentPort.postMessage('ready');
`;

function startWorker(workerData) {
  const worker = new Worker(workerSource, { eval: true, workerData });
  const ready = new Promise((resolve, reject) => {
    worker.once('message', resolve);
    worker.once('error', reject);
  });
  const done = ready.then(
    () =>
      new Promise((resolve, reject) => {
        worker.once('message', resolve);
        worker.once('error', reject);
        worker.once('exit', (code) => code !== 0 && reject(new Error(`worker exited with ${code}`)));
      }),
  );
  return { worker, ready, done };
}

test('workers and the main thread parsing at once give the single-threaded bytes', async () => {
  const calls = loadSources();
  const referenceBuffers = [];
  const reference = parseRound(native.parseSync, calls, 0, 2 * builtIn.length, referenceBuffers);
  const shared = forWorker(calls);
  const workers = [];
  for (let w = 0; w < 4; w++) {
    workers.push(startWorker({ modulePath, ...shared, rounds: 2, offset: w * 3, keep: 2 * builtIn.length }));
  }
  await Promise.all(workers.map((w) => w.ready));
  for (const w of workers) w.worker.postMessage('go');
  // The main thread parses while the workers do.
  const mainRounds = [parseRound(native.parseSync, calls, 1), parseRound(native.parseSync, calls, 5)];
  const workerResults = await Promise.all(workers.map((w) => w.done));
  await Promise.all(workers.map((w) => w.worker.terminate()));
  const check = (hashes, who) => {
    for (let i = 0; i < calls.length; i++) {
      assert.strictEqual(hashes[i], reference[i], `${who}: ${calls[i].name} (options ${calls[i].word}) differs`);
    }
  };
  mainRounds.forEach((h, r) => check(h, `main thread, round ${r}`));
  workerResults.forEach(({ rounds, kept }, w) => {
    rounds.forEach((h, r) => check(h, `worker ${w}, round ${r}`));
    kept.forEach((bytes, i) => {
      const expected = referenceBuffers[i % referenceBuffers.length];
      assert.ok(Buffer.from(bytes).equals(expected), `worker ${w}: posted buffer of ${calls[i % referenceBuffers.length].name}`);
    });
  });
});

test('a worker that loads the module, parses and is terminated, again and again', async () => {
  const calls = loadSources().filter((c) => c.bytes.length < 2_000_000);
  const reference = parseRound(native.parseSync, calls, 0);
  const shared = forWorker(calls);
  for (let i = 0; i < 8; i++) {
    // Idle at termination: the round is done.
    const idle = startWorker({ modulePath, ...shared, rounds: 1, offset: i });
    await idle.ready;
    idle.worker.postMessage('go');
    const { rounds: [hashes] } = await idle.done;
    assert.deepStrictEqual(hashes, reference, `round ${i}`);
    await idle.worker.terminate();
    // Busy at termination: terminated while its rounds run.
    const busy = startWorker({ modulePath, ...shared, rounds: 50, offset: i });
    busy.done.catch(() => {});
    await busy.ready;
    busy.worker.postMessage('go');
    await new Promise((resolve) => setTimeout(resolve, 20 + 10 * i));
    await busy.worker.terminate();
    // The main thread's module is untouched.
    assert.deepStrictEqual(parseRound(native.parseSync, calls.slice(0, 4), 0), reference.slice(0, 4));
  }
});
