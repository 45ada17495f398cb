'use strict';
// `npm run bench -- --compare REV`: the current build against revision REV.
//
// REV is exported with `git archive` into build/compare/<commit>/src and built
// there by its own CMake files (release flavour, the module and parser_bench
// only); the build is reused on the next run. Both builds then time the same
// corpus files in fresh child processes:
//   - parse-to-Ast: the build's own parser_bench on the files (the parse
//     driver's road up to the finished tree, no result buffer);
//   - parseSync: a child node process that loads the build's module and calls
//     parseSync repeatedly (the whole call, result buffer included).
// The machine is shared, and its load moves within seconds, so the two
// builds take turns often: the files go in chunks (one large file, or up to
// 48 small ones), and for every chunk of every round both builds run it back
// to back, in an order that alternates from chunk to chunk and round to
// round. Chunks of small files, cheap to repeat, run three times per round.
// Where taskset exists each turn is pinned: parse-to-Ast to one CPU (the
// parse is single-threaded), parseSync to four (the writer of a large result
// uses helper threads), the same for both builds of the turn, so that they
// share a core and its caches and nothing migrates mid-run; the CPUs rotate
// from turn to turn over the idler half that each round starts by measuring.
// The best time of each file over all rounds counts; a group's MB/s is its
// bytes over the sum of its files' best times. The spread is that of the
// rounds: each round's group figures from that round's best times alone,
// and their current/base ratios (lowest, median, highest). For the largest
// file of the corpus (typescript.js) the peak resident memory per MB of
// source is measured in processes that parse only that file: parser_bench
// (parse only) and node (end to end).
//
// Then the same comparison in one process, where both builds see the same
// machine: parse-to-Ast through bench/paired (each tree's parse road built
// into a shared object beside its build, both loaded by one harness), and
// parseSync through a node process that loads both modules; calls of the two
// builds alternate, file by file and round by round (BENCH_PAIRED_ROUNDS,
// default 21), and the figures are the rounds' base/current time ratios.
//
// `--group NAME` times one group only.
// Environment: BENCH_ROUNDS (default 5), BENCH_RUNS (minimum timed calls per
// file and turn, default 5; at least 0.5 s per file as in parser_bench, at
// most 200 calls), BENCH_JOBS (build parallelism, default 6), BENCH_PIN=0
// (no taskset).
const fs = require('node:fs');
const path = require('node:path');
const { spawnSync } = require('node:child_process');

function run(cmd, args, options = {}) {
  const r = spawnSync(cmd, args, { encoding: 'utf8', maxBuffer: 64 << 20, ...options });
  if (r.status !== 0) {
    process.stderr.write(`${cmd} ${args.join(' ')} failed (${r.status ?? r.signal})\n${r.stderr || ''}${r.stdout || ''}`);
    process.exit(1);
  }
  return r.stdout;
}

// Builds the module and parser_bench of a CMake tree (and `targets`),
// configuring it first when needed (`extra` configure options). Build logs
// go to stderr so that stdout carries only figures.
function buildTree(src, out, jobs, extra = [], targets = []) {
  if (!fs.existsSync(path.join(out, 'CMakeCache.txt')))
    run('cmake', ['-S', src, '-B', out, '-DCMAKE_BUILD_TYPE=Release', ...extra], { stdio: ['ignore', 2, 2] });
  run('cmake', ['--build', out, '--target', 'ecma_parse_module', 'parser_bench', ...targets, '-j', String(jobs)], {
    stdio: ['ignore', 2, 2],
  });
  return { module: path.join(out, 'ecma_parse.node'), bench: path.join(out, 'bench', 'parser_bench') };
}

