// Parser construction, token advance and lookahead, diagnostics helpers,
// identifier roles, checkpoints and the native stack guard.
#include <gtest/gtest.h>
#include <pthread.h>
#include <ucontext.h>

#include <cstdlib>

#include "tests/parser/core_helpers.h"

namespace ecma::test {
namespace {

// Drives the parser core one step at a time and inspects its state directly, with whole parses
// where the outcome matters more. A parser from fresh has not read a token yet, while
// primed_parser also loads the first token and sets the goal, which the stepping tests need. From
// there the tests advance, peek, report diagnostics and check names, then take checkpoints,
// disturb the state and rewind. The last group nests source very deeply on the main stack, a small
// thread stack and a fiber stack, where the parser must stop with a diagnostic or finish normally.
Parser fresh(Arena& arena, const std::string& src, SourceType st = SourceType::Module, Lang lang = Lang::Js,
             bool comments = true) {
  return new_parser(arena, reinterpret_cast<const uint8_t*>(src.data()), src.size(),
                    ParserConfig::make(true, comments, st, lang));
}

TEST(CoreParser, ConstructionState) {
  Arena arena;
  std::string src = "x";
  // A declaration file starts with different context flags from a plain module, although both use
  // the same source type.
  Parser dts = fresh(arena, src, SourceType::Module, Lang::Dts);
  EXPECT_EQ(dts.context_flags, 5);
  EXPECT_EQ(dts.grammar_flags, GrammarFlags::IN);
  EXPECT_EQ(dts.statement_context, StatementContext::StatementList);
  EXPECT_EQ(dts.source_type_evidence.state, EvidenceState::NotTracked);
  EXPECT_EQ(dts.lexer.html_comments_allowed, 0);
  // The source holds an x, yet the current token is Eof: construction only sets a placeholder, and
  // reading the first token is a separate step.
  EXPECT_TRUE(dts.token.is(TokenKind::Eof));

  Parser u = fresh(arena, src, SourceType::Unambiguous);
  // An unambiguous source begins undecided and allows HTML-like comments, because it may still
  // turn out to be a script.
  EXPECT_EQ(u.source_type_evidence.state, EvidenceState::Undecided);
  EXPECT_EQ(u.lexer.html_comments_allowed, 1);
  EXPECT_EQ(u.context_flags, ContextFlags::ARROW_RETURN_TYPE_ALLOWED);

  std::string big(3 * 1024 * 1024, ' ');
  Parser with = fresh(arena, big, SourceType::Module, Lang::Js, true);
  // The comment store is sized from the source length: 3 MiB / 256 = 12288 entries. With comments
  // switched off nothing is reserved.
  EXPECT_EQ(with.lexer.comments.cap, 12288u);
  Parser without = fresh(arena, big, SourceType::Module, Lang::Js, false);
  EXPECT_EQ(without.lexer.comments.cap, 0u);
}

// A dense source is sized at once from the token-density sample; one that
// turns dense after a sparse stretch grows past the estimate, and the moved
// nodes are the same as those of the dense part parsed alone.
TEST(CoreParser, NodeStoreSizing) {
  std::string dense = "a";
  // Every two-byte "<b" adds an operand and an operator, so the tree needs about one node per
  // source byte.
  for (int i = 0; i < 20000; ++i) dense += "<b";
  dense += ";\n";
  const Options ts{.lang = Lang::Ts};
  Arena a1;
  // configured_parser has not parsed anything, so this capacity is the estimate alone.
  const uint32_t reserved = configured_parser(a1, dense, ts).ast.nodes.cap;
  Parsed alone = parse(dense, ts);
  EXPECT_EQ(alone.diagnostic_count(), 0u);
  // The estimate covers the finished tree, so parsing the dense text never had to enlarge the
  // store.
  EXPECT_GE(reserved, alone.nodes().size());

  // Every sample window falls into the comment.
  const std::string prefix = "/*" + std::string(130000, ' ') + "*/\n";
  const std::string late = prefix + dense;
  Arena a2;
  const uint32_t estimate = configured_parser(a2, late, ts).ast.nodes.cap;
  Parsed grown = parse(late, ts);
  EXPECT_EQ(grown.diagnostic_count(), 0u);
  // Proves that the store really outgrew its estimate; without it the comparison below could pass
  // without any nodes having been moved.
  ASSERT_GT(grown.nodes().size(), estimate);
  ASSERT_EQ(grown.nodes().size(), alone.nodes().size());
  // Two bytes of opener, 130000 spaces and three closing bytes move every offset by 130005.
  const uint32_t shift = uint32_t(prefix.size());
  // The Program is the last node, which is why the loop stops one short of the end. The other
  // nodes must keep both their order and their ids.
  for (NodeId id = 0; id + 1 < alone.nodes().size(); ++id) {  // the Program's span differs
    ASSERT_EQ(grown.kind(id), alone.kind(id));
    ASSERT_EQ(grown.span(id), (Span{alone.span(id).start + shift, alone.span(id).end + shift}));
  }
}

// hashbang_len counts the text behind "#!", so a bare one has length 0 and the token position
// still moves to 2. U+2028 ends the line after the a, giving 1. Its first two bytes alone are not
// a terminator and belong to the text, giving 1 + 2 = 3.
TEST(CoreParser, HashbangPlacesTheFirstToken) {
  Arena arena;
  std::string bare = "#!";
  Parser p = fresh(arena, bare);
  EXPECT_EQ(p.lexer.hashbang_len, 0u);
  EXPECT_EQ(p.token.start, 2u);
  std::string ls = "#!a\xE2\x80\xA8x";
  Parser q = fresh(arena, ls);
  EXPECT_EQ(q.lexer.hashbang_len, 1u);
  std::string tail = "#!a\xE2\x80";
  Parser t = fresh(arena, tail);
  EXPECT_EQ(t.lexer.hashbang_len, 3u);
}

TEST(CoreAdvance, EscapedKeywordIsReportedAndParsingGoesOn) {
  Arena arena;
  std::string src = "\\u0069f x";
  Parser p = primed_parser(arena, src, Options{});
  ASSERT_TRUE(p.token.is(TokenKind::If));
  // The advance succeeds although it records an error, because an escaped keyword is still a
  // usable token. The error starts at the keyword being left, not at the one being read.
  EXPECT_TRUE(p.bump_token());
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].diagnostic.message.view(), "Keywords cannot contain escape characters");
  EXPECT_EQ(p.diagnostics[0].diagnostic.help.view(), "Remove the escape characters");
  EXPECT_EQ(p.diagnostics[0].diagnostic.start, 0u);
  // Six bytes of escape and the f make 7, so positions count source bytes and not decoded
  // characters.
  EXPECT_EQ(p.lexer.prev_token_end, 7u);
  EXPECT_EQ(p.token.token_word(), IDENTIFIER_WORD);
}

