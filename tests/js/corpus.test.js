'use strict';
// Real-world files (build/corpus, installed by scripts/fetch-corpus.sh) are
// valid code: every JavaScript file must parse with no diagnostic at all, as
// an unambiguous source and as the source type its path names. A regression
// anywhere in the lexer or parser shows up here first. Skipped without a corpus.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { native, decoder } = require('./helpers.js');

const dir = process.env.ECMA_CORPUS_DIR || path.join(__dirname, '..', '..', 'build', 'corpus');
const files = fs.existsSync(dir)
  ? fs.readdirSync(dir).filter((f) => /\.(js|mjs|cjs)$/.test(f)).sort()
  : [];

function diagnosticsOf(source, word) {
  return decoder.decode(native.parseSync(source, source.toString('utf8').length, word)).diagnostics;
}

test('corpus files parse without diagnostics', { skip: files.length === 0 && 'no corpus' }, () => {
  for (const name of files) {
    const source = fs.readFileSync(path.join(dir, name));
    const sourceType = native.sourceTypeFromPath(name);
    for (const st of new Set([sourceType, 'unambiguous'])) {
      const word = decoder.encodeOptions({ sourceType: st, lang: native.langFromPath(name) });
      const diagnostics = diagnosticsOf(source, word);
      const first = diagnostics[0];
      assert.strictEqual(
        diagnostics.length,
        0,
        `${name} (${st}): ${diagnostics.length} diagnostics, first: ${first && first.message} at ${first && first.start}`,
      );
    }
  }
});