function buildRevision(root, rev, jobs) {
  const commit = run('git', ['-C', root, 'rev-parse', '--verify', `${rev}^{commit}`]).trim();
  const dir = path.join(root, 'build', 'compare', commit.slice(0, 12));
  const src = path.join(dir, 'src');
  if (!fs.existsSync(path.join(src, 'CMakeLists.txt'))) {
    fs.rmSync(src, { recursive: true, force: true });
    fs.mkdirSync(src, { recursive: true });
    run('sh', ['-c', 'git -C "$1" archive "$2" | tar -x -C "$3"', 'sh', root, commit, src]);
  }
  const out = path.join(dir, 'build');
  const built = { module: path.join(out, 'ecma_parse.node'), bench: path.join(out, 'bench', 'parser_bench') };
  // A revision's sources never change: once both outputs exist the build is
  // taken as it is (a copied build folder need not be reconfigured).
  if (fs.existsSync(built.module) && fs.existsSync(built.bench)) return { label: rev, commit, src, out, ...built };
  process.stderr.write(`building ${rev} (${commit.slice(0, 12)}) in ${path.relative(root, dir)}\n`);
  return { label: rev, commit, src, out, ...buildTree(src, out, jobs, ['-DECMA_TESTS=OFF']) };
}

// parser_bench prints one line per file, in the order given: "  name  <KiB>
// KiB  <MB/s> MB/s ...", then the group total. The lines are taken in order:
// several files share a base name (index.ts, types.ts).
function timeParse(build, files, runs, cpus) {
  const out = run(...pinned(cpus, build.bench, ['--runs', String(runs), ...files]));
  const figures = [];
  for (const line of out.split('\n')) {
    const m = /^\s+(\S+)\s+\d+ KiB\s+([\d.]+) MB\/s/.exec(line);
    if (m && m[1] !== 'group') figures.push({ name: m[1], mbs: Number(m[2]) });
  }
  return files.map((f, i) => {
    const mbs = figures[i] && figures[i].name === path.basename(f) ? figures[i].mbs : 0;
    if (!mbs) {
      process.stderr.write(`parser_bench of ${build.label} printed no figure for ${f}\n${out}`);
      process.exit(1);
    }
    return fs.statSync(f).size / 1e6 / mbs;
  });
}

// taskset, where it exists, runs a child on the given CPUs.
const taskset = ['/usr/bin/taskset', '/bin/taskset'].find((p) => fs.existsSync(p));
const pin = taskset && process.env.BENCH_PIN !== '0';
function pinned(cpus, cmd, args) {
  return pin && cpus ? [taskset, ['-c', cpus.join(','), cmd, ...args]] : [cmd, args];
}

// Idle time of every CPU over a quarter of a second (/proc/stat), idlest
// first; null where there is no /proc/stat or no taskset.
function idlestCpus() {
  if (!pin) return null;
  const read = () => {
    const idle = new Map();
    for (const line of fs.readFileSync('/proc/stat', 'utf8').split('\n')) {
      const m = /^cpu(\d+) (.*)/.exec(line);
      if (m) idle.set(Number(m[1]), Number(m[2].split(' ')[3]));
    }
    return idle;
  };
  try {
    const a = read();
    Atomics.wait(new Int32Array(new SharedArrayBuffer(4)), 0, 0, 250);
    const b = read();
    return [...b.keys()].sort((x, y) => b.get(y) - a.get(y) - (b.get(x) - a.get(x)));
  } catch {
    return null;
  }
}

function timeSync(build, files, runs, exact = false, cpus = null) {
  const out = run(
    ...pinned(cpus, process.execPath, [__filename, '--time-sync', build.module, String(runs), String(exact), ...files]),
  );
  return JSON.parse(out);
}

// Child: times parseSync of one module on the files; prints JSON. With
// `exact`, each file gets exactly `runs` timed calls (for memory figures).
// A child's parseSync arguments for each file, with the source type and
// language `native` answers for its path.
function syncInputs(native, files) {
  const { encodeOptions } = require(path.join(__dirname, '..', 'js', 'decode.js'));
  return files.map((file) => {
    const source = fs.readFileSync(file);
    return {
      file,
      source,
      utf16: source.toString('utf8').length,
      options: encodeOptions({ sourceType: native.sourceTypeFromPath(file), lang: native.langFromPath(file) }),
    };
  });
}

