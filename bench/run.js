#!/usr/bin/env node
'use strict';
// `npm run bench`: throughput of parseSync over a corpus of large real-world
// files, in MB/s per file group (JavaScript, TypeScript).
//
// The corpus is installed under build/corpus by scripts/fetch-corpus.sh; each
// file is parsed a few times after a warm-up and the best run counts, so the
// figure measures the parser and not the first-call costs.
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..');
const corpus = path.join(root, 'build', 'corpus');
const native = require(path.join(root, 'js', 'index.js'));
const { encodeOptions, decodeHeader } = require(path.join(root, 'js', 'decode.js'));

if (!fs.existsSync(corpus)) {
  const script = path.join(root, 'scripts', 'fetch-corpus.sh');
  if (!fs.existsSync(script)) {
    process.stderr.write('no corpus: build/corpus is missing and scripts/fetch-corpus.sh does not exist\n');
    process.exit(1);
  }
  const r = spawnSync('bash', [script], { stdio: 'inherit' });
  if (r.status !== 0) process.exit(r.status ?? 1);
}

function walk(dir, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(p, out);
    else if (/\.(m|c)?(j|t)sx?$/.test(entry.name)) out.push(p);
  }
  return out;
}

const runs = Number(process.env.BENCH_RUNS || 5);
const groups = { JavaScript: [], TypeScript: [] };
for (const file of walk(corpus, []).sort()) {
  const lang = native.langFromPath(file);
  const group = lang === 'ts' || lang === 'tsx' || lang === 'dts' ? 'TypeScript' : 'JavaScript';
  groups[group].push(file);
}

for (const [group, files] of Object.entries(groups)) {
  if (files.length === 0) continue;
  let bytes = 0;
  let seconds = 0;
  process.stdout.write(`${group}\n`);
  for (const file of files) {
    const source = fs.readFileSync(file);
    const utf16 = source.toString('utf8').length;
    const options = encodeOptions({ sourceType: native.sourceTypeFromPath(file), lang: native.langFromPath(file) });
    native.parseSync(source, utf16, options);
    let best = Infinity;
    let header;
    for (let i = 0; i < runs; i++) {
      const t0 = process.hrtime.bigint();
      const buf = native.parseSync(source, utf16, options);
      const t = Number(process.hrtime.bigint() - t0) / 1e9;
      if (t < best) best = t;
      header = decodeHeader(buf);
    }
    bytes += source.length;
    seconds += best;
    const mbs = source.length / 1e6 / best;
    process.stdout.write(
      `  ${path.relative(corpus, file).padEnd(60)} ${(source.length / 1024).toFixed(0).padStart(7)} KiB ` +
        `${mbs.toFixed(1).padStart(8)} MB/s  ${header.nodeCount} nodes, ${header.diagnosticCount} diagnostics\n`,
    );
  }
  process.stdout.write(`  ${group} total: ${(bytes / 1e6).toFixed(2)} MB at ${(bytes / 1e6 / seconds).toFixed(1)} MB/s\n`);
}
