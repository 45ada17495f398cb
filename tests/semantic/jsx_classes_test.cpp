// JSX tag references and class scopes, inspected on the builder's tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

using sem::ScopeId;
using sem::ScopeKind;
using sem::SymbolId;
namespace SymbolFlags = sem::SymbolFlags;

// "name:flags" of every reference, in walk order.
std::vector<std::string> references(Analysed& a) {
  std::vector<std::string> out;
  const Ast& ast = a.parsed_result().ast();
  for (const sem::Reference& r : a.b().reference_list()) {
    const NodeData& d = ast.nodes.payload(r.node());  // every identifier kind keeps its name in w0, w1
    // A reference to Foo whose flags are 1 becomes "Foo:1". Flags are cast to unsigned so they
    // print as a number.
    out.push_back(std::string(ast.text(StringRef{d.w[0], d.w[1]})) + ":" + std::to_string(unsigned(r.flags())));
  }
  return out;
}

Analysed jsx(std::string_view source) { return analyse(source, Options{SourceType::Module, Lang::Jsx}); }

TEST(JsxReferences, IntrinsicTagsRecordNothing) {
  struct Case {
    const char* source;
    std::vector<std::string> refs;
  };
  // A plain lowercase, hyphenated or namespaced tag and `this` leave no reference, while a member
  // tag counts by its leftmost name even in lowercase, so `<a.b/>` gives "a:1". An element with a
  // closing tag lists its name twice, before its attributes and after its children.
  const Case cases[] = {
      {"<div><span/><my-element/></div>;", {}},
      {"<Foo/>; <_Foo/>; <$x/>;", {"Foo:1", "_Foo:1", "$x:1"}},
      {"<\xC3\xA9l/>;", {"\xC3\xA9l:1"}},
      {"<Foo.Bar.Baz/>; <a.b/>;", {"Foo:1", "a:1"}},
      {"<this/>; <this.x/>; <svg:rect/>;", {}},
      {"<Foo a={x}>{y}</Foo>;", {"Foo:1", "x:1", "y:1", "Foo:1"}},
      {"<Foo a={/* c */} {...s}>{/* d */}</Foo>;", {"Foo:1", "s:1", "Foo:1"}},
      {"<><A/>{b}</>;", {"A:1", "b:1"}},
  };
  for (const Case& c : cases) {
    Analysed a = jsx(c.source);
    EXPECT_EQ(references(a), c.refs) << c.source;
    EXPECT_TRUE(a.diagnostics().empty()) << c.source;
  }
}

TEST(JsxReferences, MemberTagIsRecordedAtTheInnermostIdentifier) {
  Analysed a = jsx("<Foo.Bar.Baz/>;");
  ASSERT_EQ(a.b().reference_list().size(), 1u);
  const sem::Reference& r = a.b().reference_list()[0];
  EXPECT_EQ(a.parsed_result().ast().kind(r.node()), NodeKind::JsxIdentifier);
  // Offset 1 is the F right after `<`; Bar starts at 5 and Baz at 9, so the reference sits on the
  // leftmost name.
  EXPECT_EQ(a.parsed_result().ast().span(r.node()).start, 1u);
}

TEST(JsxReferences, LongMemberTagChainsWalkInALoop) {
  std::string tag = "A";
  // 100000 links would cost as many nested calls if the walk recursed per link.
  for (int i = 0; i < 100000; ++i) tag += ".b";
  Analysed a = jsx("<" + tag + "/>;");
  EXPECT_TRUE(a.diagnostics().empty());
  EXPECT_EQ(references(a), std::vector<std::string>{"A:1"});
}

TEST(ClassScopes, NamesAndBlocks) {
  Analysed a = analyse("let C = class D { static { var v; } m() {} }; class E {}");
  sem::SemanticBuilder& b = a.b();
  // The class expression's name lives in its own class scope.
  ScopeId class_scope{};
  // Scope ids start at 1, so the bound is inclusive. The first class scope must be D's: E's would
  // hold no "D" and fail the lookup below.
  for (uint32_t i = 1; i <= b.scope_count(); ++i)
    if (b.scope(ScopeId{i}).kind == ScopeKind::Class) {
      class_scope = ScopeId{i};
      break;
    }
  // A default ScopeId tests false, so the test stops here instead of indexing with it when no
  // class scope was found.
  ASSERT_TRUE(class_scope);
  EXPECT_EQ(b.scope(class_scope).strict, 1);
  SymbolId d = b.scope_symbol(class_scope, "D");
  ASSERT_TRUE(d);
  // Masking with both bits leaves the symbol free to carry other flags.
  EXPECT_EQ(b.symbol(d).flags & (SymbolFlags::Class | SymbolFlags::ClassExpressionName),
            SymbolFlags::Class | SymbolFlags::ClassExpressionName);
  // Scope 2 is the module scope, where the top-level `let C` and `class E` are declared.
  EXPECT_FALSE(b.scope_symbol(ScopeId{2}, "D"));
  // A class declaration binds in the enclosing scope.
  EXPECT_TRUE(b.scope_symbol(ScopeId{2}, "E"));
  // A static block is its own var scope.
  EXPECT_FALSE(b.scope_symbol(ScopeId{2}, "v"));
  bool found_block = false;
  for (uint32_t i = 1; i <= b.scope_count(); ++i) {
    const sem::Scope& s = b.scope(ScopeId{i});
    if (s.kind != ScopeKind::StaticBlock) continue;
    found_block = true;
    EXPECT_EQ(s.var_scope, ScopeId{i});
    EXPECT_TRUE(b.scope_symbol(ScopeId{i}, "v"));
  }
  // Without this check the loop would pass with nothing tested if no static block scope existed.
  EXPECT_TRUE(found_block);
}

TEST(ClassScopes, ExportedClassIsMarkedExported) {
  Analysed a = analyse("export class A { m() { var x; } }");
  SymbolId s = a.b().scope_symbol(ScopeId{2}, "A");
  ASSERT_TRUE(s);
  // Only the Exported bit is tested; the name itself still binds in the module scope.
  EXPECT_TRUE(a.b().symbol(s).flags & SymbolFlags::Exported);
}

}  // namespace
}  // namespace ecma::test
