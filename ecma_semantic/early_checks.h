// Early errors that depend on where a node stands rather than on bindings:
// statement targets and labels, strict-mode and loop-head checks, module item
// placement and duplicates, expression placement (super, private names,
// await, yield, delete, __proto__, legacy numbers, reserved words) and the
// class-body checks.
//
// Every check is a plain function over the builder, called by the visitor of
// its node after the node's children, while the node is still on top of
// node_stack. None keeps state of its own besides the builder's maps: the
// placement rules read node_stack, which holds the path from the root.
#pragma once

#include <string_view>

#include "ecma_semantic/builder_impl.h"

namespace ecma::sem {

// ---- labels, break, continue, switch ----
void visit_label_identifier(SemanticBuilder& b, NodeId label);
void check_break_statement(SemanticBuilder& b, NodeId node);
void check_continue_statement(SemanticBuilder& b, NodeId node);
void check_duplicate_label(SemanticBuilder& b, NodeId node);
void check_duplicate_default_clause(SemanticBuilder& b, NodeId node);

// ---- strict mode and loop heads ----
void check_with_statement(SemanticBuilder& b, NodeId node);
void check_for_in_of_declaration(SemanticBuilder& b, NodeId left, bool is_for_in);
void check_for_await_in_static_block(SemanticBuilder& b, NodeId node);
void check_pattern_eval_arguments(SemanticBuilder& b, NodeId target);
void check_strict_octal_escape(SemanticBuilder& b, NodeId string);

// ---- module items ----
void check_module_item_position(SemanticBuilder& b, NodeId node, std::string_view top_level_text,
                                std::string_view nested_text);
void check_export_named_declaration(SemanticBuilder& b, NodeId node);
void check_duplicate_export_name(SemanticBuilder& b, std::string_view name, NodeId node);
void check_duplicate_import_attribute(SemanticBuilder& b, ListRange attributes);
void check_export_assignment_expression(SemanticBuilder& b, NodeId expression);

// ---- expressions ----
void check_member_expression(SemanticBuilder& b, NodeId member);
void check_delete_operand(SemanticBuilder& b, NodeId unary);
void check_private_in_expression(SemanticBuilder& b, NodeId expression);
void check_duplicate_proto(SemanticBuilder& b, NodeId object);
void check_super_call(SemanticBuilder& b, NodeId call);
void check_await_expression(SemanticBuilder& b, NodeId await_expression);
void check_yield_expression(SemanticBuilder& b, NodeId yield_expression);
void check_strict_numeric_literal(SemanticBuilder& b, NodeId literal);
void check_strict_reserved_word(SemanticBuilder& b, std::string_view name, NodeId node, std::string_view role);
void report_reserved_await(SemanticBuilder& b, NodeId node, std::string_view message);

// ---- classes ----
// The private name a member declares (text without '#'), if any.
bool class_member_private_name(const Ast& ast, NodeId member, std::string_view& name);
// Whether a class body on node_stack declares the private name.
bool private_name_in_scope(const SemanticBuilder& b, std::string_view name);
// Opens and closes the private names of a class body (before its members are
// visited and when it is popped).
void enter_class_private_names(SemanticBuilder& b, NodeId body);
void leave_class_private_names(SemanticBuilder& b);
// Duplicate constructors, duplicate private names and static `prototype`,
// after the members were visited.
void check_class_body(SemanticBuilder& b, NodeId body);

}  // namespace ecma::sem