TEST(CoreAdvance, EatAndPeek) {
  Arena arena;
  std::string src = "a /* c */ b 'x";
  Parser p = primed_parser(arena, src, Options{});
  Token before = p.token;
  // On a mismatch eat_token returns 0 and leaves the current token as it was.
  EXPECT_EQ(p.eat_token(token_word_of(TokenKind::Comma)), 0u);
  EXPECT_EQ(p.token.word, before.word);
  EXPECT_EQ(p.token.start, before.start);

  Token next = p.peek_token();
  EXPECT_EQ(next.token_word(), IDENTIFIER_WORD);
  // The comment takes up offsets 2 to 8, with a space on each side, so b starts at 10.
  EXPECT_EQ(next.start, 10u);
  EXPECT_EQ(p.lexer.comments.len, 0u);  // the peek recorded nothing
  EXPECT_EQ(p.token.start, before.start);
  EXPECT_EQ(p.eat_token(IDENTIFIER_WORD), 1u);
  EXPECT_EQ(p.lexer.comments.len, 1u);  // recorded once by the real advance
  EXPECT_EQ(p.token.start, 10u);

  // A peek at an unterminated string fails silently.
  Token bad = p.peek_token();
  // A failed peek is marked by a zero word. The caller has to check for it, since no diagnostic is
  // left behind to show the failure.
  EXPECT_EQ(bad.word, 0u);
  EXPECT_TRUE(p.diagnostics.empty());
  // The real advance reports it.
  EXPECT_FALSE(p.bump_token());
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].diagnostic.message.view(), "Unterminated string literal");
}

