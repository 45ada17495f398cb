// The scope tree, strictness, references and symbol records the walk builds.
#include <gtest/gtest.h>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

using sem::ReferenceFlags::Read;
using sem::ReferenceFlags::ReadWrite;
using sem::ReferenceFlags::Write;
using sem::ReferenceKind;
using sem::ScopeId;
using sem::ScopeKind;
namespace SymbolFlags = sem::SymbolFlags;

// A script has only the root scope, and a directive makes that scope strict. Module and CommonJs
// sources get a second scope that carries the strictness while the root stays sloppy; a module is
// strict without a directive, a CommonJs source only with one. The \x20 row reaches the parser as
// an escape sequence, so it is no directive although its string value is the same. A preceding
// 'other' does not end the directive prologue.
TEST(SemanticScopes, TopLevelScopesAndStrictness) {
  struct Row {
    const char* source;
    SourceType st;
    uint32_t count;
    bool root_strict;
    // Compared only in rows with two scopes, as is second_kind; in the one-scope rows both are
    // filler.
    bool second_strict;
    ScopeKind second_kind;
  } rows[] = {
      {"'use strict'; a;", SourceType::Script, 1, true, false, ScopeKind::Program},
      {"\"use strict\"; a;", SourceType::Script, 1, true, false, ScopeKind::Program},
      {"'use\\x20strict'; a;", SourceType::Script, 1, false, false, ScopeKind::Program},
      {"'other'; 'use strict'; a;", SourceType::Script, 1, true, false, ScopeKind::Program},
      {"a;", SourceType::Module, 2, false, true, ScopeKind::Module},
      {"'use strict'; a;", SourceType::CommonJs, 2, false, true, ScopeKind::Function},
      {"a;", SourceType::CommonJs, 2, false, false, ScopeKind::Function},
  };
  for (const Row& r : rows) {
    Analysed a = analyse(r.source, Options{r.st});
    // Ends the test on a wrong count, since the lookups below need the second scope to exist.
    ASSERT_EQ(a.b().scope_count(), r.count) << r.source;
    EXPECT_EQ(a.b().scope(sem::ROOT_SCOPE).strict != 0, r.root_strict) << r.source;
    if (r.count == 2) {
      EXPECT_EQ(a.b().scope(sem::MODULE_SCOPE).strict != 0, r.second_strict) << r.source;
      EXPECT_EQ(a.b().scope(sem::MODULE_SCOPE).kind, r.second_kind) << r.source;
    }
  }
}

// Scope kinds in creation order after the top-level scopes.
std::vector<ScopeKind> opened(Analysed& a) {
  std::vector<ScopeKind> v;
  // Scope ids start at 1, so a script's own scopes begin at 2, after the root. Other source types
  // also hold id 2 for their second top-level scope and begin at 3. The count is itself the last
  // id, hence the inclusive loop bound.
  uint32_t first = a.parsed_result().ast().source_type == SourceType::Script ? 2 : 3;
  for (uint32_t i = first; i <= a.b().scope_count(); ++i) v.push_back(a.b().scope(ScopeId{i}).kind);
  return v;
}

TEST(SemanticScopes, StatementsOpenTheirScopes) {
  using K = ScopeKind;
  // Neighbouring rows differ in what adds a scope: a switch opens one only when it has cases, a
  // for statement opens one even without a declaration, and a block body adds another. A simple
  // catch parameter shares its scope with the catch body, giving two with the try block, while the
  // destructured one gives three.
  struct Row {
    const char* source;
    std::vector<ScopeKind> kinds;
  } rows[] = {
      {"switch (x) {}", {}},
      {"switch (x) { case 1: case 2: }", {K::Block}},
      {"for (;;);", {K::Block}},
      {"for (x in y);", {K::Block}},
      {"for (const x of y) {}", {K::Block, K::Block}},
      {"{ { } }", {K::Block, K::Block}},
      {"try {} catch (e) { let f; }", {K::Block, K::Block}},
      {"try {} catch ({ e = 1 }) { }", {K::Block, K::Block, K::Block}},
      {"function f(a = 1) { var a; }", {K::Function, K::FunctionBody}},
      {"function f({a}) {}", {K::Function}},
      {"(a) => a;", {K::Function}},
      {"class A { static { } }", {K::Class, K::StaticBlock}},
  };
  for (const Row& r : rows) {
    Analysed a = analyse(r.source);
    EXPECT_EQ(opened(a), r.kinds) << r.source;
    // After the walk the builder must be back in the top-level scope, which shows that each scope
    // opened was also closed.
    EXPECT_EQ(a.b().current(), sem::MODULE_SCOPE) << r.source;
  }
  // with: the body scope of a sloppy script.
  Analysed w = analyse_script("with (o) { }");
  // This needs a script because with is a syntax error in strict code, and modules are strict.
  EXPECT_EQ(opened(w), (std::vector<ScopeKind>{K::With, K::Block}));
  EXPECT_EQ(w.b().current(), sem::ROOT_SCOPE);
}

