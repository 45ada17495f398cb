// Test helpers for expressions: a compact S-expression rendering of the tree
// under a node, so that a test states the shape it expects in one string
// ("(- (- a b) c)") instead of walking payloads by hand.
#pragma once

#include <string>

#include "core_helpers.h"
#include "ecma_parser/parser/operators.h"

namespace ecma::test {

// Rendering recurses from the given node and reads raw payload words, so each case relies on where
// its node kind keeps its children. A change to a node's layout must be matched here. The object
// only refers to the parse result, which must outlive it.
class Dumper {
 public:
  explicit Dumper(const Parsed& p) : p_(p) {}

  std::string operator()(NodeId id) const {
    // An absent operand stays visible as "_", so a bare yield gives "(yield _)". The test must
    // come before the payload lookup, because NO_NODE names no node.
    if (id == NO_NODE) return "_";
    const NodeData& d = p_.nodes().payload(id);
    switch (p_.kind(id)) {
      case NodeKind::IdentifierReference:
      case NodeKind::IdentifierName:
      case NodeKind::BindingIdentifier: return std::string(p_.text(StringRef{d.w[0], d.w[1]}));
      case NodeKind::PrivateIdentifier: return "#" + std::string(p_.text(StringRef{d.w[0], d.w[1]}));
      // These kinds print the source under their span, so a number shows as it was spelled and not
      // by its value.
      case NodeKind::NumericLiteral:
      case NodeKind::BigIntLiteral:
      case NodeKind::RegExpLiteral:
      case NodeKind::BooleanLiteral:
      case NodeKind::NullLiteral:
      case NodeKind::ThisExpression:
      case NodeKind::Super: return std::string(p_.text(p_.span(id)));
      case NodeKind::StringLiteral: return "'" + std::string(p_.text(StringRef{d.w[0], d.w[1]})) + "'";
      case NodeKind::BinaryExpression:
        return "(" + std::string(BINARY_OPERATOR_TEXT[d.b(8)]) + " " + (*this)(d.w[0]) + " " + (*this)(d.w[1]) + ")";
      case NodeKind::LogicalExpression:
        return "(" + std::string(LOGICAL_OPERATOR_TEXT[d.b(8)]) + " " + (*this)(d.w[0]) + " " + (*this)(d.w[1]) + ")";
      case NodeKind::AssignmentExpression:
        return "(" + std::string(ASSIGNMENT_OPERATOR_TEXT[d.b(8)]) + " " + (*this)(d.w[0]) + " " + (*this)(d.w[1]) +
               ")";
      case NodeKind::UnaryExpression: return "(" + std::string(UNARY_OPERATOR_TEXT[d.b(4)]) + " " + (*this)(d.w[0]) + ")";
      case NodeKind::UpdateExpression:
        return std::string(d.b(5) ? "(pre" : "(post") + UPDATE_OPERATOR_TEXT[d.b(4)] + " " + (*this)(d.w[0]) + ")";
      case NodeKind::ConditionalExpression:
        return "(? " + (*this)(d.w[0]) + " " + (*this)(d.w[1]) + " " + (*this)(d.w[2]) + ")";
      case NodeKind::SequenceExpression: return "(seq" + list(ListRange{d.w[0], d.w[1]}) + ")";
      case NodeKind::ParenthesizedExpression: return "(paren " + (*this)(d.w[0]) + ")";
      case NodeKind::MemberExpression:
        // Byte 9 marks an optional access and byte 8 a computed one. For a?.[0] both are set,
        // which gives "(?.[] a 0)".
        return std::string(d.b(9) ? "(?." : "(.") + (d.b(8) ? "[] " : " ") + (*this)(d.w[0]) + " " + (*this)(d.w[1]) +
               ")";
      case NodeKind::CallExpression: {
        // The argument range is not in the payload; w[3] is the index in extra_data of the block
        // that holds it.
        auto block = node::CallExpressionBlock::read(p_.ast().extra_data, d.w[3]);
        return std::string(d.b(8) ? "(?call " : "(call ") + (*this)(d.w[0]) + list(block.arguments) + ")";
      }
      // The argument range takes the first two words, so the callee comes from w[2], unlike a
      // call, where it is w[0].
      case NodeKind::NewExpression: return "(new " + (*this)(d.w[2]) + list(ListRange{d.w[0], d.w[1]}) + ")";
      case NodeKind::ChainExpression: return "(chain " + (*this)(d.w[0]) + ")";
      case NodeKind::SpreadElement: return "(... " + (*this)(d.w[0]) + ")";
      case NodeKind::TaggedTemplateExpression: return "(tag " + (*this)(d.w[0]) + " " + (*this)(d.w[2]) + ")";
      case NodeKind::TemplateLiteral: {
        std::string s = "(tpl";
        auto q = p_.list(ListRange{d.w[0], d.w[1]});
        auto e = p_.list(ListRange{d.w[2], d.w[3]});
        // Texts and expressions alternate, starting and ending with a text. With two texts and one
        // expression, `a${b}c` gives "(tpl `a` b `c`)", and the size check skips the expression
        // after the tail.
        for (size_t i = 0; i < q.size(); ++i) {
          s += " `" + std::string(p_.text(StringRef{p_.nodes().payload(q[i]).w[0], p_.nodes().payload(q[i]).w[1]})) +
               "`";
          if (i < e.size()) s += " " + (*this)(e[i]);
        }
        return s + ")";
      }
      case NodeKind::AwaitExpression: return "(await " + (*this)(d.w[0]) + ")";
      case NodeKind::YieldExpression: return std::string(d.b(4) ? "(yield* " : "(yield ") + (*this)(d.w[0]) + ")";
      case NodeKind::MetaProperty: return "(meta " + (*this)(d.w[0]) + " " + (*this)(d.w[1]) + ")";
      case NodeKind::ImportExpression: {
        // The phase prints as a number: the tests expect 0 for import.source, 1 for import.defer
        // and 255 for the forms without a phase. The sync form is a separate flag.
        auto block = node::ImportExpressionBlock::read(p_.ast().extra_data, d.w[3]);
        return "(import" + std::to_string(block.phase) + (d.b(8) ? "sync " : " ") + (*this)(d.w[0]) + " " +
               (*this)(d.w[1]) + ")";
      }
      case NodeKind::ArrowFunctionExpression: return "(arrow)";
      case NodeKind::ArrayExpression: return "(array" + list(ListRange{d.w[0], d.w[1]}) + ")";
      case NodeKind::ObjectExpression: return "(object)";
      case NodeKind::Function: return "(function)";
      case NodeKind::ExpressionStatement: return (*this)(d.w[0]);
      default: return "<" + std::string(node_kind_name(p_.kind(id))) + ">";
    }
  }

  // The space goes before each element, so an empty range adds nothing and f() renders as "(call
  // f)".
  std::string list(ListRange r) const {
    std::string s;
    for (NodeId id : p_.list(r)) s += " " + (*this)(id);
    return s;
  }

 private:
  const Parsed& p_;
};

// The first statement's expression, rendered.
inline std::string first_expression(const Parsed& p) {
  // Input that yields no statement gives a marker text, so the comparison fails readably and
  // statement(0) is not asked for.
  if (p.statements().empty()) return "<no statement>";
  return Dumper(p)(p.statement(0));
}

}  // namespace ecma::test
