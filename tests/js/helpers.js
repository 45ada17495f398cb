'use strict';
// Shared helpers of the JavaScript tests: the real module, the decoder, and
// a parse call that takes a string.
const path = require('node:path');

const root = path.join(__dirname, '..', '..');
// ECMA_PARSE_MODULE points the tests at another build of the module (a
// developer's own build directory); by default they use the package entry.
const native = process.env.ECMA_PARSE_MODULE
  ? require(path.resolve(process.env.ECMA_PARSE_MODULE))
  : require(path.join(root, 'js', 'index.js'));
const decoder = require(path.join(root, 'js', 'decode.js'));

function parse(text, opts = {}) {
  const source = Buffer.from(text, 'utf8');
  const word = typeof opts === 'number' ? opts : decoder.encodeOptions(opts);
  const buf = native.parseSync(source, text.length, word);
  return { buf, source, result: decoder.decode(buf) };
}

function kindsOf(result) {
  return Array.from(result.kinds, (k) => decoder.nodeKindName(k));
}

// Node ids of one kind, in id order.
function nodesOfKind(result, name) {
  const ids = [];
  for (let i = 0; i < result.kinds.length; i++) if (decoder.nodeKindName(result.kinds[i]) === name) ids.push(i);
  return ids;
}

function span(result, id) {
  return { start: result.spans[2 * id], end: result.spans[2 * id + 1] };
}

function word(result, id, w) {
  return result.data[4 * id + w];
}

// The text a StringRef names: source bytes below the source length, pool
// bytes above it.
function stringRef(result, source, start, end) {
  const len = result.header.sourceLen;
  if (start === end) return '';
  if (start < len) return source.toString('utf8', start, end);
  return result.extra.toString('utf8', start - len, end - len);
}

// Expects fn to throw an Error with the given message, code and status.
function expectThrows(assert, fn, { message, code, status }) {
  assert.throws(fn, (err) => {
    assert.ok(err instanceof Error, 'an Error');
    if (message !== undefined) assert.strictEqual(err.message, message);
    if (code !== undefined) assert.strictEqual(err.code, code);
    if (status !== undefined) assert.strictEqual(err.status, status);
    return true;
  });
}

module.exports = { native, decoder, parse, kindsOf, nodesOfKind, span, word, stringRef, expectThrows };