TEST(SemanticScopes, FunctionScopesAndStrictness) {
  // Ids follow source order: 1 is the root, 2 is f, 3 the arrow and 4 is h. The directive of f
  // counts although 'a' comes first, and h stays sloppy because strictness ends with the function
  // that declares it.
  Analysed a = analyse_script("function f() { 'a'; 'use strict'; } var g = () => { 'use strict'; }; function h() {}");
  ASSERT_EQ(a.b().scope_count(), 4u);
  EXPECT_EQ(a.b().scope(ScopeId{2}).strict, 1);
  EXPECT_EQ(a.b().scope(ScopeId{2}).non_arrow_function, 1);
  EXPECT_EQ(a.b().scope(ScopeId{3}).strict, 1);
  EXPECT_EQ(a.b().scope(ScopeId{3}).non_arrow_function, 0);
  EXPECT_EQ(a.b().scope(ScopeId{4}).strict, 0);
  // A body scope: the var joins the parameter.
  Analysed b = analyse_script("function f(a = 1) { var a; }");
  ASSERT_EQ(b.b().scope_count(), 3u);
  // Scope 2 holds the parameters and scope 3 the body; the link leads from the first to the
  // second.
  EXPECT_EQ(b.b().scope(ScopeId{2}).link, ScopeId{3});
  sem::SymbolId param = b.b().scope_symbol(ScopeId{2}, "a");
  sem::SymbolId var = b.b().scope_symbol(ScopeId{3}, "a");
  ASSERT_TRUE(param && var);
  // The two names stay separate symbols in separate scopes and are joined only through a common
  // union root, so comparing symbol ids alone would miss that they are one variable.
  EXPECT_NE(param, var);
  EXPECT_EQ(b.b().union_root(param), b.b().union_root(var));
}

// A comparable copy of a recorded reference. The defaulted equality checks name, kind and flags,
// so scope and position play no part in these tests.
struct Ref {
  std::string name;
  ReferenceKind kind;
  uint8_t flags;
  friend bool operator==(const Ref&, const Ref&) = default;
};
// Lets gtest print readable values on a mismatch. The cast of flags matters because a uint8_t
// would be streamed as a character.
std::ostream& operator<<(std::ostream& o, const Ref& r) {
  return o << r.name << "/" << int(r.kind) << "/" << int(r.flags);
}

// Keeps the order in which the walk recorded the references, and the expected lists depend on that
// order.
std::vector<Ref> refs(Analysed& a) {
  std::vector<Ref> v;
  for (const sem::Reference& r : a.b().reference_list())
    v.push_back(Ref{std::string(a.b().reference_name(r)), r.kind(), r.flags()});
  return v;
}