TEST(CoreDiagnostics, ExpectedButFoundAndLexerErrorSpans) {
  Arena arena;
  std::string src = "x";
  Parser p = primed_parser(arena, src, Options{});
  ASSERT_TRUE(p.bump_token());  // now at end of input
  p.push_expected_but_found(1, 1, ParserText::ExpectedSemicolon);
  EXPECT_EQ(p.diagnostics.back().diagnostic.message.view(),
            "Expected a semicolon or an implicit semicolon after a statement, but found 'end of file'");
  // An empty range counts as early only. From index 0 the range includes the ordinary syntax error
  // pushed above, so the answer is no; from index 1 it holds just the early error added next.
  EXPECT_TRUE(p.only_early_diagnostics_since(uint32_t(p.diagnostics.size())));
  EXPECT_FALSE(p.only_early_diagnostics_since(0));
  p.push_early_error(0, 1, ParserText::NewTargetOutsideFunction);
  EXPECT_TRUE(p.only_early_diagnostics_since(1));

  Parsed end = parse("'abc");
  ASSERT_EQ(end.diagnostic_count(), 1u);
  // The error for a string cut off by the end of the source has a zero-width span.
  EXPECT_EQ(end.diagnostic_span(0).start, end.diagnostic_span(0).end);

  Parsed utf8 = parse("x = \xFF;");
  ASSERT_EQ(utf8.diagnostic_count(), 1u);
  EXPECT_EQ(utf8.message(0), "Invalid UTF-8 byte sequence");
  // The span covers the bad byte alone, at offset 4 behind "x = ".
  EXPECT_EQ(utf8.diagnostic_span(0), (Span{4, 5}));
}

TEST(CoreIdentifiers, RoleChecks) {
  struct Case {
    const char* source;
    Options options;
    std::vector<std::string> messages;
  };
  // The same word can pass or fail depending on source type, language and enclosing function:
  // await is refused as a module binding but accepted in a script and in a declaration file.
  const Case cases[] = {
      {"var await;", Options{}, {"'await' cannot be used as a binding identifier in this context"}},
      {"var await;", Options{SourceType::Script}, {}},
      {"break await;", Options{}, {"'await' cannot be used as a label in this context"}},
      {"var yield;", Options{SourceType::Script}, {}},
      {"var if;", Options{SourceType::Script}, {"'if' is reserved and cannot be used as a binding identifier"}},
      {"var await;", Options{SourceType::Module, Lang::Dts}, {}},
      // Contextual words are names in every role; 'yield' and 'await' still
      // answer to their context.
      {"var type = of; let get = set, module = async; type(get);", Options{SourceType::Script}, {}},
      {"function* g() { var yield; }", Options{SourceType::Script},
       {"'yield' is reserved in a generator context and cannot be used as a binding identifier"}},
      {"async function f() { var await; }", Options{SourceType::Script},
       {"'await' cannot be used as a binding identifier in this context"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // The whole list is compared, so an additional follow-on diagnostic fails the case as well.
    EXPECT_EQ(parse(c.source, c.options).messages(), c.messages);
  }

  Arena arena;
  std::string src = "yield await";
  Parser p = primed_parser(arena, src, Options{SourceType::Script});
  // Sets the generator context by hand, so the role check can be tested without parsing a function
  // around it.
  p.grammar_flags |= GrammarFlags::YIELD;
  p.check_identifier_role(p.token, IdentifierRole::Binding);
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].diagnostic.message.view(),
            "'yield' is reserved in a generator context and cannot be used as a binding identifier");
  // A script 'await' outside async code is remembered while arrow
  // parameters are being read.
  ASSERT_TRUE(p.bump_token());
  p.goal_flags |= GoalFlags::RECORD_AWAIT_IN_ARROW_PARAMS;
  p.check_identifier_role(p.token, IdentifierRole::Reference);
  // Still the one diagnostic from the yield check: the await is not reported, only its position,
  // offset 6, is stored.
  EXPECT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.first_await_in_arrow_params.present, 1u);
  EXPECT_EQ(p.first_await_in_arrow_params.start, 6u);

  // Not a name at all.
  std::string num = "1";
  Parser q = primed_parser(arena, num, Options{});
  q.check_identifier_role(q.token, IdentifierRole::Reference);
  ASSERT_EQ(q.diagnostics.size(), 1u);
  // The message quotes the token's source text, here the number itself.
  EXPECT_EQ(q.diagnostics[0].diagnostic.message.view(), "Expected an identifier, but found '1'");
  EXPECT_EQ(q.diagnostics[0].diagnostic.help.view(),
            "Identifiers must start with a letter, underscore (_), or dollar sign ($)");
}

