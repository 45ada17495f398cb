// TypeScript types: operators, primary and keyword types, references and
// type arguments, tuples, members, mapped types, queries, import and infer
// types, with their diagnostics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/parser/types_helpers.h"

namespace ecma::test {
namespace {

// Checks how single types are parsed by placing each in a `let x: …;` declaration through
// annotation_of and comparing the printed type and the messages. expect_shapes wants a given tree
// and no messages; expect_messages wants a given list of messages and ignores the tree, so some
// cases that recover get a shape check of their own. Offsets count from the start of the
// declaration, so a type begins at 7 and the closing ';' can turn up in a message. The last test
// calls one recovery method on a Parser directly.
struct ShapeCase {
  const char* type;
  const char* shape;
};

// A case needs both the right tree and an empty message list, so a form that the parser repairs
// with a report belongs in a separate check and not in this table.
void expect_shapes(const std::vector<ShapeCase>& cases) {
  for (const ShapeCase& c : cases) {
    AnnotatedType a = annotation_of(c.type);
    EXPECT_EQ(a.shape, c.shape) << c.type;
    EXPECT_EQ(a.messages, Messages{}) << c.type;
  }
}

// The list is complete and in order of reporting. Where parsing fails, a specific message often
// comes first and 'Expected a type' follows, added by the enclosing types as the failure passes
// through them.
struct MessageCase {
  const char* type;
  Messages messages;
};

// Whole lists are compared, so one follow-up message too many fails the case just as a wrong text
// does.
void expect_messages(const std::vector<MessageCase>& cases) {
  for (const MessageCase& c : cases) EXPECT_EQ(annotation_of(c.type).messages, c.messages) << c.type;
}

TEST(TsTypes, Operators) {
  // The cases fix how tightly operators bind. Suffixes come before `keyof`, so `keyof T[]` is the
  // operator on an array, but a leading '!' comes before them, so `!string[]` is an array of the
  // marked type. '&' binds tighter than '|', and a leading '|' or '&' still makes a union or
  // intersection of one member. `abstract` is a plain name unless `new` follows it.
  expect_shapes({
      {"| B", "(UnionType [B])"},
      {"& B", "(IntersectionType [B])"},
      {"| & B | C", "(UnionType [(IntersectionType [B]) C])"},
      {"A & B | C & D", "(UnionType [(IntersectionType [A B]) (IntersectionType [C D])])"},
      {"A | B & C", "(UnionType [A (IntersectionType [B C])])"},
      {"A | & B", "(UnionType [A (IntersectionType [B])])"},
      {"keyof A | B", "(UnionType [(TypeOperator A) B])"},
      {"keyof T[]", "(TypeOperator (ArrayType T))"},
      {"T[][]", "(ArrayType (ArrayType T))"},
      {"T[K]", "(IndexedAccessType T K)"},
      {"A extends B ? C : D", "(ConditionalType A B C D)"},
      {"A extends (B extends C ? D : E) ? F : G", "(ConditionalType A (ParenthesizedType (ConditionalType B C D E)) F G)"},
      {"A extends [B extends C ? D : E] ? F : G", "(ConditionalType A (TupleType [(ConditionalType B C D E)]) F G)"},
      {"(a: T) => U", "(FunctionType _ _ (FormalParameters [(FormalParameter a (TypeAnnotation T))] _ kind=3) (TypeAnnotation U))"},
      {"(this: X) => Y", "(FunctionType _ (ThisParameter (TypeAnnotation X)) (FormalParameters [] _ kind=3) (TypeAnnotation Y))"},
      {"<T>() => T", "(FunctionType (TypeParameterDeclaration [(TypeParameter T _ _)]) _ (FormalParameters [] _ kind=3) (TypeAnnotation T))"},
      {"new () => T", "(ConstructorType _ (FormalParameters [] _ kind=3) (TypeAnnotation T))"},
      {"abstract new () => T", "(ConstructorType _ (FormalParameters [] _ kind=3) (TypeAnnotation T) :abstract)"},
      {"abstract", "abstract"},
      {"T?", "(JsDocNullableType T :postfix)"},
      {"T!", "(JsDocNonNullableType T :postfix)"},
      {"?string", "(JsDocNullableType string)"},
      {"!string[]", "(ArrayType (JsDocNonNullableType string))"},
      {"(?)", "(ParenthesizedType (JsDocUnknownType))"},
      {"([a]) => 1", "(FunctionType _ _ (FormalParameters [(FormalParameter (ArrayPattern [a] _) _)] _ kind=3) (TypeAnnotation (LiteralType 1)))"},
      {"({ a = 1 }) => 1",
       "(FunctionType _ _ (FormalParameters [(FormalParameter (ObjectPattern [(BindingProperty a (AssignmentPattern a 1) :shorthand)] _) _)] _ kind=3) (TypeAnnotation (LiteralType 1)))"},
      {"([a])[]", "(ArrayType (ParenthesizedType (TupleType [a])))"},
      {"(string)", "(ParenthesizedType string)"},
      // After '(' the bytes decide the common openings as the lookahead does.
      {"( a ,b) =>U", "(FunctionType _ _ (FormalParameters [(FormalParameter a _) (FormalParameter b _)] _ kind=3) (TypeAnnotation U))"},
      {"(a?: T, b = 1) => U",
       "(FunctionType _ _ (FormalParameters [(FormalParameter a (TypeAnnotation T) :optional) (FormalParameter b _)] _ kind=3) (TypeAnnotation U))"},
      {"(a) => U", "(FunctionType _ _ (FormalParameters [(FormalParameter a _)] _ kind=3) (TypeAnnotation U))"},
      {"(...a: T[]) => U", "(FunctionType _ _ (FormalParameters [] (FormalParameterRest [] a (TypeAnnotation (ArrayType T))) kind=3) (TypeAnnotation U))"},
      {"(a)[]", "(ArrayType (ParenthesizedType a))"},
      {"(A | B)", "(ParenthesizedType (UnionType [A B]))"},
      {"(typeof a)", "(ParenthesizedType (TypeQuery a _))"},
      {"(aVeryLongParameterName: T) => U",
       "(FunctionType _ _ (FormalParameters [(FormalParameter aVeryLongParameterName (TypeAnnotation T))] _ kind=3) (TypeAnnotation U))"},
  });
}

// With preserve_parens off, both pairs of parentheses vanish, yet the array must still apply to
// the whole union and not to B alone. The default options keep one ParenthesizedType for each
// pair.
TEST(TsTypes, ParenthesesRemovedUnlessPreserved) {
  Options o{SourceType::Module, Lang::Ts};
  o.preserve_parens = false;
  Parsed p = parse("let x: ((A | B))[];", o);
  EXPECT_EQ(type_shape(p, annotated_type(p)), "(ArrayType (UnionType [A B]))");
  EXPECT_EQ(annotation_of("((A | B))[]").shape, "(ArrayType (ParenthesizedType (ParenthesizedType (UnionType [A B]))))");
}

TEST(TsTypes, OperatorDiagnostics) {
  const std::string type_b = "Expected a type, but found 'b'";
  // Some messages let the parse go on and stand alone, such as the conditional ones. Others end it
  // and gather one 'Expected a type' per level: `((;` gives three, one for the type itself and one
  // for each '('. `(a: T) U` is already known to be a function by its ':' and asks for '=>', while
  // `(a) U` is a finished type, so the complaint comes from the statement.
  expect_messages({
      {"A extends B C : D", {"Expected '?' in a conditional type, but found 'C'"}},
      {"A extends B ? C D", {"Expected ':' in a conditional type, but found 'D'"}},
      {"new (this: X) => Y", {"A 'this' parameter is not allowed here"}},
      {"(a: T) U", {"Expected '=>' in function type, but found 'U'"}},
      {"(a) U", {"Expected a semicolon or an implicit semicolon after a statement, but found 'U'"}},
      {"((;", {"Expected a type, but found ';'", "Expected a type, but found ';'", "Expected a type, but found ';'"}},
      {"A[B", {"Expected ']' to close an indexed access type, but found ';'", "Expected a type, but found ';'"}},
      {"A.'s'", {"Expected an identifier after '.', but found ''s''", "Expected a type, but found ''s''"}},
      {"A.1", {"Expected a semicolon or an implicit semicolon after a statement, but found '.1'"}},
      {"- x", {"Expected a type, but found '-'"}},
  });
  AnnotatedType conditional = annotation_of("A extends B C : D");
  // The tree is the one that `A extends B ? C : D` would give: the '?' is reported and the parse
  // goes on as if it had been there.
  EXPECT_EQ(conditional.shape, "(ConditionalType A B C D)");
  AnnotatedType ctor = annotation_of("new (this: X) => Y");
  // The type starts at 7 and its '(' is the fifth character, so the span starts at 11. It covers
  // the nine characters of `(this: X)`, parentheses included.
  EXPECT_EQ(ctor.parsed.diagnostic_span(0), (Span{11, 20}));
  // The help texts of the non-fatal conditional messages.
  EXPECT_EQ(conditional.parsed.help(0), "A conditional type is written 'T extends U ? X : Y'");
}

TEST(TsTypes, LineBreaksEndSuffixes) {
  // `[]` and `!y` can each start a statement, so after a line break they must not be read as an
  // array suffix or a postfix '!'. Only the first declaration is checked, hence the loose count of
  // statements.
  for (const char* s : {"let x: A\n[]", "let x: A\n!y"}) {
    Parsed p = parse_ts(s);
    ASSERT_GE(p.statements().size(), 1u) << s;
    EXPECT_EQ(type_shape(p, annotated_type(p)), "A") << s;
  }
  Parsed no_conditional = parse_ts("let x: A\nextends");
  // Two statements mean that `extends` was not drawn into the type as the start of a conditional.
  // The messages are not looked at.
  EXPECT_EQ(no_conditional.statements().size(), 2u);
}

TEST(TsTypes, PrimaryAndKeywordTypes) {
  // A keyword type becomes an ordinary name when a '.' follows, even after blanks, a comment or a
  // line break, so the parser has to look past those before it settles on the keyword. In the
  // template type the text pieces number one more than the types, three against two here, and the
  // last piece carries the tail flag.
  expect_shapes({
      {"string.Foo", "(QualifiedName string Foo)"},
      {"string /* c */ .Foo", "(QualifiedName string Foo)"},
      {"string\n.Foo", "(QualifiedName string Foo)"},
      // What follows a keyword type after blanks: '.', a punctuator, a word, the end.
      {"string \t .Foo", "(QualifiedName string Foo)"},
      {"string \t| null", "(UnionType [string null])"},
      {"number ?", "(JsDocNullableType number :postfix)"},
      {"string ", "string"},
      {"string[]", "(ArrayType string)"},
      {"stringx", "stringx"},
      {"n\\u0075ll", "null"},
      {"\\u0061ny", "any"},
      {"-1", "(LiteralType (UnaryExpression 1))"},
      {"-1n", "(LiteralType (UnaryExpression 1n))"},
      {"'s' | 1 | true | `t`", "(UnionType [(LiteralType 's') (LiteralType 1) (LiteralType true) (LiteralType (TemplateLiteral [(TemplateElement :tail)] []))])"},
      {"this", "this"},
      {"unique symbol", "(TypeOperator symbol operator_=1)"},
      {"readonly T[]", "(TypeOperator (ArrayType T) operator_=2)"},
      {"`a${string}b${number}c`",
       "(TemplateLiteralType [(TemplateElement) (TemplateElement) (TemplateElement :tail)] [string number])"},
      {"A<(default)>", "(TypeReference A (TypeParameterInstantiation [(ParenthesizedType default)]))"},
      {"(if)", "(ParenthesizedType if)"},
      {"asserts", "asserts"},
      {"void | null | undefined | never | unknown | object | bigint | boolean | symbol",
       "(UnionType [void null undefined never unknown object bigint boolean symbol])"},
  });
  expect_messages({
      {"A<(if)>", {"Expected a type, but found 'if'"}},
      {"Array<if>", {"Expected a type, but found 'if'"}},
      {"tru\\u0065", {"Keywords cannot contain escape characters"}},
      {"`a${string b`", {"Expected '}' to close template type interpolation, but found 'b'", "Expected a type, but found 'b'"}},
  });
  AnnotatedType escaped_true = annotation_of("tru\\u0065");
  // The literal is kept in spite of the message, and it prints the source text with its escape,
  // not the word it spells.
  EXPECT_EQ(escaped_true.shape, "(LiteralType tru\\u0065)");
}

TEST(TsTypes, ReferencesAndTypeArguments) {
  // Reserved words are fine as names after a '.', so `A.if.class` passes. Tokens made of two
  // brackets have to be shared: in `Foo<<T>(x: T) => T>` the first '<' opens the arguments and the
  // second the function's type parameters, and in `Array<Array<number>>` each list takes one '>'.
  expect_shapes({
      {"A.if.class", "(QualifiedName (QualifiedName A if) class)"},
      {"A<B,>", "(TypeReference A (TypeParameterInstantiation [B]))"},
      {"Array<Array<number>>", "(TypeReference Array (TypeParameterInstantiation [(TypeReference Array (TypeParameterInstantiation [number]))]))"},
      {"Foo<<T>(x: T) => T>",
       "(TypeReference Foo (TypeParameterInstantiation [(FunctionType (TypeParameterDeclaration [(TypeParameter T _ _)]) _ (FormalParameters [(FormalParameter x (TypeAnnotation T))] _ kind=3) (TypeAnnotation T))]))"},
      {"A<B>[]", "(ArrayType (TypeReference A (TypeParameterInstantiation [B])))"},
  });
  AnnotatedType empty = annotation_of("A<>");
  // The reference keeps an argument list with no entries, so `A<>` can still be told from a plain
  // `A` in the tree.
  EXPECT_EQ(empty.shape, "(TypeReference A (TypeParameterInstantiation []))");
  EXPECT_EQ(empty.messages, Messages{"A type argument list cannot be empty"});
  // `A<>` starts at 7, which puts the '>' at 9. The report marks that token, the place where an
  // argument was due.
  EXPECT_EQ(empty.parsed.diagnostic_span(0), (Span{9, 10}));
  // Only the first message is compared here; a comma may follow an argument, as in `A<B,>`, but
  // cannot take the place of one.
  EXPECT_EQ(annotation_of("A<,>").messages[0], "Expected a type, but found ','");
  EXPECT_EQ(annotation_of("A<B").messages,
            (Messages{"Expected '>' to close a type argument list, but found ';'", "Expected a type, but found ';'"}));

  // '>=' gives up its '>' and the '=' starts the initializer.
  Parsed split = parse_ts("let x: Array<T>= y;");
  // Without the split, `>=` would be one token, the list would lack its end and the initializer
  // its '='.
  EXPECT_EQ(split.messages(), Messages{});
  EXPECT_EQ(type_shape(split, first_declarator(split)),
            "(VariableDeclarator x (TypeAnnotation (TypeReference Array (TypeParameterInstantiation [T]))) y)");
  // A '<' on the next line ends the reference.
  Parsed next_line = parse_ts("let x: A\n<B>c;");
  EXPECT_EQ(next_line.statements().size(), 2u);
  // The '<' left over from the first line starts an assertion, `<B>c`, and so proves that it was
  // not used up as an argument list.
  EXPECT_EQ(type_shape(next_line, next_line.get<node::ExpressionStatement>(next_line.statement(1)).expression),
            "(TypeAssertion B c)");
  // The one "Expected a type" per level holds on the fast path and the
  // general path alike.
  EXPECT_EQ(annotation_of("(A.'s')").messages,
            (Messages{"Expected an identifier after '.', but found ''s''", "Expected a type, but found ''s''",
                      "Expected a type, but found ''s''"}));
}

TEST(TsTypes, Tuples) {
  // After a first word and a '?', the next token decides: a ':' makes the word a label, as in
  // `[a?: string]`, and otherwise the '?' makes the type optional, as in `[a, b?]`. Labels may be
  // type keywords, as in `[string: number]`. The place of '...' shows in the nesting: before a
  // label the RestType holds the member, after the ':' the member holds the RestType.
  expect_shapes({
      {"[]", "(TupleType [])"},
      {"[A,]", "(TupleType [A])"},
      {"[a, b?]", "(TupleType [a (OptionalType b)])"},
      {"[a?: string]", "(TupleType [(NamedTupleMember a string :optional)])"},
      {"[a: string?]", "(TupleType [(NamedTupleMember a (OptionalType string))])"},
      {"[...rest: string[]]", "(TupleType [(RestType (NamedTupleMember rest (ArrayType string)))])"},
      {"[a: ...string[]]", "(TupleType [(NamedTupleMember a (RestType (ArrayType string)))])"},
      {"[string?]", "(TupleType [(OptionalType string)])"},
      {"[string: number]", "(TupleType [(NamedTupleMember string number)])"},
      {"[...if: T]", "(TupleType [(RestType (NamedTupleMember if T))])"},
      {"[a.b<c>?]", "(TupleType [(OptionalType (TypeReference (QualifiedName a b) (TypeParameterInstantiation [c])))])"},
  });
  // `[if: T]` has one message because its label is reported and then accepted. The other cases end
  // the type, so each has a second message. In `[a ? b]` the '?' is followed by neither ':' nor
  // the end of an element, so it is left over and reported where the ']' should be.
  expect_messages({
      {"[if: T]", {"Expected a type, but found 'if'"}},
      {"[,]", {"Expected a type, but found ','", "Expected a type, but found ','"}},
      {"[a b]", {"Expected ']' to close a tuple type, but found 'b'", "Expected a type, but found 'b'"}},
      {"[a:]", {"Expected a type, but found ']'", "Expected a type, but found ']'"}},
      {"[a ? b]", {"Expected ']' to close a tuple type, but found '?'", "Expected a type, but found '?'"}},
  });
  // A reserved word as a label still yields a full member, which the message list alone would not
  // show.
  EXPECT_EQ(annotation_of("[if: T]").shape, "(TupleType [(NamedTupleMember if T)])");
  // The replaced postfix node stays in the store, unreferenced.
  AnnotatedType optional = annotation_of("[b?]");
  // This is a reference to a part of `optional`, so `optional` has to stay alive for the lines
  // below.
  const Parsed& op = optional.parsed;
  NodeId element = op.list(op.get<node::TsTupleType>(annotated_type(op)).elements)[0];
  NodeId inner = op.get<node::TsOptionalType>(element).type;
  // Node ids are handed out in order. `b` is stored first and the postfix node right after it, so
  // the replaced node is found at the id of `b` plus one, although the tuple now holds the
  // TsOptionalType.
  EXPECT_EQ(optional.parsed.kind(inner + 1), NodeKind::TsJsDocNullableType);
}

TEST(TsTypes, Members) {
  // `readonly`, `get`, `set` and `new` are plain member names when a ':', '?' or, except for
  // `new`, a '(' comes next. A line break matters only for some: `readonly` followed by a break is
  // a member of its own, while `get` followed by a break is still an accessor. After '[' a name
  // with a ':' makes an index signature, and a name with ']' a computed property.
  expect_shapes({
      {"{ a; b, c\n d }",
       "(TypeLiteral [(PropertySignature a _) (PropertySignature b _) (PropertySignature c _) (PropertySignature d _)])"},
      {"{ readonly a: T, readonly: T, readonly?: T }",
       "(TypeLiteral [(PropertySignature a (TypeAnnotation T) :readonly) (PropertySignature readonly (TypeAnnotation T)) (PropertySignature readonly (TypeAnnotation T) :optional)])"},
      {"{ readonly\n a }", "(TypeLiteral [(PropertySignature readonly _) (PropertySignature a _)])"},
      // The word after a modifier, told from its bytes or by a scan: long,
      // escaped, non-ASCII, a punctuator after blanks.
      {"{ readonly \t aMemberNameLongerThanSixteen: T; readonly \\u0062: T; readonly \xc3\xa9: T; readonly x\\u0079 }",
       "(TypeLiteral [(PropertySignature aMemberNameLongerThanSixteen (TypeAnnotation T) :readonly) "
       "(PropertySignature b (TypeAnnotation T) :readonly) (PropertySignature \xc3\xa9 (TypeAnnotation T) :readonly) "
       "(PropertySignature xy _ :readonly)])"},
      {"{ readonly ?: T; readonly [k]: T; readonly\t: T }",
       "(TypeLiteral [(PropertySignature readonly (TypeAnnotation T) :optional) (PropertySignature k (TypeAnnotation T) :computed :readonly) (PropertySignature readonly (TypeAnnotation T))])"},
      {"{ get  x(): T; set \t[k](v: T); get (): T }",
       "(TypeLiteral [(MethodSignature x _ kind=1) (MethodSignature k _ kind=2 :computed) (MethodSignature get _)])"},
      {"{ get x(): T; get\n y(): T; get: T }",
       "(TypeLiteral [(MethodSignature x _ kind=1) (MethodSignature y _ kind=1) (PropertySignature get (TypeAnnotation T))])"},
      {"{ (): T; new (): T; <U>(u: U): U }",
       "(TypeLiteral [(CallSignatureDeclaration _ _ (FormalParameters [] _ kind=3) (TypeAnnotation T)) (ConstructSignatureDeclaration _ (FormalParameters [] _ kind=3) (TypeAnnotation T)) (CallSignatureDeclaration (TypeParameterDeclaration [(TypeParameter U _ _)]) _ (FormalParameters [(FormalParameter u (TypeAnnotation U))] _ kind=3) (TypeAnnotation U))])"},
      {"{ new: T; new?(): T }",
       "(TypeLiteral [(PropertySignature new (TypeAnnotation T)) (MethodSignature new _ :optional)])"},
      {"{ new\t(): T; new<U>(): U; new <U>(): U }",
       "(TypeLiteral [(ConstructSignatureDeclaration _ (FormalParameters [] _ kind=3) (TypeAnnotation T)) "
       "(ConstructSignatureDeclaration (TypeParameterDeclaration [(TypeParameter U _ _)]) (FormalParameters [] _ kind=3) (TypeAnnotation U)) "
       "(ConstructSignatureDeclaration (TypeParameterDeclaration [(TypeParameter U _ _)]) (FormalParameters [] _ kind=3) (TypeAnnotation U))])"},
      {"{ [k: string]: T; [k]: T }",
       "(TypeLiteral [(IndexSignature [(IndexSignatureParameter k (TypeAnnotation string))] (TypeAnnotation T)) (PropertySignature k (TypeAnnotation T) :computed)])"},
      {"{ readonly [k: string]: T }",
       "(TypeLiteral [(IndexSignature [(IndexSignatureParameter k (TypeAnnotation string))] (TypeAnnotation T) :readonly)])"},
  });
  AnnotatedType semicolon = annotation_of("{ a; }");
  auto literal = semicolon.parsed.get<node::TsTypeLiteral>(annotated_type(semicolon.parsed));
  // The member `a` starts at 9, two past the start of the type, and ends at 11. Its span therefore
  // takes in the ';' that closes it.
  EXPECT_EQ(semicolon.parsed.span(semicolon.parsed.list(literal.members)[0]), (Span{9, 11}));

  // In `{ a` the ';' of the declaration serves as the separator after `a`, so the parser runs into
  // the end of the file. A '<<' is not split after a member name, unlike in `Foo<<T>(x: T) => T>`.
  // Index signatures with a wrong number of parameters, or with a trailing comma, are reported
  // once and kept.
  expect_messages({
      {"{ a b }", {"Expected ';', ',', or newline between type members, but found 'b'", "Expected a type, but found 'b'"}},
      {"{ m<<T>() => T>(): void }",
       {"Expected ';', ',', or newline between type members, but found '<<'", "Expected a type, but found '<<'"}},
      {"{ a", {"Expected '}' to close an object-type body, but found 'end of file'", "Expected a type, but found 'end of file'"}},
      {"{ set x(v): void }", {"A 'set' accessor cannot have a return type annotation"}},
      {"{ new (this: T): T }", {"A 'this' parameter is not allowed here", "Expected a type, but found ':'"}},
      {"{ []: T }", {"An index signature must have exactly one parameter"}},
      {"{ [a: string, b: number]: T }", {"An index signature must have exactly one parameter and no trailing comma"}},
      {"{ [a: string, ]: T }", {"An index signature must have exactly one parameter and no trailing comma"}},
      {"{ [a: string; }",
       {"Expected ']' to close an index signature parameter list, but found ';'", "Expected a type, but found ';'"}},
      {"{ [a: string] }", {"Expected ':' after index signature parameters, but found '}'", "Expected a type, but found '}'"}},
  });
  // Every parameter of a multi-parameter index signature is in its run once,
  // and none is listed as a member.
  EXPECT_EQ(annotation_of("{ [a: string, b: number]: T; c }").shape,
            "(TypeLiteral [(IndexSignature [(IndexSignatureParameter a (TypeAnnotation string)) (IndexSignatureParameter b (TypeAnnotation number))] (TypeAnnotation T)) (PropertySignature c _)])");
  // With nothing between the brackets the signature is still built, with no parameters and its
  // value type in place.
  EXPECT_EQ(annotation_of("{ []: T }").shape, "(TypeLiteral [(IndexSignature [] (TypeAnnotation T))])");
}

TEST(TsTypes, MappedTypes) {
  // The word `in` after the name makes a mapped type; with ':' or ']' there, the same opening is
  // an index signature or a computed property. For both modifiers the printed number is 1 for the
  // bare form, 2 with '+' and 3 with '-', and nothing is printed when the modifier is absent. The
  // value type is not printed either, so these cases do not check it.
  expect_shapes({
      {"{ [K in T]: V }", "(MappedType K T)"},
      {"{ readonly [K in T]?: V }", "(MappedType K T optional=1 readonly=1)"},
      {"{ -readonly [K in keyof T]-?: T[K] }", "(MappedType K (TypeOperator T) optional=3 readonly=3)"},
      {"{ +readonly [K in T]+?: V; }", "(MappedType K T optional=2 readonly=2)"},
      {"{ [K in T], }", "(MappedType K T)"},
      {"{ [k: string]: V }", "(TypeLiteral [(IndexSignature [(IndexSignatureParameter k (TypeAnnotation string))] (TypeAnnotation V))])"},
      {"{ [K]: V }", "(TypeLiteral [(PropertySignature K (TypeAnnotation V) :computed)])"},
  });
  AnnotatedType as = annotation_of("{ [K in T as N] }");
  auto mapped = as.parsed.get<node::TsMappedType>(annotated_type(as.parsed));
  // The name after `as` and the value type are kept in the block and not in the node, so they have
  // to be read from extra_data.
  auto block = node::TsMappedTypeBlock::read(as.parsed.ast().extra_data, mapped.block);
  EXPECT_EQ(type_shape(as.parsed, block.name_type), "N");
  // The value may be left out, as here and in `{ [K in T], }`. Code that reads value_type has to
  // allow for NO_NODE.
  EXPECT_EQ(block.value_type, NO_NODE);
  // A mapped type holds one entry, so a second member is reported where the '}' is due. A sign
  // needs its modifier: a '+' after the ']' must be followed by '?', and a '-' directly before the
  // '[' is not taken as the start of a mapped type.
  expect_messages({
      {"{ [K in T]: V; a: B }", {"Expected '}' to close a mapped type, but found 'a'", "Expected a type, but found 'a'"}},
      {"{ [K in T]+: V }", {"Expected '?' after '+' or '-' in a mapped type, but found ':'", "Expected a type, but found ':'"}},
      {"{ -[K in T]: V }", {"Unexpected token '-' as signature key", "Expected a type, but found '-'"}},
  });
}

TEST(TsTypes, QueriesImportsAndInfer) {
  // The `extends` after `infer U` is a constraint unless it starts a conditional of its own. In
  // `(infer U extends string ? 1 : 2)` the parentheses allow a conditional and a '?' follows, so U
  // has no constraint. In `T extends infer U extends string ? A : B` the '?' belongs to the outer
  // conditional, so `string` becomes the constraint of U.
  expect_shapes({
      {"typeof a.b<T>", "(TypeQuery (QualifiedName a b) (TypeParameterInstantiation [T]))"},
      {"typeof this", "(TypeQuery this _)"},
      {"typeof this.x", "(TypeQuery (QualifiedName this x) _)"},
      {"typeof import('m')", "(TypeQuery (ImportType 'm' _ _ _) _)"},
      {"import('m', { with: x }).A.B<C>",
       "(ImportType 'm' (ObjectExpression [(ObjectProperty with x)]) (QualifiedName A B) (TypeParameterInstantiation [C]))"},
      {"import('m',)", "(ImportType 'm' _ _ _)"},
      {"T extends [infer U extends string] ? U : never",
       "(ConditionalType T (TupleType [(InferType (TypeParameter U string _))]) U never)"},
      {"T extends (infer U extends string ? 1 : 2) ? 3 : 4",
       "(ConditionalType T (ParenthesizedType (ConditionalType (InferType (TypeParameter U _ _)) string (LiteralType 1) (LiteralType 2))) (LiteralType 3) (LiteralType 4))"},
      {"T extends infer U extends string ? A : B", "(ConditionalType T (InferType (TypeParameter U string _)) A B)"},
  });
  // The import forms stop at the first wrong token and add the follow-up message. `infer if` is
  // reported once, since the name is used anyway.
  expect_messages({
      {"import(m)", {"Expected a string literal, but found 'm'", "Expected a type, but found 'm'"}},
      {"import 'm'", {"Expected '(' after 'import' in an import type, but found ''m''", "Expected a type, but found ''m''"}},
      {"import('m' 'n')", {"Expected ')' to close an import type, but found ''n''", "Expected a type, but found ''n''"}},
      {"infer if", {"'if' is reserved and cannot be used as a binding identifier"}},
  });
  // The reserved word is kept as the parameter's name, so later code still finds a whole
  // InferType.
  EXPECT_EQ(annotation_of("infer if").shape, "(InferType (TypeParameter if _ _))");
  // '<<' opens no arguments after a query; a '<' on the next line neither.
  EXPECT_NE(annotation_of("typeof a<<T>() => void>").messages, Messages{});
  EXPECT_EQ(parse_ts("let x: typeof a\n<T>y;").statements().size(), 2u);
}

}  // namespace
}  // namespace ecma::test

