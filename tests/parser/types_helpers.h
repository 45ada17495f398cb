// Test helpers for TypeScript types: a compact rendering of a type tree
// ("(Union [A (Intersection [B C])])": names as their text, references
// without arguments as their name, keyword types as their keyword, the "Ts"
// prefix dropped), and shorthands that parse one annotation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tests/parser/core_helpers.h"

namespace ecma::test {

inline void type_shape_into(const Parsed& r, NodeId id, std::string& out);

inline void type_shape_list(const Parsed& r, ListRange range, std::string& out) {
  out += "[";
  bool first = true;
  for (NodeId c : r.list(range)) {
    if (!first) out += " ";
    first = false;
    type_shape_into(r, c, out);
  }
  out += "]";
}

inline void type_shape_into(const Parsed& r, NodeId id, std::string& out) {
  if (id == NO_NODE) {
    out += "_";
    return;
  }
  const NodeKind k = r.kind(id);
  const NodeData& d = r.nodes().payload(id);
  switch (k) {
    case NodeKind::IdentifierReference:
    case NodeKind::IdentifierName:
    case NodeKind::BindingIdentifier: out += r.text(StringRef{d.w[0], d.w[1]}); return;
    case NodeKind::TsTypeReference:
      if (d.w[1] == NO_NODE) {
        type_shape_into(r, d.w[0], out);
        return;
      }
      break;
    case NodeKind::TsAnyKeyword: case NodeKind::TsUnknownKeyword: case NodeKind::TsNeverKeyword:
    case NodeKind::TsVoidKeyword: case NodeKind::TsNullKeyword: case NodeKind::TsUndefinedKeyword:
    case NodeKind::TsStringKeyword: case NodeKind::TsNumberKeyword: case NodeKind::TsBigIntKeyword:
    case NodeKind::TsBooleanKeyword: case NodeKind::TsSymbolKeyword: case NodeKind::TsObjectKeyword:
    case NodeKind::TsIntrinsicKeyword: case NodeKind::TsThisType: case NodeKind::NumericLiteral:
    case NodeKind::BigIntLiteral: case NodeKind::BooleanLiteral: case NodeKind::StringLiteral:
    case NodeKind::ThisExpression:
      out += r.text(r.span(id));
      return;
    default: break;
  }
  std::string_view name = node_kind_name(k);
  if (name.substr(0, 2) == "Ts") name.remove_prefix(2);
  out += "(";
  out += name;
  switch (k) {
#define ECMA_NODE(name, number, category, expr) case NodeKind::name: {
#define ECMA_ID(f, p) \
  out += " ";         \
  type_shape_into(r, d.w[p], out);
#define ECMA_LIST(f, p) \
  out += " ";           \
  type_shape_list(r, ListRange{d.w[p], d.w[(p) + 1]}, out);
#define ECMA_BYTE(f, p) \
  if (d.b(p)) out += " " #f "=" + std::to_string(d.b(p));
#define ECMA_FLAG(f, p) \
  if (d.b(p)) out += " :" #f;
#define ECMA_END(name) \
  break;               \
  }
#include "ecma_ast/node_kinds.def"
    default: break;
  }
  out += ")";
}

inline std::string type_shape(const Parsed& r, NodeId id) {
  std::string s;
  type_shape_into(r, id, s);
  return s;
}

inline Parsed parse_lang(std::string_view source, Lang lang) { return parse(source, Options{SourceType::Module, lang}); }

// The type of the first declarator's annotation of `let x: <type>;`.
struct AnnotatedType {
  Parsed parsed;
  std::string shape;  // empty when the parse failed
  std::vector<std::string> messages;
};

// The first declarator of the first statement (a variable declaration).
inline NodeId first_declarator(const Parsed& r) {
  return r.list(r.get<node::VariableDeclaration>(r.statement(0)).declarators)[0];
}

// The annotated type of the first declarator.
inline NodeId annotated_type(const Parsed& r) {
  NodeId annotation = r.get<node::VariableDeclarator>(first_declarator(r)).type_annotation;
  return r.get<node::TsTypeAnnotation>(annotation).type;
}

inline AnnotatedType annotation_of(std::string_view type, Lang lang = Lang::Ts) {
  AnnotatedType a{parse_lang("let x: " + std::string(type) + ";", lang), {}, {}};
  a.messages = a.parsed.messages();
  if (!a.parsed.parts.ok) return a;
  a.shape = type_shape(a.parsed, annotated_type(a.parsed));
  return a;
}

// The first statement's expression, or the statement itself.
inline std::string first_statement_shape(const Parsed& r) {
  if (!r.parts.ok || r.statements().empty()) return "";
  NodeId s = r.statement(0);
  if (r.kind(s) == NodeKind::ExpressionStatement) return type_shape(r, r.get<node::ExpressionStatement>(s).expression);
  return type_shape(r, s);
}

}  // namespace ecma::test