TEST(CoreIdentifiers, EscapedAndPrivateNames) {
  // The escape decodes to async, a contextual word, which is allowed as a name even when escaped.
  Parsed r = parse("var \\u0061sync = 1;");
  EXPECT_EQ(r.diagnostic_count(), 0u);
  NodeId decl = r.list(r.get<node::VariableDeclaration>(r.statement(0)).declarators)[0];
  StringRef name = r.get<node::BindingIdentifier>(r.get<node::VariableDeclarator>(decl).id).name;
  // A StringRef below the source length is a range of the source; one at or above it points into
  // the interned text. The decoded name has to be interned because its bytes do not appear in the
  // source in that form.
  EXPECT_GE(name.start, r.source.size());  // interned, not a source range
  EXPECT_EQ(r.text(name), "async");

  Arena arena;
  std::string src = "#x";
  Parser p = primed_parser(arena, src, Options{});
  ASSERT_TRUE(p.token.is(TokenKind::PrivateName));
  // The range leaves out the #, so the name is just the x.
  EXPECT_EQ(p.identifier_string_ref(p.token), (StringRef{1, 2}));

  // A long escaped name goes through the heap buffer.
  std::string long_name = "var \\u0061" + std::string(400, 'b') + ";";
  Parsed l = parse(long_name);
  NodeId d = l.list(l.get<node::VariableDeclaration>(l.statement(0)).declarators)[0];
  EXPECT_EQ(l.text(l.get<node::BindingIdentifier>(l.get<node::VariableDeclarator>(d).id).name),
            "a" + std::string(400, 'b'));
}

// Changes each kind of state that a speculative parse can touch, rewinds, and then parses the same
// names again. The second pass must give the same node ids and string references as the first,
// without duplicate comments or strings.
TEST(CoreCheckpoint, RewindRestoresEverything) {
  Arena arena;
  std::string src = "a /* c */ \\u0062c d";
  Parser p = primed_parser(arena, src, Options{SourceType::Script});
  Checkpoint cp = p.checkpoint();
  uint32_t nodes = p.ast.nodes.len;
  ParseResult a = p.parse_identifier_reference();
  ASSERT_TRUE(a.is_ok());
  ParseResult b = p.parse_identifier_reference();  // interns "bc"
  ASSERT_TRUE(b.is_ok());
  p.push_error(0, 1, ParserText::InvalidStatement);
  // These three fields are overwritten directly, with values that differ from the initial ones, so
  // that the checks after the rewind can tell restored from untouched.
  p.grammar_flags = 0;
  p.statement_context = StatementContext::LabeledBody;
  p.source_type_evidence.state = EvidenceState::ModuleSyntaxSeen;
  uint32_t extra_bytes = p.ast.strings.extra.len;
  // Guards the later comparison: if nothing had been interned, an unchanged length would prove
  // nothing.
  ASSERT_GT(extra_bytes, 0u);
  ASSERT_EQ(p.lexer.comments.len, 1u);

  p.rewind_to_checkpoint(cp);
  EXPECT_EQ(p.ast.nodes.len, nodes);
  EXPECT_TRUE(p.diagnostics.empty());
  EXPECT_EQ(p.lexer.comments.len, 0u);
  EXPECT_EQ(p.token.start, 0u);
  EXPECT_EQ(p.grammar_flags, GrammarFlags::IN);
  EXPECT_EQ(p.statement_context, StatementContext::StatementList);
  EXPECT_EQ(p.source_type_evidence.state, EvidenceState::NotTracked);
  // Interned strings survive; the same text interns to the same reference.
  EXPECT_EQ(p.ast.strings.extra.len, extra_bytes);
  ParseResult a2 = p.parse_identifier_reference();
  EXPECT_EQ(a2.node, a.node);  // node ids are reused
  ParseResult b2 = p.parse_identifier_reference();
  // The text bc is the first interned string, so its two bytes start exactly at the source length.
  EXPECT_EQ(p.ast.nodes.get<node::IdentifierReference>(b2.node).name,
            (StringRef{uint32_t(src.size()), uint32_t(src.size()) + 2}));
  EXPECT_EQ(p.ast.strings.extra.len, extra_bytes);
  EXPECT_EQ(p.lexer.comments.len, 1u);
}