function timeSyncChild(modulePath, runs, exact, files) {
  const native = require(modulePath);
  const inputs = syncInputs(native, files);
  const rssBefore = process.memoryUsage().rss;
  const results = inputs.map(({ file, source, utf16, options }) => {
    native.parseSync(source, utf16, options); // warm-up
    let best = Infinity;
    let total = 0;
    let calls = 0;
    const faults0 = process.resourceUsage().minorPageFault;
    for (; calls < 200 && (calls < runs || (!exact && total < 0.5)); calls++) {
      const t0 = process.hrtime.bigint();
      native.parseSync(source, utf16, options);
      const t = Number(process.hrtime.bigint() - t0) / 1e9;
      total += t;
      if (t < best) best = t;
    }
    const faults = process.resourceUsage().minorPageFault - faults0;
    return { file, seconds: best, faultsPerCall: faults / calls };
  });
  const usage = process.resourceUsage();
  process.stdout.write(JSON.stringify({ results, rssBefore, maxRss: usage.maxRSS * 1024 }));
}

// The parse road of a build as a shared object (bench/paired/parse_shim.cpp
// of the current tree, compiled against the build's own tree and linked with
// its static libraries, flags as the release build's); null when it cannot
// be built (a tree from before the road's shape).
function buildPairedShim(root, src, out) {
  const shim = path.join(out, 'paired_parse_shim.so');
  const libs = ['ecma_parser/libecma_parser.a', 'ecma_parser/libecma_lexer.a', 'ecma_ast/libecma_ast.a', 'allocator/liballocator.a'];
  const r = spawnSync(
    'g++',
    ['-std=c++20', '-O2', '-flto=auto', '-fPIC', '-fvisibility=hidden', '-fvisibility-inlines-hidden', '-shared',
      `-I${src}`, path.join(root, 'bench', 'paired', 'parse_shim.cpp'), path.join(src, 'js', 'path_helpers.cpp'),
      '-o', shim, ...libs.map((l) => path.join(out, l)), '-lmimalloc', '-Wl,--exclude-libs,ALL'],
    { encoding: 'utf8' },
  );
  if (r.status !== 0) {
    process.stderr.write(`no paired parse for ${src}: ${(r.stderr || '').split('\n')[0]}\n`);
    return null;
  }
  return shim;
}

// Child: loads both modules and times parseSync on the files, calls of the
// two alternating (best of three per file, build and round); prints the
// rounds' base/current ratios and each build's best seconds for the files.
function pairedSyncChild(baseModule, currentModule, rounds, files) {
  const mods = [require(baseModule), require(currentModule)];
  const inputs = syncInputs(mods[1], files);
  for (const x of inputs) for (const m of mods) m.parseSync(x.source, x.utf16, x.options);
  const ratios = [];
  const best = [Infinity, Infinity];
  for (let r = 0; r < rounds; r++) {
    const t = [0, 0];
    for (const x of inputs) {
      for (const b of r % 2 === 0 ? [0, 1] : [1, 0]) {
        let one = Infinity;
        for (let k = 0; k < 3; k++) {
          const t0 = process.hrtime.bigint();
          mods[b].parseSync(x.source, x.utf16, x.options);
          one = Math.min(one, Number(process.hrtime.bigint() - t0) / 1e9);
        }
        t[b] += one;
      }
    }
    ratios.push(t[0] / t[1]);
    best[0] = Math.min(best[0], t[0]);
    best[1] = Math.min(best[1], t[1]);
  }
  process.stdout.write(JSON.stringify({ ratios, best }));
}

// Peak RSS of parser_bench on one file, through /usr/bin/time (bytes, or null).
function parsePeakRss(build, file) {
  const r = spawnSync('/usr/bin/time', ['-f', '%M', build.bench, '--runs', '5', file], { encoding: 'utf8' });
  if (r.status !== 0) return null;
  const lines = r.stderr.trim().split('\n');
  return Number(lines[lines.length - 1]) * 1024;
}

const mb = (bytes) => bytes / 1e6;
const mib = (bytes) => (bytes / 1048576).toFixed(1);
const fmt = (v, w = 8) => v.toFixed(1).padStart(w);
const ratio = (a, b) => `${(a / b).toFixed(2)}x`.padStart(7);

// Files below this size count in their group without a line of their own.
const ownLine = 64 * 1024;

