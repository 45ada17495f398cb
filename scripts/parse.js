#!/usr/bin/env node
'use strict';
// Main command: parse one file and print its diagnostics and a summary.
//
//   npm run parse -- path/to/file.ts
//
// Builds the release module first when it is missing, guesses language and
// source type from the file name, and prints `file:line:column: message`
// for every diagnostic (help and labels indented below), then one summary
// line. Exits 1 when there were diagnostics.
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..');
const modulePath = path.join(root, 'build', 'release', 'ecma_parse.node');

function usage() {
  process.stderr.write('usage: npm run parse -- <file> [--semantic] [--no-comments]\n');
  process.exit(2);
}

const args = process.argv.slice(2);
const files = args.filter((a) => !a.startsWith('--'));
if (files.length !== 1) usage();
const semantic = args.includes('--semantic');
const noComments = args.includes('--no-comments');

if (!fs.existsSync(modulePath)) {
  process.stderr.write('native module missing: building it (scripts/build.sh release)\n');
  const r = spawnSync('bash', [path.join(root, 'scripts', 'build.sh'), 'release'], { stdio: 'inherit' });
  if (r.status !== 0) process.exit(r.status ?? 1);
}

const native = require(path.join(root, 'js', 'index.js'));
const { decode, encodeOptions, lineColumn } = require(path.join(root, 'js', 'decode.js'));

const file = files[0];
const source = fs.readFileSync(file);
const text = source.toString('utf8');
const lang = native.langFromPath(file);
const sourceType = native.sourceTypeFromPath(file);
const options = encodeOptions({ sourceType, lang, semantic, commentMode: noComments ? 'none' : 'all' });

const t0 = process.hrtime.bigint();
const buf = native.parseSync(source, text.length, options);
const elapsedMs = Number(process.hrtime.bigint() - t0) / 1e6;
const result = decode(buf);

const where = (offset) => {
  const { line, column } = lineColumn(text, offset);
  return `${file}:${line}:${column}`;
};
for (const d of result.diagnostics) {
  process.stdout.write(`${where(d.start)}: ${d.message}\n`);
  if (d.help !== null) process.stdout.write(`  help: ${d.help}\n`);
  for (const l of d.labels) process.stdout.write(`  ${where(l.start)}: ${l.text}\n`);
}
const h = result.header;
process.stdout.write(
  `${file}: ${h.nodeCount} nodes, ${h.commentCount} comments, ${h.diagnosticCount} diagnostics, ` +
    `${h.sourceType} ${h.lang}, parsed in ${elapsedMs.toFixed(2)} ms\n`,
);
process.exit(h.diagnosticCount ? 1 : 0);