TEST(SemanticReferences, ContextsOfRecordedNames) {
  const auto V = ReferenceKind::Value;
  const auto Any = ReferenceKind::AnyMeaning;
  // Targets come before values, as in "a = b". Writing to a member only reads its object, so "a.b
  // = c" reads both a and c, and static property names leave no reference. A compound assignment
  // is one ReadWrite entry rather than two, delete leaves the flags at 0, and a declared name is
  // no reference: "let x = x" records just the initializer. An export with a 'from' clause records
  // nothing, because its names belong to the other module.
  struct Row {
    const char* source;
    std::vector<Ref> refs;
  } rows[] = {
      {"a = b;", {{"a", V, Write}, {"b", V, Read}}},
      {"a += b; a &&= b;", {{"a", V, ReadWrite}, {"b", V, Read}, {"a", V, ReadWrite}, {"b", V, Read}}},
      {"a.b = c;", {{"a", V, Read}, {"c", V, Read}}},
      {"a++; --b;", {{"a", V, ReadWrite}, {"b", V, ReadWrite}}},
      {"delete x; typeof y;", {{"x", V, 0}, {"y", V, Read}}},
      {"({ a, [k]: v });", {{"a", V, Read}, {"k", V, Read}, {"v", V, Read}}},
      {"[a, , b] = c;", {{"a", V, Write}, {"b", V, Write}, {"c", V, Read}}},
      {"[a, ...b.c] = d;", {{"a", V, Write}, {"b", V, Read}, {"d", V, Read}}},
      {"({ a: b.c } = o);", {{"b", V, Read}, {"o", V, Read}}},
      {"({ [k]: v } = o);", {{"k", V, Read}, {"v", V, Write}, {"o", V, Read}}},
      {"[a = f()] = r;", {{"a", V, Write}, {"f", V, Read}, {"r", V, Read}}},
      {"for (x in o);", {{"x", V, Write}, {"o", V, Read}}},
      {"let x = x;", {{"x", V, Read}}},
      {"export default x;", {{"x", Any, Read}}},
      {"export default (x + 1);", {{"x", V, Read}}},
      {"let a, b; export { a, b as c };", {{"a", Any, Read}, {"b", Any, Read}}},
      {"export { a } from 'm';", {}},
      {"f(a)(b).c`${d}`;", {{"f", V, Read}, {"a", V, Read}, {"b", V, Read}, {"d", V, Read}}},
      {"a + b * c || d;", {{"a", V, Read}, {"b", V, Read}, {"c", V, Read}, {"d", V, Read}}},
  };
  for (const Row& r : rows) {
    Analysed a = analyse(r.source);
    EXPECT_EQ(refs(a), r.refs) << r.source;
  }
}

TEST(SemanticSymbols, MergesAndFlags) {
  // Two vars: one symbol, the second declaration merged.
  Analysed a = analyse_script("var x; var x; function f() {} var f;");
  sem::SymbolId x = a.b().scope_symbol(sem::ROOT_SCOPE, "x");
  ASSERT_TRUE(x);
  EXPECT_EQ(a.b().symbol(x).flags, SymbolFlags::FunctionScopedVariable);
  // The count covers only declarations after the first, so two vars give 1.
  EXPECT_EQ(a.b().merged_count(x), 1u);
  sem::SymbolId f = a.b().scope_symbol(sem::ROOT_SCOPE, "f");
  // The function and the var share one symbol. The whole flag value is compared, so an extra bit
  // fails as well as a missing one.
  EXPECT_EQ(a.b().symbol(f).flags, 0x8000005u);
  EXPECT_TRUE(a.diagnostics().empty());

  // A var in a block two levels inside a function is recorded in both blocks.
  Analysed b = analyse_script("function g() { { { var v; } } }");
  // Scope 2 is the function, 3 the outer block and 4 the inner one. The lazy entries lie in the
  // blocks the var is hoisted through, not in the function scope where it ends up.
  EXPECT_FALSE(b.b().lazy_symbol(ScopeId{2}, "v"));
  EXPECT_TRUE(b.b().lazy_symbol(ScopeId{3}, "v"));
  EXPECT_TRUE(b.b().lazy_symbol(ScopeId{4}, "v"));

  // A var repeating a simple catch parameter is the same variable.
  Analysed c = analyse_script("try {} catch (e) { { var e; } }");
  // Scope 2 is the try block and 3 the catch clause. The var is hoisted past both the inner block
  // and the catch to the root, so the two symbols are found in different scopes and meet only at
  // their union root.
  sem::SymbolId param = c.b().scope_symbol(ScopeId{3}, "e");
  sem::SymbolId var = c.b().scope_symbol(sem::ROOT_SCOPE, "e");
  ASSERT_TRUE(param && var);
  EXPECT_EQ(c.b().union_root(param), c.b().union_root(var));
  EXPECT_TRUE(c.diagnostics().empty());

  // Function names: expression names in their own scope, if-body functions
  // in theirs with BlockFunction and an Annex B candidate.
  Analysed d = analyse_script("(function n() {}); if (x) function h() {}");
  sem::SymbolId n = d.b().scope_symbol(ScopeId{2}, "n");
  ASSERT_TRUE(n);
  EXPECT_TRUE(d.b().symbol(n).flags & SymbolFlags::FunctionExpressionName);
  sem::SymbolId h = d.b().scope_symbol(ScopeId{3}, "h");
  ASSERT_TRUE(h);
  EXPECT_TRUE(d.b().symbol(h).flags & SymbolFlags::BlockFunction);
  // The size is asserted first because the next line indexes the list. The candidate names the
  // root, the scope where sloppy code would also get a var binding for h.
  ASSERT_EQ(d.b().annex_b().size(), 1u);
  EXPECT_EQ(d.b().annex_b()[0].scope, sem::ROOT_SCOPE);
  EXPECT_TRUE(d.diagnostics().empty());
  // In a module the same if-body is strict: no candidate, a diagnostic.
  Analysed m = analyse("if (x) function h() {}");
  EXPECT_TRUE(m.b().annex_b().empty());
  EXPECT_EQ(m.messages(),
            std::vector<std::string>{"In strict mode code, functions can only be declared at top level or inside a block"});
}

