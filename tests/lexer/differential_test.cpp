// The fast path is a pure optimisation: scanning any source with it must give
// exactly what the full scanner alone gives (tokens with flags and spans,
// comments with anchors, HTML-like comment spans, the error and where it
// points). This test scans real-world files (build/corpus, fetched by
// scripts/fetch-corpus.sh; skipped when absent), a table of inputs that sit
// on the fast path's give-up points, every prefix of those inputs, and
// random splices of fragments, once with the fast path on and once with it
// disabled, and compares everything.
//
// A small driver (differential_driver.h) stands in for the parser so that
// real files lex to their end. Sources are copied into exact-size heap blocks so that the
// sanitizer build catches any read past the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "allocator/arena.h"
#include "ecma_parser/lexer/lexer.h"
#include "tests/lexer/differential_compare.h"

namespace ecma {
namespace {

using lexdiff::compare;
using lexdiff::differ;
using lexdiff::Exact;
using lexdiff::lex_all;
using lexdiff::LexRun;

// Inputs on and around the places where the fast path gives up.
const char* const INPUTS[] = {
    "",
    " ",
    "\n\n  \t\n",
    "a",
    "a b",
    "a  b",
    "a\tb",
    "a\n\t\tb",
    "a\r\nb",
    "a\rb",
    "a\xE2\x80\xA8" "b",
    "a\xC2\xA0" "b",
    "a\xEF\xBB\xBF" "b",
    "a \xC2\x85 b",
    "0 10 123; 0.5 01 1e3 1_0 1n 10px 1. 09 017 0x1F 0b2 .5 ..x ...a",
    "1\n2 3;4",
    "x = 1.toString",
    "a ? .5 : 1",
    "a?.b?.[c]?.(d)",
    "a >>>= b >> c >>> d >= e <<= f << g",
    "a<!--b",
    "<!-- html comment\nx\n--> close\ny --> z",
    "x\n-->comment\n",
    "/* first */ a",
    "// first\na",
    "a /* trailing */ b",
    "a /* multi\nline */ b",
    "a // line\nb",
    "a // line\r\nb",
    "a // line",
    "a /* unterminated",
    "a // x\n  // y\n\n /* z */ b",
    "a /* x */ /* y */ // z\nb",
    "a; /**/\n/**/ b",
    "{ /* c */ }",
    "f(/* a */ x /* b */, /* c */ y) // d\n",
    "'str' \"str\" 'a\\'b' \"a\\\"b\" 'a\\nb' 'a\\\nb'",
    "'unterminated",
    "'broken\nline'",
    "\"\\x4\"",
    "\"\\u{110000}\"",
    "'\\uD83D\\uDE00' '\\uD800'",
    "'",
    "'\\",
    "`plain` `a${b}c${d}e` `\\01` `\\u{zz}` `a\r\nb`",
    "`unterminated",
    "`a${b",
    "`a${b}c",
    "`${ {a:1} }`",
    "\\u0061bc i\\u0066 \\u{69}f a\\u0020b",
    "caf\xC3\xA9 \xC3\xA9t\xC3\xA9 a\xE2\x80\x8D" "b \xC2\xB7x",
    "\xE2\x80\x8D",
    "\xC3\x28",
    "\xFF",
    "a\xF0\x9F",
    "#x #if # #1",
    "\x01",
    "a.b.c..d...e",
    "x = /re[/]g/.test(y) / 2 /= 3",
    "return /a\\/b/i",
    "#!/usr/bin/env node\nlet x = 1",
    "a++ + ++b - --c --> d",
    "a\n++b",
    "if (a) { b } else { c }",
    "async function* f() { yield await x; }",
    "class A { #p = 1; static { this.#p } }",
    "let \\u0061sync = 1; v\\u0061r",
    "x = a !== b != c === d == e",
    "a && b || c ?? d &&= e ||= f ?" "?= g",
    "a ** b **= c * d *= e % f %= g",
    // Operators by their first three bytes; every prefix ends one early.
    "a?.5:b?.0:c?.d a>>>b>>>=c>>>d>>e a<!b a<!-b a=>b a!==b!=c!d a+++b a---b a&&=b||=c?" "?=d<<=e",
    "a & b | c ^ d &= e |= f ^= g ~h !i",
    "@dec class C {}",
    "x => x; (a, b) => { return a }",
    "a /**/b/**/c",
    "a/*\xE2\x80\xA8*/b",
    "a // \xE2\x80\xA8 b\nc",
    "a // \xE2\x80\xA9",
    "a // \xE2\x82\xAC\nb",
    "a\n\n\n",
    "a \n",
    "a ",
    "a\n",
    "1\n",
    "'a'\n'b'",
    // '-' on the fast path: each form after a blank, after an LF and after
    // a comment; '-->' is a comment only first on a line or at the start.
    "a-b a - b a-=b a -= b a--b a-- -b a - -b a--- b",
    "a\n-b\n--c\n-=d\n-->e\n\t-->f\n  --g",
    "-->x\ny",
    " -->x\ny",
    "--x",
    "-x",
    "a /* c */ -->b\nc /* \n */ -->d\ne // c\n-->f",
    "x-->y\nx --> y\nx /* c */ --> y",
    "a\n-",
    "a-",
    "a -",
    "a--",
    "a\n--",
    "a\n-->",
    "a\n--",
    "a<!-- x\n-->y",
    // Spreads, dots and numbers the literal scanner takes.
    "f(...a, ...b) [...c] {...d} a..b .. ... ....",
    "x = .5 + .5e3 - .5_0 * .1n / ._ + .e1",
    "0x1F 0XaB 0o17 0b101 0x 0o8 0b2 0x_1 0x1_F 0xFn 1e+3 1E-3 1e 1.5e 5. 1.5.5",
    "08 09.5 017 0_1 00 0.0 0n 01n 1__0 1_ 1_n 0x1G 3in 1.toString",
    "a\n.5\n0x10\n1e3\n...b",
    "x /* c */ 0x10 // d\n.5",
    // Templates up to the first substitution, with '$' that opens none.
    "`a` `a$b` `$` `$$` `a${b}` `${` `$${a}` `a\\`b` `a\rb` `a\r\nb` `a\nb` `\xe9`",
    "`caf\xC3\xA9 \xFF`",
    "x\n`a`\n`b${c}d`",
    "x /* c */ `t` // d\n`u${v}`",
    "`a$",
    "`a$\r`",
    "`$\\{`",
};

TEST(Differential, InlineInputsAndPrefixes) {
  for (const char* input : INPUTS) {
    // Padded too, so that every token of the input also lies far enough
    // from the end for the fast path's unchecked twin.
    for (std::string text : {std::string(input), std::string(input) + "\n" + std::string(40, ' ')}) {
      for (bool html : {false, true}) {
        EXPECT_EQ(differ(text, html), "") << testing::PrintToString(text) << " html=" << html;
        for (size_t n = 0; n < text.size(); ++n) {
          std::string prefix = text.substr(0, n);
          EXPECT_EQ(differ(prefix, html), "") << testing::PrintToString(prefix) << " html=" << html;
        }
      }
    }
  }
}

// Shapes the fast path takes by itself (only the final end-of-input token
// comes from the full scanner); a fast path that quietly declined them would
// still pass the comparisons above.
TEST(Differential, FastPathTakesMinusSpreadsNumbersAndTemplates) {
  const char* const inputs[] = {
      "a - b -= c-- --d\n-e\n--f\n-=g",
      "x --> y",  // not first on its line: '--' and '>'
      "f(...a) .5 x.y 0x1F 0o17 0b1 1.5e-3 10n 1_000 .5e3 017",
      "`plain` `a$b` `head${",
      "a /* c */ - b // d\n- c",
  };
  for (const char* input : inputs) {
    for (bool html : {false, true}) {
      LexRun run = lex_all(Exact(std::string(input)), true, html);
      ASSERT_FALSE(run.tokens.empty()) << input;
      EXPECT_EQ(run.fast_tokens + 1, run.tokens.size()) << input << " html=" << html;
    }
  }
  // In a script '-->' first on a line or at the start is a comment, which
  // the full scanner records; in a module it is two operators.
  for (const char* input : {"a\n--> b", "--> b"}) {
    LexRun script = lex_all(Exact(std::string(input)), true, true);
    EXPECT_EQ(script.legacy.size(), 1u) << input;
    LexRun module = lex_all(Exact(std::string(input)), true, false);
    EXPECT_EQ(module.legacy.size(), 0u) << input;
    EXPECT_EQ(module.fast_tokens + 1, module.tokens.size()) << input;
  }
}

// The driver stores the end of the consumed token before each advance, as
// the parser does, so trailing anchors in the comparisons are real ends.
TEST(Differential, DriverAnchorsTrailingCommentsToTheTokenEnd) {
  Exact src(std::string("a; // c\nb /* d */ c"));
  for (bool fast : {true, false}) {
    LexRun run = lex_all(src, fast, true);
    ASSERT_EQ(run.comments.size(), 2u);
    EXPECT_EQ(run.comments[0].anchor, 2u) << fast;  // end of ';'
    EXPECT_EQ(run.comments[0].trailing, 1) << fast;
    EXPECT_EQ(run.comments[1].anchor, 9u) << fast;  // end of 'b'
    EXPECT_EQ(run.comments[1].trailing, 1) << fast;
  }
}

// `rounds` random splices of fragments and separators (a fixed seed).
void check_random_splices(int rounds) {
  const char* const fragments[] = {
      "a", "if", "return", "constructor", "x1", "$", "_", "\\u0061", "caf\xC3\xA9", "#p",
      "0", "1", "12", "0.5", "1e3", "1_0", "0x1F", "017", "08", "1n", ".5", "1.",
      "'s'", "\"d\"", "'e\\n'", "'", "`t`", "`h${", "}", "{", "(", ")", "[", "]", ";", ",",
      ".", "...", "?", "?.", ":", "=>", "=", "==", "===", "!", "!=", "<", "<<", "<=", ">",
      ">>", ">>>", ">>>=", "+", "++", "-", "--", "*", "**", "/", "/=", "%", "&", "&&", "|",
      "||", "^", "~", "@", "<!--", "-->", "/* c */", "/*\n*/", "// l", "\\", "\xE2\x80\xA8",
      "\xC2\xA0", "\xFF", "\x01", "#", "??", "?" "?=", "<<=", "**=", "\xEF\xBB\xBF",
      "\xE2\x80\xA9", "'\\u{1F600}'", "`\\u{zz}`", "0b", "1e", "1__0", "-->", "<!--x",
      "-=", "-", "--", "->", "0x1F", "0b1", "0o7", "1.5e-3", ".5e", "1n", "0xFn", "`a$b`",
      "`a\r`", "`$`", "`a${", "...", "..", "`\xC3\xA9`",
  };
  const char* const separators[] = {"", " ", "  ", "\n", "\n\t", "\r\n", "\t", " \n "};
  std::mt19937 rng(12345);
  for (int round = 0; round < rounds; ++round) {
    std::string text;
    int parts = 1 + static_cast<int>(rng() % 24);
    for (int i = 0; i < parts; ++i) {
      text += fragments[rng() % std::size(fragments)];
      text += separators[rng() % std::size(separators)];
    }
    bool html = rng() & 1;
    std::string d = differ(text, html);
    ASSERT_EQ(d, "") << testing::PrintToString(text) << " html=" << html;
  }
}

TEST(Differential, RandomSplices) { check_random_splices(20000); }

std::filesystem::path corpus_dir() {
  if (const char* env = std::getenv("ECMA_CORPUS_DIR")) return env;
  return (std::filesystem::path(ECMA_TEST_DATA) / ".." / ".." / "build" / "corpus").lexically_normal();
}

TEST(Differential, Corpus) {
  namespace fs = std::filesystem;
  fs::path dir = corpus_dir();
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(dir, ec)) {
    auto ext = entry.path().extension();
    if (entry.is_regular_file() && (ext == ".js" || ext == ".mjs" || ext == ".cjs" || ext == ".ts"))
      files.push_back(entry.path());
  }
  if (files.empty()) GTEST_SKIP() << "no corpus in " << dir << " (run scripts/fetch-corpus.sh)";
  std::sort(files.begin(), files.end());
  for (const auto& path : files) {
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    bool html = path.extension() != ".mjs";
    Exact src(text);
    LexRun fast = lex_all(src, true, html);
    LexRun full = lex_all(src, false, html);
    EXPECT_EQ(compare(fast, full), "") << path;
    // A fast path that declined everything would make the comparison
    // vacuous; on real code it takes nearly every token.
    EXPECT_GT(fast.fast_tokens * 10, fast.tokens.size() * 9) << path;
    EXPECT_EQ(full.fast_tokens, 0u) << path;
    // The pinned corpus is valid code that the driver's regular-expression
    // guess handles, so a stop before the end is a lexer fault.
    EXPECT_TRUE(!fast.tokens.empty() && fast.tokens.back().is(TokenKind::Eof))
        << path << " stopped at byte " << fast.error_pos << " (error "
        << int(static_cast<uint8_t>(fast.error)) << ")";
    // Windows cut at random places put the end of the source inside every
    // kind of token and comment.
    std::mt19937 rng(static_cast<uint32_t>(text.size()));
    for (int w = 0; w < 200 && text.size() > 0; ++w) {
      size_t from = rng() % text.size();
      size_t n = 1 + rng() % 3000;
      std::string window = text.substr(from, n);
      ASSERT_EQ(differ(window, html), "") << path << " window at " << from << " of " << window.size();
    }
    std::cout << "[ corpus   ] " << path.filename().string() << ": " << fast.tokens.size()
              << " tokens, " << fast.comments.size() << " comments\n";
  }
}

// Switches the fast path's copy for the whole process while in scope; the
// default (AVX2 where the processor has it) comes back at the end.
class [[nodiscard]] FastPathCopy {
 public:
  explicit FastPathCopy(bool wide) : available_(set_fast_path_vectors(wide)) {}
  ~FastPathCopy() { set_fast_path_vectors(true); }
  FastPathCopy(const FastPathCopy&) = delete;
  FastPathCopy& operator=(const FastPathCopy&) = delete;
  bool available() const { return available_; }

