// Diagnostics of the walk through the real parser, as text: message and
// span, then each label and its span; one test checks the help text.
#include <gtest/gtest.h>

#include "tests/semantic/semantic_helpers.h"

namespace ecma::test {
namespace {

// One row of the tables below. Order is part of the expectation, since the texts are compared as a
// whole list, and an empty list states that the source must report nothing.
struct Case {
  // The row does not own the text. A source built at run time, such as long_names further down,
  // has to be kept in a variable that outlives the expect_cases call.
  const char* source;
  // The source type changes the answer for the same text: "function f() {} var f;" is silent as a
  // script, but a redeclaration as a module, where top-level functions are lexical bindings.
  SourceType source_type;
  // Each text is the message and its span, then each label after " | " with its own span. Offsets
  // start at zero and the end is exclusive: in "let a; let a;" the second name is "@11-12" and the
  // label points back to "@4-5".
  std::vector<std::string> expected;
};

// Compares what the analysis has collected once analyse() returns. Unlike the alias pass tests, it
// does not call run(), and the language defaults to JavaScript.
void expect_cases(const std::vector<Case>& cases, Lang lang = Lang::Js) {
  for (const Case& c : cases) {
    Analysed a = analyse(c.source, Options{c.source_type, lang});
    // A parser diagnostic would mean that the row tests something else than its author wrote down,
    // for instance a tree cut short by an error. The check does not stop the loop, so the
    // remaining rows still run.
    EXPECT_EQ(a.parsed_result().diagnostic_count(), 0u) << c.source;
    std::vector<std::string> got;
    // The text made here holds messages, spans and labels; the help text is checked on the
    // diagnostics themselves in RedeclarationHelpAndArticles.
    for (size_t i = 0; i < a.diagnostics().size(); ++i) got.push_back(a.describe(i, false));
    // Printing the source matters because the rows have no names: it is what identifies the
    // failing one.
    EXPECT_EQ(got, c.expected) << c.source;
  }
}

// The redeclaration rows turn on which scopes a var passes. It belongs to the function but
// conflicts with a lexical name in any block on its way out, so "{ var x; } let x;" and "let x; {
// var x; }" both fail, each reported at the later declaration. A plain catch parameter tolerates a
// var of its name but not a let, and a destructured one tolerates neither. Repeated parameters
// pass only in sloppy code with a simple list, so "a, a = 1" fails without 'use strict'. The cases
// of a switch share one scope.
TEST(SemanticDiagnostics, WalkOrderTable) {
  // Rows on functions depend on position and mode. A sloppy block may repeat a plain function, but
  // not when one of the two is async, nor in strict code. A function may be the direct body of an
  // if or of a label, but not of a while, nor of a label under an if. The 'arguments' row reports
  // the field initializer and the static block, and passes over the method, which has an arguments
  // object of its own. "obj.eval++" is silent because it assigns to a property, not to the
  // variable.
  expect_cases({
      {"let a; let a;", SourceType::Module, {"Identifier 'a' has already been declared @11-12 | 'a' was first declared as a variable here @4-5 | cannot be redeclared here @11-12"}},
      {"function f() { { var x; } let x; }", SourceType::Script, {"Identifier 'x' has already been declared @30-31 | 'x' was first declared as a variable here @21-22 | cannot be redeclared here @30-31"}},
      {"function f() { let x; { var x; } }", SourceType::Script, {"Identifier 'x' has already been declared @28-29 | 'x' was first declared as a variable here @19-20 | cannot be redeclared here @28-29"}},
      {"try {} catch (e) { var e; }", SourceType::Script, {}},
      {"try {} catch ([e]) { var e; }", SourceType::Script, {"Identifier 'e' has already been declared @25-26 | 'e' was first declared as a catch parameter here @15-16 | cannot be redeclared here @25-26"}},
      {"try {} catch (e) { let e; }", SourceType::Script, {"Identifier 'e' has already been declared @23-24 | 'e' was first declared as a catch parameter here @14-15 | cannot be redeclared here @23-24"}},
      {"function f(a) { let a; }", SourceType::Script, {"Identifier 'a' has already been declared @20-21 | 'a' was first declared as a parameter here @11-12 | cannot be redeclared here @20-21"}},
      {"function f(a = 1) { let a; }", SourceType::Script, {"Identifier 'a' has already been declared @24-25 | 'a' was first declared as a parameter here @11-12 | cannot be redeclared here @24-25"}},
      {"function f(a, a) {}", SourceType::Script, {}},
      {"'use strict'; function f(a, a) {}", SourceType::Script, {"Identifier 'a' has already been declared @28-29 | 'a' was first declared as a parameter here @25-26 | cannot be redeclared here @28-29"}},
      {"function f(a, a = 1) {}", SourceType::Script, {"Identifier 'a' has already been declared @14-15 | 'a' was first declared as a parameter here @11-12 | cannot be redeclared here @14-15"}},
      {"import a from 'x'; var a;", SourceType::Module, {"Identifier 'a' has already been declared @23-24 | 'a' was first declared as an import here @7-8 | cannot be redeclared here @23-24"}},
      {"function f() {} var f;", SourceType::Script, {}},
      {"function f() {} var f;", SourceType::Module, {"Identifier 'f' has already been declared @20-21 | 'f' was first declared as a function here @9-10 | cannot be redeclared here @20-21"}},
      {"function f() {} function f() {}", SourceType::Module, {"Identifier 'f' has already been declared @25-26 | 'f' was first declared as a function here @9-10 | cannot be redeclared here @25-26"}},
      {"{ function f() {} function f() {} }", SourceType::Script, {}},
      {"'use strict'; { function f() {} function f() {} }", SourceType::Script, {"Identifier 'f' has already been declared @41-42 | 'f' was first declared as a function here @25-26 | cannot be redeclared here @41-42"}},
      {"{ async function f() {} function f() {} }", SourceType::Script, {"Identifier 'f' has already been declared @33-34 | 'f' was first declared as a function here @17-18 | cannot be redeclared here @33-34"}},
      {"class A {} class A {}", SourceType::Script, {"Identifier 'A' has already been declared @17-18 | 'A' was first declared as a class here @6-7 | cannot be redeclared here @17-18"}},
      {"let let = 1;", SourceType::Script, {"'let' is not allowed as a variable name in a lexical declaration @4-7"}},
      {"'use strict'; var eval;", SourceType::Script, {"'eval' is not allowed as a binding identifier in strict mode @18-22"}},
      {"function f(a = 1) { 'use strict'; }", SourceType::Script, {"Illegal 'use strict' directive in function with non-simple parameter list @20-33 | non-simple parameter @11-16"}},
      {"function f({a}) { 'use strict'; }", SourceType::Script, {"Illegal 'use strict' directive in function with non-simple parameter list @18-31 | non-simple parameter @11-14"}},
      {"function f(...r) { 'use strict'; }", SourceType::Script, {"Illegal 'use strict' directive in function with non-simple parameter list @19-32 | non-simple parameter @11-15"}},
      {"if (x) function f() {}", SourceType::Script, {}},
      {"while (x) function f() {}", SourceType::Script, {"In non-strict mode code, functions can only be declared at top level, inside a block, or as the body of an if statement @10-25"}},
      {"l: function f() {}", SourceType::Script, {}},
      {"if (x) l: function f() {}", SourceType::Script, {"In non-strict mode code, functions can only be declared at top level, inside a block, or as the body of an if statement @10-25"}},
      {"using x = f();", SourceType::Script, {"'using' is not allowed at the top level of a script @0-14"}},
      {"export { x };", SourceType::Module, {"Export 'x' is not defined @9-10"}},
      {"class A { x = arguments; static { arguments } m() { arguments } }", SourceType::Module, {"'arguments' is not allowed in class field initializers or static blocks @14-23", "'arguments' is not allowed in class field initializers or static blocks @34-43"}},
      {"'use strict'; eval++; --arguments; obj.eval++;", SourceType::Script, {"Cannot assign to 'eval' or 'arguments' in strict mode @14-20", "Cannot assign to 'eval' or 'arguments' in strict mode @22-33"}},
      {"switch (x) { case 1: let a; case 2: let a; }", SourceType::Script, {"Identifier 'a' has already been declared @40-41 | 'a' was first declared as a variable here @25-26 | cannot be redeclared here @40-41"}},
      {"var x; let x;", SourceType::Script, {"Identifier 'x' has already been declared @11-12 | 'x' was first declared as a variable here @4-5 | cannot be redeclared here @11-12"}},
      {"let x; var x;", SourceType::Script, {"Identifier 'x' has already been declared @11-12 | 'x' was first declared as a variable here @4-5 | cannot be redeclared here @11-12"}},
      {"{ let x; { var x; } }", SourceType::Script, {"Identifier 'x' has already been declared @15-16 | 'x' was first declared as a variable here @6-7 | cannot be redeclared here @15-16"}},
      // A scope map reads a name it holds through its symbol's name span: an
      // escaped spelling (kept in the string pool) meets the plain one either way.
      {"let \\u0061; let a;", SourceType::Script, {"Identifier 'a' has already been declared @16-17 | 'a' was first declared as a variable here @4-10 | cannot be redeclared here @16-17"}},
      {"let a; let \\u{61};", SourceType::Script, {"Identifier 'a' has already been declared @11-17 | 'a' was first declared as a variable here @4-5 | cannot be redeclared here @11-17"}},
  });
}

// With three parameters named a, the second and the third are both labelled at 25-26, the first
// one, and not at their predecessor. That row needs 'use strict', while a rest element, a pattern
// or an arrow function forbids repeats in sloppy code as well. The body of a for loop is a scope
// inside the head's, so "let i" there only shadows, whereas "var i" has to pass through the head
// and meets its let. A repeated name in one pattern fails for let and passes for var.
TEST(SemanticDiagnostics, ParametersPatternsAndNestedScopes) {
  // Each repeated parameter is reported once, labelled at the first; class
  // and function expression names live in their own scopes; a for head's
  // lexical binding is a scope of its own that a var in the body meets.
  expect_cases({
      {"'use strict'; function f(a, a, a) {}", SourceType::Script, {"Identifier 'a' has already been declared @28-29 | 'a' was first declared as a parameter here @25-26 | cannot be redeclared here @28-29", "Identifier 'a' has already been declared @31-32 | 'a' was first declared as a parameter here @25-26 | cannot be redeclared here @31-32"}},
      {"(class A { m() { let A; } });", SourceType::Script, {}},
      {"(function f() { var f; });", SourceType::Script, {}},
      {"for (let i;;) { let i; }", SourceType::Script, {}},
      {"for (let i of x) { var i; }", SourceType::Script, {"Identifier 'i' has already been declared @23-24 | 'i' was first declared as a variable here @9-10 | cannot be redeclared here @23-24"}},
      {"l: { let a; } let a;", SourceType::Script, {}},
      {"function f(a, ...a) {}", SourceType::Script, {"Identifier 'a' has already been declared @17-18 | 'a' was first declared as a parameter here @11-12 | cannot be redeclared here @17-18"}},
      {"function f(a, [a]) {}", SourceType::Script, {"Identifier 'a' has already been declared @15-16 | 'a' was first declared as a parameter here @11-12 | cannot be redeclared here @15-16"}},
      {"const f = (a, a) => 1;", SourceType::Script, {"Identifier 'a' has already been declared @14-15 | 'a' was first declared as a parameter here @11-12 | cannot be redeclared here @14-15"}},
      {"try {} catch (e) { let e; }", SourceType::Script, {"Identifier 'e' has already been declared @23-24 | 'e' was first declared as a catch parameter here @14-15 | cannot be redeclared here @23-24"}},
      {"function g() { var x; { let x; } }", SourceType::Script, {}},
      {"let [a, a] = x;", SourceType::Script, {"Identifier 'a' has already been declared @8-9 | 'a' was first declared as a variable here @5-6 | cannot be redeclared here @8-9"}},
      {"var {a, b: a} = x;", SourceType::Script, {}},
  });
}

// The near misses match a reserved word in first letter, last letter and length: "lot" for let,
// "yeild" for yield, "sporic" for static, "accidents" for arguments and "exal" for eval. A check
// that stopped at those three properties would report them. The sloppy row declares eval,
// arguments and interface, and must stay silent. In the export row the names a and b are both new,
// yet "a as b" repeats the exported name b. The last rows place the var one or two blocks deep, so
// the clash is found only if the name is recorded in the scopes it passes.
TEST(SemanticDiagnostics, NewNamesStillMeetEveryBindingCheck) {
  // New names take a shorter road through the binder: the word checks, the
  // duplicate export check and the enclosing-scope redeclarations must all
  // still run on it, near-miss spellings must stay silent.
  expect_cases({
      {"'use strict'; function f(arguments, eval2, implements) { var yield; let static_, package; }", SourceType::Script,
       {"'arguments' is not allowed as a binding identifier in strict mode @25-34",
        "'implements' is reserved in strict mode and cannot be used as a binding identifier @43-53",
        "'yield' is reserved in strict mode and cannot be used as a binding identifier @61-66",
        "'package' is reserved in strict mode and cannot be used as a binding identifier @81-88"}},
      {"function f(eval, arguments, interface, lets) { let le, letx; }", SourceType::Script, {}},
      // Every word's first byte, last byte and length, and names that share all three.
      {"'use strict'; var static, public, private, interface, protected, eval; var lot, yeild, sporic, accidents, exal;",
       SourceType::Script,
       {"'static' is reserved in strict mode and cannot be used as a binding identifier @18-24",
        "'public' is reserved in strict mode and cannot be used as a binding identifier @26-32",
        "'private' is reserved in strict mode and cannot be used as a binding identifier @34-41",
        "'interface' is reserved in strict mode and cannot be used as a binding identifier @43-52",
        "'protected' is reserved in strict mode and cannot be used as a binding identifier @54-63",
        "'eval' is not allowed as a binding identifier in strict mode @65-69"}},
      {"export let a; export var b; export { a as b };", SourceType::Module,
       {"Duplicate export of 'b' @37-43 | first exported here @25-26 | exported again here @37-43"}},
      {"try {} catch ([e]) { { var e; } }", SourceType::Script,
       {"Identifier 'e' has already been declared @27-28 | 'e' was first declared as a catch parameter here @15-16 | cannot be redeclared here @27-28"}},
      {"function f() { { { var x; } } let x; }", SourceType::Script,
       {"Identifier 'x' has already been declared @34-35 | 'x' was first declared as a variable here @23-24 | cannot be redeclared here @34-35"}},
      {"function f(a) { { var a; } const b = 1; { var b; } }", SourceType::Script,
       {"Identifier 'b' has already been declared @46-47 | 'b' was first declared as a variable here @33-34 | cannot be redeclared here @46-47"}},
  });
}

// Looks at the fields directly, since the help text is not part of the compared strings. The
// source yields two redeclarations: a, first bound by the import, and b, declared twice in a
// labelled block. The label enum_ is an ordinary identifier and adds nothing to the list.
TEST(SemanticDiagnostics, RedeclarationHelpAndArticles) {
  Analysed a = analyse("import a from 'x'; var a; enum_: { let b; let b; }");
  // Fatal on purpose: the lines below index both entries, which would read past the end of a
  // shorter list.
  ASSERT_EQ(a.diagnostics().size(), 2u);
  EXPECT_EQ(a.diagnostics()[0].help.view(), "Consider removing or renaming this declaration of 'a'");
  // The article goes with the kind of the first declaration: "an import" here, "a variable" for
  // the next entry.
  EXPECT_EQ(a.diagnostics()[0].labels[0].text.view(), "'a' was first declared as an import here");
  EXPECT_EQ(a.diagnostics()[1].labels[0].text.view(), "'b' was first declared as a variable here");
}

// The outer error covers 10-44 and the inner one 40-41, so order by start position would put them
// the other way round. A parent is checked after its children have been walked, and moving that
// check to the entry of the node would swap the two. The repeated parameter a adds no third entry,
// because the code is sloppy and the list is simple.
TEST(SemanticDiagnostics, ChildrenReportBeforeTheirParent) {
  // The function-position error of the outer declaration follows everything
  // reported inside it.
  expect_cases({{"while (x) function f(a, a) { let b; let b; }", SourceType::Script,
                 {"Identifier 'b' has already been declared @40-41 | 'b' was first declared as a variable here @33-34 | "
                  "cannot be redeclared here @40-41",
                  "In non-strict mode code, functions can only be declared at top level, inside a block, or as the "
                  "body of an if statement @10-44"}}});
}

// The long names are sized to collide. 'l', 65 times 'x' and 't' make 67 bytes, and 67 modulo 64
// is 3, the length of "let"; 'y', 67 times 'x' and 'd' make 69 bytes, which leaves 5, the length
// of "yield". Both get past a filter on length and end letters, and must still be silent. The
// unary plus makes each word an expression, so these rows reach the check for identifier uses ("as
// an identifier") and not the one for bindings.
TEST(SemanticDiagnostics, CheapFiltersKeepEveryCandidate) {
  // The identifier and literal checks skip reading the source for names of
  // other lengths, sloppy code and short literals: every word length, near
  // misses, and literal forms on both sides of the filters. Names of 64
  // bytes or more share the filter's rows of the short words (their length
  // modulo 64), with the words' first and last letters: the full comparison
  // answers them.
  const std::string long_names = "'use strict'; +l" + std::string(65, 'x') + "t, +y" + std::string(67, 'x') + "d;";
  // Among the numbers, 0.5, 10 and 0x1F are ordinary, 08 and 09e3 are decimals with a leading
  // zero, and 010 is an octal literal. The strings separate '\01', an octal escape, from '\n'. In
  // the object, "__proto_" has eight letters and "__proto__x" ten, so neither counts; the quoted
  // and the escaped spelling do, and both are labelled at the first key, 2-14. Parentheses do not
  // hide the variable in "delete (y)". "#p in o" passes because the class declares #p, while #q is
  // declared nowhere.
  expect_cases({
      {"'use strict'; +let, +static, +public, +package, +private, +interface, +protected, +implements, "
       "+yield, +lex, +stat, +publik, +argumentz;",
       SourceType::Script,
       {"'let' is reserved in strict mode and cannot be used as an identifier @15-18",
        "'static' is reserved in strict mode and cannot be used as an identifier @21-27",
        "'public' is reserved in strict mode and cannot be used as an identifier @30-36",
        "'package' is reserved in strict mode and cannot be used as an identifier @39-46",
        "'private' is reserved in strict mode and cannot be used as an identifier @49-56",
        "'interface' is reserved in strict mode and cannot be used as an identifier @59-68",
        "'protected' is reserved in strict mode and cannot be used as an identifier @71-80",
        "'implements' is reserved in strict mode and cannot be used as an identifier @83-93",
        "'yield' is reserved in strict mode and cannot be used as an identifier @96-101"}},
      {"+let, +static, +implements, +yield;", SourceType::Script, {}},
      {long_names.c_str(), SourceType::Script, {}},
      {"'use strict'; 0.5, 7, 10, 1000, 08, 010, 09e3, 0x1F;", SourceType::Script,
       {"Decimals with leading zeros are not allowed in strict mode @32-34",
        "Octal literals are not allowed in strict mode @36-39",
        "Decimals with leading zeros are not allowed in strict mode @41-45"}},
      {"'use strict'; 'ab', '\\01', '\\n';", SourceType::Script, {"Octal escape sequences are not allowed in strict mode. @20-25"}},
      // Keys of nine bytes only are compared with __proto__ (an escaped key by
      // its decoded text); only delete and `in` operators reach their checks.
      {"({__proto__: 1, __proto_: 2, __proto__x: 3, '__proto_': 4, \"__proto__\": 5, \\u005f_proto__: 6});",
       SourceType::Script,
       {"Duplicate '__proto__' property in object literal @59-73 | first defined here @2-14",
        "Duplicate '__proto__' property in object literal @75-92 | first defined here @2-14"}},
      {"'use strict'; delete x; delete (y); void z, typeof w; class C { #p; m(o) { delete this.#p; "
       "return #p in o || #q in o; } }",
       SourceType::Script,
       {"Deleting a variable in strict mode is not allowed @14-22",
        "Deleting a variable in strict mode is not allowed @24-34", "Private properties cannot be deleted @75-89",
        "Private field '#q' must be declared in an enclosing class @109-111"}},
  });
}

// A let, a var and a function each satisfy the check, also when exported under another name such
// as default. The first row has a declaration, but of y, so x is still reported. With "from 'm'"
// the name belongs to the other module, so no local binding is looked up and the missing x is no
// error.
TEST(SemanticDiagnostics, ScriptsAndCommonJsHaveNoLocalExportCheck) {
  // An export list in a script is a parse error; the undefined-export check
  // itself only runs for modules.
  expect_cases({{"export { x }; let y;", SourceType::Module, {"Export 'x' is not defined @9-10"}},
                {"let x; export { x };", SourceType::Module, {}},
                {"var x; export { x };", SourceType::Module, {}},
                {"function g() {} export { g as default };", SourceType::Module, {}},
                {"export { x } from 'm';", SourceType::Module, {}}});
}

}  // namespace
}  // namespace ecma::test