namespace ecma::test {
namespace {

// The recovery the type alias uses when `intrinsic` goes on: a reference
// with arguments or a suffix chain, reported but not fatal.
TEST(TsTypes, IntrinsicRecovery) {
  // `result` is the kind of the node that the recovery must hand back, which depends on what
  // follows the word: arguments give a reference, and a suffix gives the array around it.
  struct Case {
    const char* source;
    NodeKind result;
  };
  // In the third case the '<' is on the next line. The recovery still takes it as arguments,
  // although an ordinary reference such as `A` ends at a line break.
  for (const Case& c : {Case{"intrinsic<T>", NodeKind::TsTypeReference}, Case{"intrinsic[]", NodeKind::TsArrayType},
                        Case{"intrinsic\n<T>", NodeKind::TsTypeReference}}) {
    Arena arena;
    std::string src = c.source;
    Parser p = primed_parser(arena, src, Options{SourceType::Module, Lang::Ts});
    // The token is copied, not referred to, because the step to the next token overwrites p.token
    // and the recovery still needs the word.
    const Token intrinsic = p.token;
    // The test plays the caller's part: the keyword node is already stored when the recovery
    // starts, and the parser stands on the token after the word.
    NodeId node = p.push_node(Span{intrinsic.start, intrinsic.end}, node::TsIntrinsicKeyword{});
    ASSERT_TRUE(p.bump_token());
    ParseResult r = p.recover_ts_intrinsic_type(intrinsic, node);
    // Success is required although a diagnostic was added. ASSERT keeps the test from reading a
    // node out of a failed result.
    ASSERT_TRUE(r.is_ok()) << c.source;
    EXPECT_EQ(p.node_kind(r.node), c.result) << c.source;
    // The next line reads entry 0, so the test has to stop here if nothing was reported.
    ASSERT_GE(p.diagnostics.size(), 1u);
    // The expected text is 44 characters long, so the message is compared up to there and its
    // ending may vary.
    EXPECT_EQ(p.diagnostics[0].diagnostic.message.view().substr(0, 44), "Expected a semicolon after an intrinsic type") << c.source;
    // The recovery has to build a new node and leave this one as it is; rewriting it in place
    // would change the kind seen through the old id.
    EXPECT_EQ(p.node_kind(node), NodeKind::TsIntrinsicKeyword);  // left in the store
  }
}

}  // namespace
}  // namespace ecma::test