// The script goal makes "<!--" a comment, so one advance from a to b records a span. The rewind
// has to drop it, or the second advance would record it twice.
TEST(CoreCheckpoint, RewindDropsLegacyCommentsMetMeanwhile) {
  Arena arena;
  std::string src = "a <!-- c\nb";
  Parser p = primed_parser(arena, src, Options{SourceType::Script});
  Checkpoint cp = p.checkpoint();
  ASSERT_TRUE(p.bump_token());
  ASSERT_EQ(p.lexer.legacy_comment_spans.len, 1u);
  p.rewind_to_checkpoint(cp);
  EXPECT_EQ(p.lexer.legacy_comment_spans.len, 0u);
  ASSERT_TRUE(p.bump_token());
  EXPECT_EQ(p.lexer.legacy_comment_spans.len, 1u);
}

TEST(CoreCheckpoint, CopiedParserOwnsItsDiagnostics) {
  Arena arena;
  std::string src = "x";
  Parser p = primed_parser(arena, src, Options{});
  p.push_error_formatted(0, 1, ParserText::ReservedAsRole, "if", "a label");
  Parser copy = p;
  // Clearing the original must not disturb the copy, whose formatted message has to stay readable.
  p.diagnostics.clear();
  ASSERT_EQ(copy.diagnostics.size(), 1u);
  EXPECT_EQ(copy.diagnostics[0].diagnostic.message.view(), "'if' is reserved and cannot be used as a label");
}


TEST(CoreCheckpoint, RewindBringsBackAClosedCoverCandidate) {
  Arena arena;
  // An object literal may not contain a = 1, but a destructuring pattern may. The parser therefore
  // keeps it as a candidate until it knows which of the two it has read.
  std::string src = "[{a = 1}]";
  Parser p = primed_parser(arena, src, Options{});
  ParseResult literal = p.parse_assignment_expression_keep_cover();
  ASSERT_TRUE(literal.is_ok());
  ASSERT_EQ(p.cover_candidate_count(), 1u);
  Checkpoint cp = p.checkpoint();
  // With no pattern following, closing the scope turns the pending candidate into one early error.
  p.close_cover_name_scope(0);
  EXPECT_EQ(p.cover_candidate_count(), 0u);
  ASSERT_EQ(p.diagnostics.size(), 1u);
  EXPECT_EQ(p.diagnostics[0].cls, DiagnosticClass::Early);
  p.rewind_to_checkpoint(cp);
  EXPECT_EQ(p.cover_candidate_count(), 1u);
  EXPECT_TRUE(p.diagnostics.empty());
  // Removing a candidate is recorded in an undo log, which the rewind plays back to its length at
  // the checkpoint. Cutting the list to an earlier length could not bring back an entry that was
  // already gone.
  EXPECT_EQ(p.undo_log_length(), cp.undo_log_len);
}

