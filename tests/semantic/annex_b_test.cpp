// Annex B hoisting of block functions: which candidates become vars of the
// enclosing var scope, how they merge, and the renumbered declarations.
#include <gtest/gtest.h>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

using sem::DeclarationId;
using sem::ScopeId;
using sem::SymbolId;
namespace SymbolFlags = sem::SymbolFlags;

// Runs the hoisting step by itself after the walk, so that the tests see symbols and declarations
// just as that step leaves them. The default is a script because Annex B hoisting applies to
// sloppy code only.
Analysed hoisted(std::string_view source, SourceType type = SourceType::Script) {
  Analysed a = analyse(source, Options{type});
  a.b().hoist_block_functions();
  return a;
}

// The symbol the root scope binds for `name` has a var declaration.
bool root_has_var(Analysed& a, std::string_view name) {
  // The name may be unbound, so the id is tested before its symbol is read. The flag is tested as
  // a bit: a root "let f" is found too, but lacks the bit and counts as not hoisted.
  SymbolId s = a.b().scope_symbol(ScopeId{1}, name);
  return s && (a.b().symbol(s).flags & SymbolFlags::FunctionScopedVariable);
}

TEST(AnnexB, BlockFunctionBecomesVarRightAfterItsDeclaration) {
  Analysed a = hoisted("{ function f() {} } let g;");
  SymbolId var = a.b().scope_symbol(ScopeId{1}, "f");
  ASSERT_TRUE(var);
  EXPECT_EQ(a.b().symbol(var).flags, SymbolFlags::FunctionScopedVariable);
  // The walk made two declarations, f and g. Hoisting inserts the var at index 1, right behind the
  // block function at 0, and so moves g from 1 to 2; ids taken before the step may be stale after
  // it.
  ASSERT_EQ(a.b().declaration_count(), 3u);
  const sem::Declaration& block_fn = a.b().declaration(DeclarationId::of_index(0));
  const sem::Declaration& hoisted_var = a.b().declaration(DeclarationId::of_index(1));
  EXPECT_TRUE(block_fn.flags & SymbolFlags::Function);
  EXPECT_EQ(hoisted_var.symbol, var);
  EXPECT_EQ(hoisted_var.scope, ScopeId{1});
  EXPECT_EQ(hoisted_var.node, block_fn.node);
  EXPECT_EQ(a.b().symbol(var).first_declaration, DeclarationId::of_index(1));
  // The block function and its var stay two symbols, but belong to one union.
  EXPECT_EQ(a.b().union_root(block_fn.symbol), a.b().union_root(var));
  EXPECT_TRUE(a.b().declaration(DeclarationId::of_index(2)).flags & SymbolFlags::BlockScopedVariable);
}

TEST(AnnexB, DecisionsFollowTheActiveBlockers) {
  struct Case {
    const char* source;
    bool hoisted;
  };
  // A blocker counts only while its scope encloses the function: the class f in a closed sibling
  // block does not matter, while a let in an outer block does. A plain catch parameter lets the
  // var through and a destructured one stops it. An async function of the same name in the same
  // block blocks too, and strict code hoists nothing.
  const Case cases[] = {
      {"let f; { function f() {} }", false},
      {"{ let f; { function f() {} } }", false},
      {"{ async function f() {} function f() {} }", false},
      {"{ class f {} } { function f() {} }", true},
      {"try {} catch (f) { { function f() {} } }", true},
      {"try {} catch ({ f }) { { function f() {} } }", false},
      {"{ function arguments() {} }", true},
      {"if (x) function f() {}", true},
      {"let f; if (x) function f() {}", false},
      {"'use strict'; { function f() {} }", false},
  };
  for (const Case& c : cases) {
    Analysed a = hoisted(c.source);
    const bool named_arguments = std::string_view(c.source).find("arguments") != std::string_view::npos;
    EXPECT_EQ(root_has_var(a, named_arguments ? "arguments" : "f"), c.hoisted) << c.source;
  }
}

TEST(AnnexB, TwoBlockFunctionsShareOneVar) {
  Analysed a = hoisted("{ function f() {} function f() {} }");
  SymbolId var = a.b().scope_symbol(ScopeId{1}, "f");
  ASSERT_TRUE(var);
  // The first function creates the var and the second merges into it, so the count leaves out the
  // declaration that made the symbol.
  EXPECT_EQ(a.b().merged_count(var), 1u);  // the second hoisted declaration
}

TEST(AnnexB, ExistingVarIsMergedInto) {
  Analysed a = hoisted("var f; { function f() {} }");
  SymbolId var = a.b().scope_symbol(ScopeId{1}, "f");
  ASSERT_TRUE(var);
  // The symbol must keep a root-scope declaration as its first, not the one in the block.
  EXPECT_EQ(a.b().declaration(a.b().symbol(var).first_declaration).scope, ScopeId{1});
  EXPECT_EQ(a.b().merged_count(var), 1u);
  EXPECT_EQ(a.b().symbol_count(), 2u);  // the var and the block function, nothing new
}

TEST(AnnexB, ArgumentsInsideAFunctionNeedsAnExistingBinding) {
  Analysed a = hoisted("function g() { { function arguments() {} } }");
  // A hoisted var would be a third declaration. At the top level of a script the same function is
  // hoisted.
  EXPECT_EQ(a.b().declaration_count(), 2u);  // g and the block function only
}

TEST(AnnexB, ModulesHaveNoCandidates) {
  Analysed a = hoisted("{ function f() {} }", SourceType::Module);
  // Module code is strict, so no candidate is even recorded. The lookup uses scope 2, where the
  // script tests use the root scope 1.
  EXPECT_TRUE(a.b().annex_b().empty());
  EXPECT_FALSE(a.b().scope_symbol(ScopeId{2}, "f"));
}

}  // namespace
}  // namespace ecma::test