// Consecutive files in chunks of one turn each: a file of ownLine bytes or
// more alone, small files up to 48 or 512 KB together. Chunks of small files
// run three times per round: each turn of them is short, and their best
// times need more turns to settle than the large files' do.
function chunkFiles(bytes) {
  const chunks = [];
  let open = null;
  bytes.forEach((n, i) => {
    if (n >= ownLine) {
      chunks.push({ indexes: [i], repeat: 1 });
      open = null;
      return;
    }
    if (!open || open.indexes.length >= 48 || open.bytes + n > 512e3) {
      open = { indexes: [], bytes: 0, repeat: 3 };
      chunks.push(open);
    }
    open.indexes.push(i);
    open.bytes += n;
  });
  return chunks;
}

function main({ root, corpus, groups: allGroups, args }) {
  const rev = args[args.indexOf('--compare') + 1];
  const groupAt = args.indexOf('--group');
  const only = groupAt >= 0 ? args[groupAt + 1] : null;
  if (!rev || rev.startsWith('--') || (groupAt >= 0 && !(only in allGroups))) {
    process.stderr.write(`usage: npm run bench -- --compare REV [--group ${Object.keys(allGroups).join('|')}]\n`);
    process.exit(2);
  }
  // Hundreds of small TypeScript files take long at 0.5 s each: one group
  // can be timed alone.
  const groups = only ? { [only]: allGroups[only] } : allGroups;
  const jobs = Number(process.env.BENCH_JOBS || 6);
  const rounds = Number(process.env.BENCH_ROUNDS || 5);
  const runs = Number(process.env.BENCH_RUNS || 5);
  const base = buildRevision(root, rev, jobs);
  process.stderr.write('building the current tree in build/release\n');
  // The current tree's build also makes the paired harness (below).
  const current = { label: 'current', ...buildTree(root, path.join(root, 'build', 'release'), jobs, [], ['paired_parse']) };
  const builds = [base, current];

  const files = Object.values(groups).flat();
  const bytes = files.map((f) => fs.statSync(f).size);
  const chunks = chunkFiles(bytes);
  // perRound[r][b].parse[i], .sync[i]: best seconds of round r; faults[b][i]:
  // minor faults per call (lowest of the rounds)
  const perRound = [];
  const faults = builds.map(() => files.map(() => Infinity));
  const load0 = fs.existsSync('/proc/loadavg') ? fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0] : '?';
  let turn = 0;
  for (let r = 0; r < rounds; r++) {
    // The idler half of the CPUs, one per turn in rotation: a CPU can be
    // slow for minutes (d3.js parsed at 226 MB/s on one and 275-286 on the
    // others in one sweep), so no file should have all its turns on one. The
    // half is shuffled: a round has as many turns as the JavaScript group has
    // files, and in the idle order each file took the same CPU every round.
    const idle = idlestCpus();
    const pool = idle && idle.slice(0, Math.max(1, Math.ceil(idle.length / 2)));
    for (let i = pool ? pool.length - 1 : 0; i > 0; i--) {
      const j = Math.floor(Math.random() * (i + 1));
      [pool[i], pool[j]] = [pool[j], pool[i]];
    }
    process.stderr.write(`round ${r + 1}/${rounds}${pool ? ` on CPUs ${pool}` : ''}\n`);
    const best = builds.map(() => ({ parse: files.map(() => Infinity), sync: files.map(() => Infinity) }));
    for (const chunk of chunks) {
      for (let k = 0; k < chunk.repeat; k++, turn++) {
        const picked = chunk.indexes.map((i) => files[i]);
        const cpus = pool && [0, 1, 2, 3].map((d) => pool[(turn + d) % pool.length]).filter((c, d, a) => a.indexOf(c) === d);
        for (const b of turn % 2 === 0 ? [0, 1] : [1, 0]) {
          timeParse(builds[b], picked, runs, cpus && cpus.slice(0, 1)).forEach((t, j) => {
            const i = chunk.indexes[j];
            best[b].parse[i] = Math.min(best[b].parse[i], t);
          });
          timeSync(builds[b], picked, runs, false, cpus && cpus.slice(0, 4)).results.forEach((x, j) => {
            const i = chunk.indexes[j];
            best[b].sync[i] = Math.min(best[b].sync[i], x.seconds);
            faults[b][i] = Math.min(faults[b][i], x.faultsPerCall);
          });
        }
      }
    }
    perRound.push(best);
  }
  const load1 = fs.existsSync('/proc/loadavg') ? fs.readFileSync('/proc/loadavg', 'utf8').split(' ')[0] : '?';
  const overall = builds.map((_, b) => ({
    parse: files.map((_, i) => Math.min(...perRound.map((p) => p[b].parse[i]))),
    sync: files.map((_, i) => Math.min(...perRound.map((p) => p[b].sync[i]))),
  }));

  const out = (s) => process.stdout.write(`${s}\n`);
  out(
    `baseline ${rev} (${base.commit.slice(0, 12)}) against the current tree: MB/s, best of ${rounds} interleaved rounds` +
      ` (load average ${load0} at the start, ${load1} at the end${pin ? ', pinned with taskset' : ''})`,
  );
  out(
    `${''.padEnd(28)} ${'parse-to-Ast'.padStart(25)} ${'parseSync'.padStart(25)} ` +
      `${'sync/parse'.padStart(15)} ${'faults/call'.padStart(15)}`,
  );
  out(
    `${'file'.padEnd(28)} ${'base'.padStart(8)} ${'current'.padStart(8)} ${'ratio'.padStart(7)}` +
      ` ${'base'.padStart(8)} ${'current'.padStart(8)} ${'ratio'.padStart(7)} ${'base'.padStart(7)} ${'current'.padStart(7)}` +
      ` ${'base'.padStart(7)} ${'current'.padStart(7)}`,
  );
  const rows = (indexes, best) => {
    const sum = (xs) => indexes.reduce((a, i) => a + xs[i], 0);
    const n = sum(bytes);
    return {
      parse: best.map((b) => mb(n) / sum(b.parse)),
      sync: best.map((b) => mb(n) / sum(b.sync)),
    };
  };
  const line = (name, v, flt) =>
    out(
      `${name.padEnd(28)} ${fmt(v.parse[0])} ${fmt(v.parse[1])} ${ratio(v.parse[1], v.parse[0])}` +
        ` ${fmt(v.sync[0])} ${fmt(v.sync[1])} ${ratio(v.sync[1], v.sync[0])}` +
        ` ${ratio(v.sync[0], v.parse[0])} ${ratio(v.sync[1], v.parse[1])}` +
        (flt ? ` ${flt.map((f) => f.toFixed(0).padStart(7)).join(' ')}` : ''),
    );
  // Lowest, median and highest of the rounds' own figures.
  const spread = (xs) => {
    const s = [...xs].sort((a, b) => a - b);
    return `${s[0].toFixed(2)} / ${s[s.length >> 1].toFixed(2)} / ${s[s.length - 1].toFixed(2)}`;
  };
  let start = 0;
  for (const [group, groupFiles] of Object.entries(groups)) {
    if (groupFiles.length === 0) continue;
    const indexes = groupFiles.map((_, k) => start + k);
    start += groupFiles.length;
    out(group);
    const small = indexes.filter((i) => bytes[i] < ownLine);
    for (const i of indexes)
      if (bytes[i] >= ownLine) line(`  ${path.relative(corpus, files[i])}`, rows([i], overall), faults.map((f) => f[i]));
    if (small.length) line(`  (${small.length} files under ${ownLine / 1024} KiB)`, rows(small, overall));
    line(`  ${group} total`, rows(indexes, overall));
    const each = perRound.map((best) => rows(indexes, best));
    out(
      `  spread of the ${rounds} rounds (lowest / median / highest): parse-to-Ast ratio ` +
        `${spread(each.map((v) => v.parse[1] / v.parse[0]))}, parseSync ratio ${spread(each.map((v) => v.sync[1] / v.sync[0]))}, ` +
        `sync/parse ${spread(each.map((v) => v.sync[0] / v.parse[0]))} (base) ${spread(each.map((v) => v.sync[1] / v.parse[1]))} (current)`,
    );
  }

  // The same builds in one process.
  const pairedRounds = Number(process.env.BENCH_PAIRED_ROUNDS || 21);
  const shims = [buildPairedShim(root, base.src, base.out), buildPairedShim(root, root, path.join(root, 'build', 'release'))];
  const harness = shims[0] && shims[1] ? path.join(root, 'build', 'release', 'bench', 'paired_parse') : null;
  const oneCpu = idlestCpus();
  const pairedText = (median, low, high, mbs) =>
    `median ${median.toFixed(2)}x (lowest ${low.toFixed(2)}, highest ${high.toFixed(2)}; ` +
    `best ${mbs[0].toFixed(1)} / ${mbs[1].toFixed(1)} MB/s)`;
  out(`both builds in one process, calls alternating, ${pairedRounds} rounds (current/base speed per round):`);
  for (const [group, groupFiles] of Object.entries(groups)) {
    if (groupFiles.length === 0) continue;
    const n = mb(groupFiles.reduce((a, f) => a + fs.statSync(f).size, 0));
    let parseText = 'n/a (the paired parse could not be built)';
    if (harness) {
      const args = [shims[0], shims[1], String(pairedRounds), ...groupFiles];
      const f = run(...pinned(oneCpu && oneCpu.slice(0, 1), harness, args)).trim().split(/\s+/).map(Number);
      parseText = pairedText(f[0], f[1], f[2], [f[3], f[4]]);
    }
    const sync = JSON.parse(
      run(...pinned(oneCpu && oneCpu.slice(0, 4), process.execPath, [__filename, '--paired-sync', base.module, current.module, String(pairedRounds), ...groupFiles])),
    );
    out(`  ${group}: parse-to-Ast ${parseText}`);
    const r = [...sync.ratios].sort((a, b) => a - b);
    out(`  ${group}: parseSync ${pairedText(r[r.length >> 1], r[0], r[r.length - 1], sync.best.map((t) => n / t))}`);
  }

  // Memory: the largest file alone, in fresh processes of each build. The
  // peak of a process that keeps calling depends on how many dead results
  // the garbage collector has not freed yet (steps of one result), so the
  // end-to-end process makes one call, and each figure is the lowest of
  // three processes.
  const corpusFiles = Object.values(allGroups).flat();
  const corpusBytes = corpusFiles.map((f) => fs.statSync(f).size);
  const largestFile = corpusFiles[corpusBytes.indexOf(Math.max(...corpusBytes))];
  const size = Math.max(...corpusBytes);
  out(
    `peak resident memory, ${path.relative(corpus, largestFile)} (${mb(size).toFixed(2)} MB) alone, ` +
      'MiB per MB of source (lowest of 3 processes):',
  );
  const lowest = (f) => [0, 1, 2].map(f).reduce((a, x) => (a === null || (x !== null && x < a) ? x : a), null);
  for (const b of builds) {
    const parse = lowest(() => parsePeakRss(b, largestFile));
    const syncs = [0, 1, 2].map(() => timeSync(b, [largestFile], 0, true));
    const sync = syncs.reduce((a, x) => (x.maxRss < a.maxRss ? x : a));
    const parseText = parse === null ? 'n/a (/usr/bin/time missing)' : `${(parse / 1048576 / mb(size)).toFixed(2)} (${mib(parse)} MiB)`;
    out(
      `  ${b.label.padEnd(10)} parse only ${parseText}; end to end ${(sync.maxRss / 1048576 / mb(size)).toFixed(2)}` +
        ` (${mib(sync.maxRss)} MiB peak, ${mib(sync.maxRss - sync.rssBefore)} MiB above the process before parsing)`,
    );
    // The processes of one build can differ by about 2 MiB (one huge page,
    // 0.2 per MB here) from one to the next, in either build: the lowest
    // alone can compare a lucky process with an unlucky one.
    out(`  ${''.padEnd(10)} end to end, the three processes: ${syncs.map((x) => mib(x.maxRss)).join(' / ')} MiB peak`);
  }
}

if (require.main === module && process.argv[2] === '--time-sync') {
  timeSyncChild(process.argv[3], Number(process.argv[4]), process.argv[5] === 'true', process.argv.slice(6));
}
if (require.main === module && process.argv[2] === '--paired-sync') {
  pairedSyncChild(process.argv[3], process.argv[4], Number(process.argv[5]), process.argv.slice(6));
}

module.exports = { main };