// Deep nesting stops with one fatal diagnostic instead of exhausting the
// native stack.
TEST(CoreStackGuard, DeepNestingIsReported) {
  // The openers lead into different nested constructs, such as blocks, arrow bodies, template
  // substitutions, labels and else branches. A recursive construct without a depth check would
  // crash here, so a new one belongs in this list.
  const char* openers[] = {"{",    "(",  "[",    "!",       "-",   "x={a:", "a=>",         "`${",
                           "if(1)", "-[", "({a:", "a:",     "do ", "try{",  "if(1);else ", "for(;;)",
                           "switch(x){case 1:"};
  for (size_t depth : {size_t(100000), size_t(1000000)}) {
    for (const char* open : openers) {
      SCOPED_TRACE(std::string(open) + " x " + std::to_string(depth));
      std::string src;
      src.reserve(depth * 5);
      for (size_t i = 0; i < depth; ++i) src += open;
      Parsed r = parse(src);
      EXPECT_EQ(r.parts.ok, 0u);
      std::vector<std::string> m = r.messages();
      ASSERT_FALSE(m.empty());
      // Other diagnostics may come first, but the nesting error has to be the last one, because
      // parsing ends there.
      EXPECT_EQ(m.back(), "Nesting is too deep");
    }
  }
}

// The guard measures against the stack the parse really runs on: a thread
// with a small stack stops early instead of overflowing, and a parse on a
// stack outside the thread's own bounds (a fiber) still parses ordinary code.
struct StackRun {
  // Carries the source into a parse on another stack and the outcome back. The checks then run in
  // the test body and not on the stack under test.
  explicit StackRun(std::string src) : source(std::move(src)) {}
  std::string source;
  bool ok = false;
  std::string last_message;
};

void run_parse(StackRun& run) {
  Parsed r = parse(run.source);
  run.ok = r.parts.ok != 0;
  // The message is copied out because the parse result is destroyed when this function returns. A
  // parse without diagnostics leaves it empty.
  if (r.diagnostic_count() != 0) run.last_message = r.messages().back();
}

TEST(CoreStackGuard, SmallThreadStack) {
  StackRun deep{std::string(200000, '[')};
  StackRun plain{"a; { b; }"};
  for (StackRun* run : {&deep, &plain}) {
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    // One mebibyte is far too little for 200000 open brackets, so the limit must follow this
    // thread's stack size and not that of the main thread.
    pthread_attr_setstacksize(&attr, 1024 * 1024);
    pthread_t thread;
    // The lambda captures nothing, so it converts to the plain function pointer pthread_create
    // expects; the run travels through the argument instead.
    auto body = [](void* arg) -> void* {
      run_parse(*static_cast<StackRun*>(arg));
      return nullptr;
    };
    ASSERT_EQ(pthread_create(&thread, &attr, body, run), 0);
    // The results may be read only after the join, and both StackRun objects live in this frame
    // until then.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
  }
  EXPECT_FALSE(deep.ok);
  EXPECT_EQ(deep.last_message, "Nesting is too deep");
  EXPECT_TRUE(plain.ok);
}

#if !defined(__SANITIZE_ADDRESS__)
// The fiber entry function cannot capture, so it finds its input through this global. It points to
// a local of the test and is valid only while that test runs. AddressSanitizer builds leave out
// the fiber test.
StackRun* fiber_run = nullptr;
ucontext_t fiber_return;

TEST(CoreStackGuard, ParseOnAFiberStack) {
  constexpr size_t kSize = 4 * 1024 * 1024;
  void* stack = std::malloc(kSize);
  ASSERT_NE(stack, nullptr);
  StackRun plain{"a; { b; }"};
  fiber_run = &plain;
  ucontext_t fiber;
  // makecontext modifies an existing context, so it has to be filled in first.
  getcontext(&fiber);
  fiber.uc_stack.ss_sp = stack;
  fiber.uc_stack.ss_size = kSize;
  // When the entry function returns, control continues at fiber_return, which swapcontext saves
  // below. With a null link the whole thread would end instead.
  fiber.uc_link = &fiber_return;
  makecontext(&fiber, [] { run_parse(*fiber_run); }, 0);
  swapcontext(&fiber_return, &fiber);
  // swapcontext comes back only after the fiber has finished, so nothing is running on this block
  // any more.
  std::free(stack);
  EXPECT_TRUE(plain.ok);
  // An empty message shows that the parse gave no diagnostics at all, so the guard did not mistake
  // the foreign stack for an exhausted one.
  EXPECT_EQ(plain.last_message, "");
}
#endif

}  // namespace
}  // namespace ecma::test
