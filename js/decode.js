'use strict';
// Decoder of the result buffer that parseSync returns.
//
// The buffer is little-endian: a 40-byte header of ten u32 words, then node
// spans (UTF-16), node kinds, padding to 8, node payloads, extra_data words,
// string-pool bytes, padding to 4, comments and packed diagnostics. Column
// sections are exposed as typed-array views over the buffer (no copies);
// comments and diagnostics are decoded into plain objects.
const fs = require('node:fs');
const path = require('node:path');

const HEADER_BYTES = 40;
const SOURCE_TYPES = ['module', 'script', 'commonjs'];
const LANGS = ['js', 'ts', 'jsx', 'tsx', 'dts'];

function roundUp(n, m) {
  return Math.ceil(n / m) * m;
}

function u32View(buf, offset, count) {
  // Offsets of the word sections are multiples of 4 from the buffer start;
  // a Node Buffer may sit at any offset of its ArrayBuffer, so copy when the
  // absolute offset is not aligned.
  const abs = buf.byteOffset + offset;
  if (abs % 4 === 0) return new Uint32Array(buf.buffer, abs, count);
  return new Uint32Array(buf.buffer.slice(abs, abs + count * 4));
}

function decodeHeader(buf) {
  if (buf.length < HEADER_BYTES) throw new Error(`result buffer too short: ${buf.length} bytes`);
  const w = (i) => buf.readUInt32LE(i * 4);
  return {
    nodeCount: w(0),
    extraDataCount: w(1),
    extraLen: w(2),
    sourceLen: w(3),
    commentCount: w(4),
    reserved: w(5),
    diagnosticCount: w(6),
    root: w(7),
    sourceTypeLang: w(8),
    sourceType: SOURCE_TYPES[w(8) & 3],
    lang: LANGS[(w(8) >> 2) & 7],
    firstNonAscii: w(9),
  };
}

// Byte offsets where each section starts, from the header counts.
function sectionLayout(h) {
  const spans = HEADER_BYTES;
  const kinds = spans + 8 * h.nodeCount;
  const data = kinds + roundUp(h.nodeCount, 8);
  const extraData = data + 16 * h.nodeCount;
  const extra = extraData + 4 * h.extraDataCount;
  const comments = extra + roundUp(h.extraLen, 4);
  const diagnostics = comments + 16 * h.commentCount;
  return { spans, kinds, data, extraData, extra, comments, diagnostics };
}

function decodeDiagnostics(buf, offset, count) {
  const out = [];
  let p = offset;
  const u32 = () => {
    const v = buf.readUInt32LE(p);
    p += 4;
    return v;
  };
  const text = () => {
    const len = u32();
    const s = buf.toString('utf8', p, p + len);
    p += len;
    return s;
  };
  for (let i = 0; i < count; i++) {
    const kind = buf[p++];
    const start = u32();
    const end = u32();
    const message = text();
    const hasHelp = buf[p++];
    const help = hasHelp ? text() : null;
    const labelCount = u32();
    const labels = [];
    for (let j = 0; j < labelCount; j++) {
      const ls = u32();
      const le = u32();
      labels.push({ start: ls, end: le, text: text() });
    }
    out.push({ kind, start, end, message, help, labels });
  }
  return { diagnostics: out, end: p };
}

function decode(buf) {
  const header = decodeHeader(buf);
  const layout = sectionLayout(header);
  const n = header.nodeCount;
  const comments = [];
  for (let i = 0; i < header.commentCount; i++) {
    const o = layout.comments + 16 * i;
    comments.push({
      start: buf.readUInt32LE(o),
      end: buf.readUInt32LE(o + 4),
      startByte: buf.readUInt32LE(o + 8),
      endByte: buf.readUInt32LE(o + 12),
    });
  }
  const { diagnostics, end } = decodeDiagnostics(buf, layout.diagnostics, header.diagnosticCount);
  return {
    header,
    layout,
    byteLength: end,
    spans: u32View(buf, layout.spans, 2 * n),
    kinds: new Uint8Array(buf.buffer, buf.byteOffset + layout.kinds, n),
    data: u32View(buf, layout.data, 4 * n),
    extraData: u32View(buf, layout.extraData, header.extraDataCount),
    extra: buf.subarray(layout.extra, layout.extra + header.extraLen),
    comments,
    diagnostics,
  };
}

let kindNames = null;

// Node kind names, read once from the kind list of the store.
function nodeKindName(kind) {
  if (!kindNames) {
    kindNames = [];
    const def = fs.readFileSync(path.join(__dirname, '..', 'ecma_ast', 'node_kinds.def'), 'utf8');
    for (const m of def.matchAll(/^ECMA_NODE\((\w+),\s*(\d+)/gm)) kindNames[Number(m[2])] = m[1];
  }
  return kindNames[kind] ?? `Kind${kind}`;
}

// Options word from named options (each field value + 1, bit 0 set). An
// unknown name throws instead of silently leaving its field unset.
const OPTION_FIELDS = {
  sourceType: { shift: 1, values: { module: 1, script: 2, commonjs: 3, unambiguous: 4 } },
  lang: { shift: 4, values: { js: 1, ts: 2, jsx: 3, tsx: 4, dts: 5 } },
  commentMode: { shift: 9, values: { all: 1, none: 2 } },
};

function encodeOptions({ sourceType, lang, preserveParens, commentMode, semantic } = {}) {
  let w = 1;
  for (const [name, value] of Object.entries({ sourceType, lang, commentMode })) {
    if (value === undefined) continue;
    const field = OPTION_FIELDS[name];
    if (!Object.hasOwn(field.values, value)) throw new TypeError(`unknown ${name}: ${String(value)}`);
    w |= field.values[value] << field.shift;
  }
  if (preserveParens !== undefined) w |= (preserveParens ? 2 : 1) << 7;
  if (semantic !== undefined) w |= (semantic ? 2 : 1) << 11;
  return w >>> 0;
}

function isLineBreak(text, i) {
  const c = text.charCodeAt(i);
  return c === 10 || c === 0x2028 || c === 0x2029 || (c === 13 && text.charCodeAt(i + 1) !== 10);
}

// Line and column lookup over one text: the line starts are found once, each
// lookup is a binary search (a file with many diagnostics stays linear).
// Lines and columns are 1-based, columns in UTF-16 units.
function lineIndex(text) {
  const starts = [0];
  for (let i = 0; i < text.length; i++) if (isLineBreak(text, i)) starts.push(i + 1);
  return (offset) => {
    let lo = 0;
    let hi = starts.length;
    while (hi - lo > 1) {
      const mid = (lo + hi) >>> 1;
      if (starts[mid] <= offset) lo = mid;
      else hi = mid;
    }
    return { line: lo + 1, column: offset - starts[lo] + 1 };
  };
}

// One lookup; callers with many offsets build the index once instead.
function lineColumn(text, offset) {
  return lineIndex(text)(offset);
}

module.exports = {
  decode,
  decodeHeader,
  sectionLayout,
  nodeKindName,
  encodeOptions,
  lineIndex,
  lineColumn,
  HEADER_BYTES,
};