 private:
  bool available_;
};

// The fast path has a copy built for AVX2, picked at load time where the
// processor has it, and the baseline copy; the other tests run the one
// picked here. Each copy this machine can run must agree with the full
// scanner: names, indentation and comments of every width around both
// copies' step sizes, the inline inputs, random splices and the corpus.
TEST(Differential, EveryFastPathCopyAgrees) {
  for (bool wide : {false, true}) {
    FastPathCopy copy(wide);
    if (!copy.available()) continue;
    const std::string pad = " x; // padding that keeps the token far from the end of the source";
    for (uint32_t width = 0; width <= 40; ++width) {
      std::string name;
      for (uint32_t i = 0; i < width + 1; ++i) name += char(i % 9 == 4 ? '_' : i % 5 == 3 ? '0' + i % 10 : 'a' + i % 26);
      for (const char* stop : {";", "\\u0061", "\xC3\xA9", "-", ""}) {
        for (const std::string& tail : {std::string(), pad}) {
          // Blank runs after an LF that end before, at and after the
          // AVX2 newline step's window (a token up to 20 bytes after the LF,
          // names read from the 32 bytes from it).
          // "a(": a name with no blank before it, so lane 0 of the lanes
          // the scan reads at the position is the name's own first byte.
          for (const char* lead : {"a ", "a(", "a\n", "a\n  ", "a\n\t\t\t\t\t\t\t\t", "a\n               ",
                                   "a\n                ", "a\n                   ", "a\n \t                  ",
                                   "a\n                              "}) {
            std::string text = lead + name + stop + tail;
            ASSERT_EQ(differ(text, false), "") << testing::PrintToString(text) << " wide=" << wide;
          }
          std::string text = "a\n" + std::string(width, ' ') + "if (b) {" + stop + tail;
          ASSERT_EQ(differ(text, false), "") << testing::PrintToString(text) << " wide=" << wide;
          // First bytes that continue a name but start none, start one, or
          // close a block.
          for (const char* first : {"9", "0.5", "$", "_", "\xC3\xA9", "}", "})"}) {
            text = "a\n" + std::string(width % 24, ' ') + first + name + stop + tail;
            ASSERT_EQ(differ(text, false), "") << testing::PrintToString(text) << " wide=" << wide;
          }
        }
      }
    }
    // Every keyword, one byte short of it and one byte longer, after a blank
    // and after an LF: each length's key masks (table or bzhi) in each copy.
    for (uint32_t kind = 1; kind <= 0x9F; ++kind) {
      const char* spelling = token_bits::KIND_INFO.v[kind].spelling;
      if (!token_bits::is_keyword_spelling(spelling)) continue;
      const std::string word = spelling;
      for (const std::string& name : {word, word.substr(0, word.size() - 1), word + "s", word + "_x0"})
        for (const char* lead : {"a ", "a.", "a\n", "a\n    "}) {
          std::string text = lead + name + "(" + pad;
          ASSERT_EQ(differ(text, false), "") << testing::PrintToString(text) << " wide=" << wide;
        }
    }
    // Comments whose end, line break or look-alike byte falls on every
    // offset of the 16-, 32- and 64-byte steps, then a token.
    for (uint32_t width = 0; width <= 140; ++width) {
      for (const char* mark : {"", "\n", "\r", "\xE2\x80\xA8", "\xE2\x80\x94", "*", "/"}) {
        for (uint32_t at : {0u, width / 3, width}) {
          std::string fill(width, 'c');
          fill.insert(std::min<size_t>(at, fill.size()), mark);
          for (const char* lead : {"a /*", "a\n/**", "a // x\n/*"}) {
            std::string text = lead + fill + "*/ b" + pad;
            ASSERT_EQ(differ(text, false), "") << testing::PrintToString(text) << " wide=" << wide;
          }
          std::string text = "a //" + fill + "\n\n" + std::string(width % 40, ' ') + "b" + pad;
          ASSERT_EQ(differ(text, false), "") << testing::PrintToString(text) << " wide=" << wide;
        }
      }
    }
    for (const char* input : INPUTS)
      EXPECT_EQ(differ(std::string(input) + "\n" + std::string(40, ' '), true), "")
          << testing::PrintToString(input) << " wide=" << wide;
    check_random_splices(5000);
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(corpus_dir(), ec)) {
      if (!entry.is_regular_file() || entry.path().extension() == ".log") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      Exact src(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
      bool html = entry.path().extension() != ".mjs";
      EXPECT_EQ(compare(lex_all(src, true, html), lex_all(src, false, html)), "")
          << entry.path() << " wide=" << wide;
    }
  }
}

}  // namespace
}  // namespace ecma