TEST(SemanticSymbols, LocalExportSpecifiersAreRecorded) {
  Analysed a = analyse("let a; export { a }; export { b } from 'm';");
  // Only "export { a }" counts, since b comes from another module and needs no local binding. In
  // the TypeScript source below, even the local specifier is left out of the list.
  EXPECT_EQ(a.b().specifiers_to_check().size(), 1u);
  Analysed s = analyse("let a; export { a };", Options{SourceType::Module, Lang::Ts});
  EXPECT_TRUE(s.b().specifiers_to_check().empty());
}

// A node's entity is the newest of what it opened or declared: scopes keep
// their entries in their own records, names in appended slots, and reads in
// the middle of the walk (enums, interfaces) index only what came before.
TEST(SemanticScopes, NodeEntitiesNameTheNewestScopeOrSymbol) {
  const char* sources[] = {
      "function f(a) { { let x; } try {} catch (e) {} }",
      "enum E { A } function f<T>(p: T) { { let x; } } interface I<T> { m(): T } enum F { B }",
      "class C { static { let s; } m(x = 1) { var x; } } for (const k of []) {}",
  };
  for (const char* src : sources) {
    Analysed a = analyse(src, Options{SourceType::Module, Lang::Ts});
    const Ast& ast = a.parsed_result().ast();
    // Maps each node to the highest scope id opened on it, with 0 for none, which is free because
    // ids start at 1. The loop runs upwards, so a later scope on the same node overwrites an
    // earlier one.
    std::vector<uint32_t> newest(ast.nodes.size(), 0);
    for (uint32_t i = 1; i <= a.b().scope_count(); ++i) newest[a.b().scope(ScopeId{i}).node] = i;
    for (NodeId n = 0; n < ast.nodes.size(); ++n) {
      const sem::NodeEntity e = a.b().entity(n);
      // A scope takes precedence over any symbol on the same node. Without one, a binding
      // identifier must lead to its symbol, while for other nodes the test only rules out a scope.
      if (newest[n]) {
        EXPECT_EQ(e.kind, sem::NodeEntityKind::Scope) << src << " node " << n;
        EXPECT_EQ(e.id, newest[n]) << src << " node " << n;
      } else if (ast.kind(n) == NodeKind::BindingIdentifier) {
        EXPECT_EQ(e.kind, sem::NodeEntityKind::Symbol) << src << " node " << n;
      } else {
        EXPECT_NE(e.kind, sem::NodeEntityKind::Scope) << src << " node " << n;
      }
    }
  }
}

TEST(SemanticSymbols, TypeScriptModuleFilesHaveASourceModuleSymbol) {
  Analysed ts = analyse("let a;", Options{SourceType::Module, Lang::Ts});
  const sem::SourceModuleState* st = ts.b().source_module_state();
  ASSERT_NE(st, nullptr);
  EXPECT_EQ(ts.b().symbol(st->source_module_symbol).flags, 0x440u);
  // The symbol is declared in the root scope, outside the module scope that holds the file's own
  // names such as a.
  EXPECT_EQ(ts.b().declaration(ts.b().symbol(st->source_module_symbol).first_declaration).scope, sem::ROOT_SCOPE);
  EXPECT_EQ(st->implicit_dts_exports, 0);
  // Both conditions are needed: a TypeScript script has no such state, and neither does a
  // JavaScript module.
  Analysed script = analyse("let a;", Options{SourceType::Script, Lang::Ts});
  EXPECT_EQ(script.b().source_module_state(), nullptr);
  Analysed js = analyse("let a;");
  EXPECT_EQ(js.b().source_module_state(), nullptr);
}

}  // namespace
}  // namespace ecma::test
