// JSX elements, fragments, attributes and children: shapes, spans, the name
// check, the scanner hand-over after an element, and deep nesting.
#include "tests/parser/module_helpers.h"

namespace ecma::test {
namespace {

// Wraps an expected expression dump in its statement node, because a JSX element written at the
// top level of a source is parsed as an expression statement.
std::string expr(const std::string& e) { return "(ExpressionStatement " + e + ")"; }
std::string ident(const char* n) { return std::string("(JsxIdentifier '") + n + "')"; }
// Expected dump for an attribute-less <a>...</a> around the given children. The '_' is how the
// tree dump prints an absent node, and '{}' is the opening element's block with nothing to show in
// it.
std::string element_a(const std::string& children) {
  return expr("(JsxElement [" + children + "] (JsxOpeningElement " + ident("a") + " _ {}) (JsxClosingElement " +
              ident("a") + "))");
}

TEST(ModuleJsx, Elements) {
  // A self-closing element has no closing node, so its dump ends in '_', and an attribute without
  // a value prints '_' in the value's place. The 'y\\z' case is the source text y\z: the backslash
  // is no escape in a JSX attribute string and stays in the value. The x={} case expects an error
  // and a full tree together, so that error must not stop the parse.
  const ModuleCase cases[] = {
      {"<a/>", expr("(JsxElement [] (JsxOpeningElement " + ident("a") + " _ :self_closing {}) _)"), {}, kModuleJsx},
      {"<a.b.c></a.b.c>",
       expr("(JsxElement [] (JsxOpeningElement (JsxMemberExpression (JsxMemberExpression (JsxIdentifier 'a') "
            "(JsxIdentifier 'b')) (JsxIdentifier 'c')) _ {}) (JsxClosingElement (JsxMemberExpression "
            "(JsxMemberExpression (JsxIdentifier 'a') (JsxIdentifier 'b')) (JsxIdentifier 'c'))))"),
       {}, kModuleJsx},
      // Matched through the structure, not the text.
      {"<a.b></a . b>", ANY, {}, kModuleJsx},
      {"<a:b c:d=\"e\"></a:b>",
       expr("(JsxElement [] (JsxOpeningElement (JsxNamespacedName (JsxIdentifier 'a') (JsxIdentifier 'b')) _ { "
            "attributes=[(JsxAttribute (JsxNamespacedName (JsxIdentifier 'c') (JsxIdentifier 'd')) (StringLiteral "
            "'e'))]}) (JsxClosingElement (JsxNamespacedName (JsxIdentifier 'a') (JsxIdentifier 'b'))))"),
       {}, kModuleJsx},
      {"<a x=\"1\" y={2} z {...w} ns:attr='v' />",
       expr("(JsxElement [] (JsxOpeningElement (JsxIdentifier 'a') _ :self_closing { attributes=[(JsxAttribute "
            "(JsxIdentifier 'x') (StringLiteral '1')) (JsxAttribute (JsxIdentifier 'y') (JsxExpressionContainer "
            "(NumericLiteral))) (JsxAttribute (JsxIdentifier 'z') _) (JsxSpreadAttribute (IdentifierReference 'w')) "
            "(JsxAttribute (JsxNamespacedName (JsxIdentifier 'ns') (JsxIdentifier 'attr')) (StringLiteral 'v'))]}) _)"),
       {}, kModuleJsx},
      {"<a x={} />",
       expr("(JsxElement [] (JsxOpeningElement (JsxIdentifier 'a') _ :self_closing { attributes=[(JsxAttribute "
            "(JsxIdentifier 'x') (JsxExpressionContainer (JsxEmptyExpression)))]}) _)"),
       {"JSX attribute value cannot be an empty expression"}, kModuleJsx},
      // An element as an attribute value: the token after it is read in tag mode.
      {"<a b=<c></c> d />;",
       expr("(JsxElement [] (JsxOpeningElement (JsxIdentifier 'a') _ :self_closing { attributes=[(JsxAttribute "
            "(JsxIdentifier 'b') (JsxElement [] (JsxOpeningElement (JsxIdentifier 'c') _ {}) (JsxClosingElement "
            "(JsxIdentifier 'c')))) (JsxAttribute (JsxIdentifier 'd') _)]}) _)"),
       {}, kModuleJsx},
      {"<div class=\"x\" data-v='y\\z'/>",
       expr("(JsxElement [] (JsxOpeningElement (JsxIdentifier 'div') _ :self_closing { attributes=[(JsxAttribute "
            "(JsxIdentifier 'class') (StringLiteral 'x')) (JsxAttribute (JsxIdentifier 'data-v') (StringLiteral "
            "'y\\z'))]}) _)"),
       {}, kModuleJsx},
      {"<a x=\"1\"\n y=\n'2' />", ANY, {}, kModuleJsx},
      {"<></>", expr("(JsxFragment [] (JsxOpeningFragment) (JsxClosingFragment))"), {}, kModuleJsx},
      {"x = <a/>;", expr("(AssignmentExpression (IdentifierReference 'x') (JsxElement [] (JsxOpeningElement "
                         "(JsxIdentifier 'a') _ :self_closing {}) _))"),
       {}, kModuleJsx},
      {"<a / >", expr("(JsxElement [] (JsxOpeningElement " + ident("a") + " _ :self_closing {}) _)"), {}, kModuleJsx},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

TEST(ModuleJsx, Children) {
  // Text children keep their whitespace and line breaks, and '>' and '}' are ordinary characters
  // in them. A nested <b> expects '{ attributes=[]}' where the outer <a> expects '{}', though
  // neither has attributes: the block dump leaves a list out only when both its bounds are 0, and
  // prints an empty list whose equal bounds are non-zero. Moving an element within a source can
  // therefore change its expected dump.
  const ModuleCase cases[] = {
      {"<a>hello {name}!</a>",
       element_a("(JsxText 'hello ') (JsxExpressionContainer (IdentifierReference 'name')) (JsxText '!')"), {},
       kModuleJsx},
      {"<a>{}</a>", element_a("(JsxExpressionContainer (JsxEmptyExpression))"), {}, kModuleJsx},
      {"<a>{/* c */}</a>", element_a("(JsxExpressionContainer (JsxEmptyExpression))"), {}, kModuleJsx},
      {"<a>{...items}</a>", element_a("(JsxSpreadChild (IdentifierReference 'items'))"), {}, kModuleJsx},
      {"<a>{a, b}</a>",
       element_a("(JsxExpressionContainer (SequenceExpression [(IdentifierReference 'a') (IdentifierReference 'b')]))"),
       {}, kModuleJsx},
      {"<a>x > y }</a>", element_a("(JsxText 'x > y }')"), {}, kModuleJsx},
      {"<a>\n  <b/>\n</a>",
       element_a("(JsxText '\n  ') (JsxElement [] (JsxOpeningElement (JsxIdentifier 'b') _ :self_closing { "
                 "attributes=[]}) _) (JsxText '\n')"),
       {}, kModuleJsx},
      {"<a><b></b><></></a>",
       element_a("(JsxElement [] (JsxOpeningElement (JsxIdentifier 'b') _ { attributes=[]}) (JsxClosingElement "
                 "(JsxIdentifier 'b'))) (JsxFragment [] (JsxOpeningFragment) (JsxClosingFragment))"),
       {}, kModuleJsx},
      {"<a>é – ü</a>", element_a("(JsxText 'é – ü')"), {}, kModuleJsx},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

TEST(ModuleJsx, Errors) {
  // The messages quote the offending token, or 'end of file' when the input runs out. In <a>text
  // the text is taken as a child first, so the complaint is the same as for a bare <a>. A
  // fragment's '</' must be followed directly by '>', so <></a> fails on the token 'a' and not as
  // a mismatch of names.
  const ModuleCase cases[] = {
      {"<a x=1 />", "", {"Expected string literal or JSX expression for attribute value, but found '1'"}, kModuleJsx},
      {"<a {b} />", "", {"Expected '...' after '{' in JSX spread, but found 'b'"}, kModuleJsx},
      {"<a {...b c} />", "", {"Expected '}' to close JSX spread, but found 'c'"}, kModuleJsx},
      {"<a x={1 2} />", "", {"Expected '}' to close JSX expression, but found '2'"}, kModuleJsx},
      {"<a>", "", {"Expected '</' to close the JSX element, but found 'end of file'"}, kModuleJsx},
      {"<a>text", "", {"Expected '</' to close the JSX element, but found 'end of file'"}, kModuleJsx},
      {"<></a>", "", {"Expected '>' to close JSX closing element, but found 'a'"}, kModuleJsx},
      {"<a></a x>", "", {"Expected '>' to close JSX closing element, but found 'x'"}, kModuleJsx},
      {"<a /x>", "", {"Expected '>' to close JSX opening element, but found 'x'"}, kModuleJsx},
      {"<a b c=\"\" ;", "", {"Expected '>' to close JSX opening element, but found ';'"}, kModuleJsx},
      {"<1/>", "", {"Expected JSX element name, but found '1'"}, kModuleJsx},
      {"<a:1/>", "", {"Expected identifier after ':' in namespaced element name, but found '1'"}, kModuleJsx},
      {"<a./>", "", {"Expected identifier after '.' in JSX member expression, but found '/'"}, kModuleJsx},
      // '.1' in a tag is a number, so the name ends before it.
      {"<a.1/>", "", {"Expected '>' to close JSX opening element, but found '.1'"}, kModuleJsx},
      {"<a b:1/>", "", {"Expected identifier after ':' in namespaced attribute, but found '1'"}, kModuleJsx},
      {"<a>{x;}</a>", "", {"Expected '}' to close JSX expression, but found ';'"}, kModuleJsx},
      {"<a>{...x;}</a>", "", {"Expected '}' to close JSX spread, but found ';'"}, kModuleJsx},
      {"<>x</ />", "", {"Expected '>' to close JSX closing element, but found '/'"}, kModuleJsx},
      {"<a x=\" />", "", {"Unterminated string literal"}, kModuleJsx},
      // Outside the JSX dialects '<' is no operand.
      {"<a/>", "", {"Unexpected token '<'"}},
  };
  for (const ModuleCase& c : cases) check_case(c);
}

TEST(ModuleJsx, ClosingNameMismatch) {
  // The pairs differ in one place at a time: the whole name, the last member, the length, the part
  // after the colon, and the leftmost object. Member names nest to the left, so x.a.b and y.a.b
  // agree on b and on a, and differ only at the innermost object; a comparison that stopped early
  // would accept them.
  const struct {
    const char* source;
    const char* message;
  } cases[] = {
      {"<a></b>", "Expected closing tag for '<a>' but found '</b>'"},
      {"<a.b></a.c>", "Expected closing tag for '<a.b>' but found '</a.c>'"},
      {"<a.b></a>", "Expected closing tag for '<a.b>' but found '</a>'"},
      {"<a:b></a:c>", "Expected closing tag for '<a:b>' but found '</a:c>'"},
      {"<x.a.b></y.a.b>", "Expected closing tag for '<x.a.b>' but found '</y.a.b>'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    Parsed r = parse(c.source, kModuleJsx);
    // Comparing the whole message list also proves there is exactly one diagnostic, which the
    // indexing of diagnostics[0] below relies on.
    ASSERT_EQ(r.messages(), std::vector<std::string>{c.message});
    ASSERT_EQ(r.statements().size(), 1u);  // non-fatal: both elements are built
    const Diagnostic& d = r.out.diagnostics[0];
    EXPECT_EQ(d.help.view(), "JSX opening and closing tags must have matching names");
    ASSERT_EQ(d.labels.size(), 1u);
    EXPECT_EQ(d.labels[0].text.view(), "opening tag");
    // The label starts at the opening name, not at its bracket: '<' is offset 0 in these sources,
    // so the name begins at 1.
    EXPECT_EQ(d.labels[0].start, 1u);
  }
  Parsed r = parse("<a></b>", kModuleJsx);
  // The diagnostic itself points at the closing name, without '</' or '>': in <a></b> that is the
  // range from 5 to 6.
  EXPECT_EQ(r.text(r.diagnostic_span(0)), "b");
}

TEST(ModuleJsx, Spans) {
  Parsed r = parse("<a x={1} y>t{}<b/></a>;", kModuleJsx);
  NodeId el = r.get<node::ExpressionStatement>(r.statement(0)).expression;
  // The element ends at its closing '>'; the semicolon belongs to the statement around it.
  EXPECT_EQ(r.text(r.span(el)), "<a x={1} y>t{}<b/></a>");
  auto e = r.get<node::JsxElement>(el);
  EXPECT_EQ(r.text(r.span(e.opening)), "<a x={1} y>");
  EXPECT_EQ(r.text(r.span(e.closing)), "</a>");
  // The attribute list is not stored in the opening element's own payload. That holds an index
  // into extra_data, where the block is read to get the list's range, and the range is then
  // resolved to node ids.
  auto attrs = r.list(node::JsxOpeningElementBlock::read(r.ast().extra_data,
                                                         r.get<node::JsxOpeningElement>(e.opening).block)
                          .attributes);
  // Fatal on purpose, since the checks below index into the list.
  ASSERT_EQ(attrs.size(), 2u);
  EXPECT_EQ(r.text(r.span(attrs[0])), "x={1}");
  // The value of x is the expression container, so its span takes in the braces and not just the
  // 1.
  EXPECT_EQ(r.text(r.span(r.get<node::JsxAttribute>(attrs[0]).value)), "{1}");
  EXPECT_EQ(r.text(r.span(attrs[1])), "y");
  auto children = r.list(e.children);
  ASSERT_EQ(children.size(), 3u);
  EXPECT_EQ(r.text(r.span(children[0])), "t");
  EXPECT_EQ(r.text(r.span(children[1])), "{}");
  Span empty = r.span(r.get<node::JsxExpressionContainer>(children[1]).expression);
  // An empty expression has a zero-width span sitting between its braces. Here '{' is at 12 and
  // '}' at 13, so start and end are both 13, and widening by one on either side gives 12 to 14,
  // the text "{}".
  EXPECT_EQ(empty.start, empty.end);
  EXPECT_EQ(r.text(Span{empty.start - 1, empty.end + 1}), "{}");
  EXPECT_EQ(r.text(r.span(children[2])), "<b/>");

  Parsed f = parse("<>x</>", kModuleJsx);
  NodeId frag = f.get<node::ExpressionStatement>(f.statement(0)).expression;
  auto fr = f.get<node::JsxFragment>(frag);
  // A fragment's opening and closing are nodes with spans of their own, although neither carries a
  // name.
  EXPECT_EQ(f.text(f.span(fr.opening)), "<>");
  EXPECT_EQ(f.text(f.span(fr.closing)), "</>");
  EXPECT_EQ(f.text(f.span(frag)), "<>x</>");

  // A string value keeps its raw span; the value is the text inside.
  Parsed s = parse("<a b='c d'/>", kModuleJsx);
  NodeId open = s.get<node::JsxElement>(s.get<node::ExpressionStatement>(s.statement(0)).expression).opening;
  NodeId attr = s.list(node::JsxOpeningElementBlock::read(s.ast().extra_data,
                                                          s.get<node::JsxOpeningElement>(open).block)
                           .attributes)[0];
  auto lit = s.get<node::StringLiteral>(s.get<node::JsxAttribute>(attr).value);
  EXPECT_EQ(s.text(lit.value), "c d");
  // The raw bounds run from 5 to 10 in this source and take in both quotes.
  EXPECT_EQ(s.text(Span{lit.raw_start, lit.raw_end}), "'c d'");
}

TEST(ModuleJsx, ScannerAfterTheElement) {
  // In expression position the ordinary scanner takes over after '>':
  // '/' is division and '>' a comparison.
  Parsed r = parse("x = <a/> / 2 > 1;", kModuleJsx);
  EXPECT_EQ(r.diagnostic_count(), 0u);
  // Division binds tighter than the comparison, so the element and 2 form the inner
  // BinaryExpression, which is the left operand of the outer one.
  EXPECT_EQ(dump_deep_statements(r),
            "(ExpressionStatement (AssignmentExpression (IdentifierReference 'x') (BinaryExpression (BinaryExpression "
            "(JsxElement [] (JsxOpeningElement (JsxIdentifier 'a') _ :self_closing {}) _) (NumericLiteral) "
            "operator_=11) (NumericLiteral) operator_=6)))");
  // Comments inside tags and children are recorded once.
  Parsed c = parse("<a /* one */ b>{/* two */}</a>", kModuleJsx);
  EXPECT_EQ(c.diagnostic_count(), 0u);
  // A comment scanned a second time when the scanner changes mode would push this count above two.
  EXPECT_EQ(c.ast().comments.len, 2u);
}

TEST(ModuleJsx, DeepNestingStops) {
  // The parser must report excessive depth as a diagnostic instead of exhausting the call stack.
  // At the larger depth the first source is 7,000,000 bytes: three for each opening tag and four
  // for each closing one.
  for (size_t depth : {size_t(100000), size_t(1000000)}) {
    std::string src;
    for (size_t i = 0; i < depth; ++i) src += "<a>";
    for (size_t i = 0; i < depth; ++i) src += "</a>";
    Parsed r = parse(src, kModuleJsx);
    // Further diagnostics may follow, so the count is only a lower bound; what is fixed is that
    // the depth message comes first.
    ASSERT_GE(r.diagnostic_count(), 1u);
    EXPECT_EQ(r.message(0), "Nesting is too deep");

    // The same limit reached through attribute values instead of children. At depth 2 the source
    // would be <a b=<a b=""/>/>, with the empty string as the innermost value.
    std::string attrs;
    for (size_t i = 0; i < depth; ++i) attrs += "<a b=";
    attrs += "\"\"";
    for (size_t i = 0; i < depth; ++i) attrs += "/>";
    Parsed a = parse(attrs, kModuleJsx);
    ASSERT_GE(a.diagnostic_count(), 1u);
    EXPECT_EQ(a.message(0), "Nesting is too deep");
  }
}

}  // namespace
}  // namespace ecma::test
