#!/usr/bin/env node
'use strict';
// Main command: parse one file and print its diagnostics and a summary.
//
//   npm run parse -- path/to/file.ts [--semantic] [--no-comments]
//
// Builds the release module first when it is missing, guesses language and
// source type from the file name, and prints `file:line:column: message`
// for every diagnostic (help and labels indented below), then one summary
// line. Exits 1 when there were diagnostics, 2 on a usage error.
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

const root = path.join(__dirname, '..');
const modulePath = path.join(root, 'build', 'release', 'ecma_parse.node');

// --semantic adds the diagnostics of semantic analysis (scopes, bindings,
// redeclarations, the early errors of statements, module items, expressions,
// classes and JSX, TypeScript namespaces, exports and aliases, and
// regular-expression literals) after the syntax diagnostics.
const FLAGS = new Set(['--semantic', '--no-comments']);

function usage(problem) {
  if (problem) process.stderr.write(`parse: ${problem}\n`);
  process.stderr.write('usage: npm run parse -- <file> [--semantic] [--no-comments]\n');
  process.exit(2);
}

const args = process.argv.slice(2);
for (const a of args) if (a.startsWith('--') && !FLAGS.has(a)) usage(`unknown option ${a}`);
const files = args.filter((a) => !a.startsWith('--'));
if (files.length !== 1) usage(files.length ? 'give exactly one file' : 'no file given');
const semantic = args.includes('--semantic');
const noComments = args.includes('--no-comments');

const file = files[0];
let source;
try {
  source = fs.readFileSync(file);
} catch (err) {
  process.stderr.write(`parse: cannot read ${file}: ${err.message}\n`);
  process.exit(2);
}

if (!fs.existsSync(modulePath)) {
  process.stderr.write('native module missing: building it (scripts/build.sh release)\n');
  // Build output goes to stderr: stdout carries only diagnostics and summary.
  const r = spawnSync('bash', [path.join(root, 'scripts', 'build.sh'), 'release'], { stdio: ['inherit', 2, 2] });
  if (r.status !== 0) process.exit(r.status ?? 1);
}

const native = require(path.join(root, 'js', 'index.js'));
const { decode, encodeOptions, lineIndex } = require(path.join(root, 'js', 'decode.js'));

const text = source.toString('utf8');
const lang = native.langFromPath(file);
const sourceType = native.sourceTypeFromPath(file);
const options = encodeOptions({ sourceType, lang, semantic, commentMode: noComments ? 'none' : 'all' });

const t0 = process.hrtime.bigint();
const buf = native.parseSync(source, text.length, options);
const elapsedMs = Number(process.hrtime.bigint() - t0) / 1e6;
const result = decode(buf);

const position = lineIndex(text);
const where = (offset) => {
  const { line, column } = position(offset);
  return `${file}:${line}:${column}`;
};
const out = [];
for (const d of result.diagnostics) {
  out.push(`${where(d.start)}: ${d.message}`);
  if (d.help !== null) out.push(`  help: ${d.help}`);
  for (const l of d.labels) out.push(`  ${where(l.start)}: ${l.text}`);
}
const h = result.header;
out.push(
  `${file}: ${h.nodeCount} nodes, ${h.commentCount} comments, ${h.diagnosticCount} diagnostics, ` +
    `${h.sourceType} ${h.lang}, parsed in ${elapsedMs.toFixed(2)} ms`,
);
process.stdout.write(out.join('\n') + '\n');
process.exitCode = h.diagnosticCount ? 1 : 0;
