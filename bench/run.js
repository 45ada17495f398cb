#!/usr/bin/env node
'use strict';
// `npm run bench`: throughput of parseSync over a corpus of large real-world
// files, in MB/s per file group (JavaScript, TypeScript); `npm run bench --
// --semantic` adds the figures with semantic analysis switched on.
// `npm run bench -- --compare REV`: REV against the current tree, parse-to-Ast
// and parseSync, interleaved (bench/compare.js).
//
// The corpus is installed under build/corpus by scripts/fetch-corpus.sh; each
// file is parsed a few times after a warm-up and the best run counts, so the
// figure measures the parser and not the first-call costs.
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..');
const corpus = path.join(root, 'build', 'corpus');
const modulePath = path.join(root, 'build', 'release', 'ecma_parse.node');

// Runs a helper script with its output on stderr (stdout carries the figures).
function runScript(name, args) {
  const r = spawnSync('bash', [path.join(root, 'scripts', name), ...args], { stdio: ['inherit', 2, 2] });
  if (r.status !== 0) process.exit(r.status ?? 1);
}

// Like the main command, a fresh checkout builds the module first; the corpus
// script is quick when every file is already present.
if (!fs.existsSync(modulePath)) {
  process.stderr.write('native module missing: building it (scripts/build.sh release)\n');
  runScript('build.sh', ['release']);
}
runScript('fetch-corpus.sh', []);
if (!fs.existsSync(corpus)) {
  process.stderr.write('no corpus: build/corpus could not be installed (scripts/fetch-corpus.sh)\n');
  process.exit(1);
}

const native = require(path.join(root, 'js', 'index.js'));
const { encodeOptions, decodeHeader } = require(path.join(root, 'js', 'decode.js'));

function walk(dir, out) {
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(p, out);
    else if (/\.(m|c)?(j|t)sx?$/.test(entry.name)) out.push(p);
  }
  return out;
}

const runs = Number(process.env.BENCH_RUNS || 5);
// --semantic: each file is also measured with semantic analysis switched on.
const withSemantic = process.argv.slice(2).includes('--semantic');
const groups = { JavaScript: [], TypeScript: [] };
for (const file of walk(corpus, []).sort()) {
  const lang = native.langFromPath(file);
  const group = lang === 'ts' || lang === 'tsx' || lang === 'dts' ? 'TypeScript' : 'JavaScript';
  groups[group].push(file);
}

if (groups.JavaScript.length + groups.TypeScript.length === 0) {
  process.stderr.write(`no corpus files under ${corpus} (scripts/fetch-corpus.sh needs the npm registry)\n`);
  process.exit(1);
}

if (process.argv.includes('--compare')) {
  require('./compare.js').main({ root, corpus, groups, args: process.argv.slice(2) });
  return;
}

// Files below this size (hundreds of small TypeScript sources) count in the
// group total without a line of their own.
const ownLine = 64 * 1024;
const rates = {};
for (const [group, files] of Object.entries(groups)) {
  if (files.length === 0) continue;
  let bytes = 0;
  let seconds = 0;
  let stopped = 0;
  let small = 0;
  let semanticSeconds = 0;
  process.stdout.write(`${group}\n`);
  for (const file of files) {
    const source = fs.readFileSync(file);
    const utf16 = source.toString('utf8').length;
    const kind = { sourceType: native.sourceTypeFromPath(file), lang: native.langFromPath(file) };
    const options = encodeOptions(kind);
    const semanticOptions = withSemantic ? encodeOptions({ ...kind, semantic: true }) : null;
    // One timed call; the best of each mode counts.
    const timed = (opts) => {
      const t0 = process.hrtime.bigint();
      const buf = native.parseSync(source, utf16, opts);
      return { t: Number(process.hrtime.bigint() - t0) / 1e9, header: decodeHeader(buf) };
    };
    native.parseSync(source, utf16, options);
    if (semanticOptions) native.parseSync(source, utf16, semanticOptions);
    // With --semantic the two modes alternate call by call: the host's heap
    // grows over a process's first large calls (fresh pages fault in), and
    // the machine's speed moves within seconds, so a block of parse-only
    // calls followed by a block of semantic ones compared the two under
    // different conditions (typescript.js once came out faster with the
    // analysis than without). Files with a line of their own take at least
    // a quarter of a second per mode, as parser_bench takes half a second.
    let best = Infinity;
    let semanticBest = Infinity;
    let header;
    let semanticHeader;
    let spent = 0;
    const floor = source.length >= ownLine ? 0.25 : 0;
    for (let i = 0; i < 200 && (i < runs || spent < floor); i++) {
      const plain = timed(options);
      header = plain.header;
      best = Math.min(best, plain.t);
      spent += plain.t;
      if (semanticOptions) {
        const analysed = timed(semanticOptions);
        semanticHeader = analysed.header;
        semanticBest = Math.min(semanticBest, analysed.t);
      }
    }
    bytes += source.length;
    seconds += best;
    if (header.diagnosticCount) stopped++;
    const mbs = source.length / 1e6 / best;
    if (withSemantic) semanticSeconds += semanticBest;
    if (source.length < ownLine) {
      small++;
      continue;
    }
    process.stdout.write(
      `  ${path.relative(corpus, file).padEnd(60)} ${(source.length / 1024).toFixed(0).padStart(7)} KiB ` +
        `${mbs.toFixed(1).padStart(8)} MB/s  ${header.nodeCount} nodes, ${header.diagnosticCount} diagnostics\n`,
    );
    if (withSemantic)
      process.stdout.write(
        `  ${''.padEnd(60)} ${''.padStart(11)} ${(source.length / 1e6 / semanticBest).toFixed(1).padStart(8)} MB/s  ` +
          `parse+semantic, ${semanticHeader.diagnosticCount} diagnostics\n`,
      );
  }
  if (small) process.stdout.write(`  (${small} files under ${ownLine / 1024} KiB: in the total only)\n`);
  rates[group] = bytes / 1e6 / seconds;
  process.stdout.write(`  ${group} total: ${(bytes / 1e6).toFixed(2)} MB at ${rates[group].toFixed(1)} MB/s\n`);
  if (withSemantic)
    process.stdout.write(
      `  ${group} total with semantic analysis: ${(bytes / 1e6 / semanticSeconds).toFixed(1)} MB/s ` +
        `(${((100 * seconds) / semanticSeconds).toFixed(0)}% of parse-only)\n`,
    );
  // A parse stops at its first fatal error, so such a figure is not throughput.
  if (stopped) process.stdout.write(`  (${stopped} of ${files.length} files had diagnostics: their figures are not comparable)\n`);
}
if (rates.JavaScript && rates.TypeScript)
  process.stdout.write(`TypeScript at ${((100 * rates.TypeScript) / rates.JavaScript).toFixed(0)}% of the JavaScript MB/s\n`);
