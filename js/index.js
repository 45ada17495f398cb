'use strict';
// Package entry: the native module built into build/release, re-exported.
// A missing build is reported with the command that makes it rather than a
// bare "Cannot find module".
const fs = require('node:fs');
const path = require('node:path');

const modulePath = path.join(__dirname, '..', 'build', 'release', 'ecma_parse.node');

if (!fs.existsSync(modulePath)) {
  const err = new Error(
    `ecma-parse: the native module is not built (${modulePath} is missing); run \`npm run build\` first`,
  );
  err.code = 'ECMA_PARSE_NOT_BUILT';
  throw err;
}

module.exports = require(modulePath);
