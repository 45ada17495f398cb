// The scope tree and the visitors that own scopes of their own: directives
// (strictness and the non-simple-parameters error), function bodies, blocks
// and catch clauses; plus the ambient-context test and the stack guard.
//
// Scopes are fixed-size records appended to one arena vector, each holding
// its own (empty until a name arrives) name maps.

#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// Appends a scope under the current one and makes it current. Ids are positions plus one: the
// first scope has position 0 and id 1, which leaves 0 for "no scope". With own_var_scope false
// there must be a current scope, since its var_scope is copied.
ScopeId SemanticBuilder::new_scope(NodeId node, ScopeKind kind, bool own_var_scope, uint8_t strict,
                                   uint8_t non_arrow) {
  // Growth (rare) is out of line and comes back here, so that the common
  // path calls nothing and keeps no registers to save. The record is the
  // node's entity entry as well (see entity): no slot is appended.
  if (scopes.len == scopes.cap) [[unlikely]]
    return new_scope_after_growth(node, kind, own_var_scope, strict, non_arrow);
  const uint32_t len = scopes.len;
  const ScopeId id{len + 1};
  const ScopeId parent = current_scope;
  const ScopeId var = own_var_scope ? id : scopes.data[parent.index()].var_scope;
  scopes.data[len] = Scope{node, parent, ScopeId{}, var, kind, strict, non_arrow, 1, node_entity_slots.len, {}, nullptr};
  scopes.len = len + 1;
  current_scope = id;
  return id;
}

ScopeId SemanticBuilder::new_scope_after_growth(NodeId node, ScopeKind kind, bool own_var_scope, uint8_t strict,
                                                uint8_t non_arrow) {
  // Past this length the id, len + 1, would wrap round to 0 and read as "no scope".
  if (scopes.len == 0xFFFFFFFFu) throw_limit("length exceeds index type range");
  scopes.reserve(1);
  return new_scope(node, kind, own_var_scope, strict, non_arrow);
}

// The new scope inherits the strictness of the current one. Function bodies and module blocks
// collect their own `var` names; other kinds pass them to the enclosing var scope.
ScopeId SemanticBuilder::push_scope(NodeId node, ScopeKind kind) {
  bool own = kind == ScopeKind::FunctionBody || kind == ScopeKind::TsModuleBlock;
  return new_scope(node, kind, own, scope_ref(current_scope).strict, 0);
}

// Strictness comes from the caller and is not inherited here, so the caller must already have
// counted in the strictness of the surroundings. The last argument marks the scope as belonging to
// a non-arrow function.
ScopeId SemanticBuilder::push_function_scope(NodeId node, bool strict) {
  return new_scope(node, ScopeKind::Function, true, strict ? 1 : 0, 1);
}

// Closes every scope in a row that was opened for this node, since one node may own several. It
// stops at the root, at another node's scope, or at a type-level scope even of the same node. If
// the node opened none, nothing changes.
void SemanticBuilder::pop_scopes_of_node(NodeId node) {
  while (current_scope != ROOT_SCOPE) {
    const Scope& s = scope_ref(current_scope);
    if (s.node != node || is_type_level_scope(s.kind)) return;
    if (!s.parent) fatal("non-root scopes have a parent");
    current_scope = s.parent;
  }
}

// Closes exactly one scope, whatever node it belongs to; calling it at the root is fatal.
void SemanticBuilder::leave_to_parent() {
  ScopeId p = scope_ref(current_scope).parent;
  if (!p) fatal("non-root scopes have a parent");
  current_scope = p;
}

bool SemanticBuilder::in_ambient_context() const {
  if (ast.lang == Lang::Dts) return true;
  if (node_stack.size() < 2) return false;
  // The top of the stack is left out: with three nodes the loop tests positions 1 and 0. A
  // declaration's own `declare` therefore does not count while it is on top, only that of a node
  // around it.
  for (size_t i = node_stack.size() - 1; i-- > 0;) {
    NodeId n = node_stack[i];
    switch (kind(n)) {
      case NodeKind::VariableDeclaration:
        if (payload<node::VariableDeclaration>(n).declare) return true;
        break;
      case NodeKind::TsEnumDeclaration:
        if (payload<node::TsEnumDeclaration>(n).declare) return true;
        break;
      case NodeKind::Class:
        if (payload<node::Class>(n).declare) return true;
        break;
      case NodeKind::TsFunction:
        if (payload<node::TsFunction>(n).declare) return true;
        break;
      case NodeKind::TsTypeAliasDeclaration:
        if (payload<node::TsTypeAliasDeclaration>(n).declare) return true;
        break;
      case NodeKind::TsInterfaceDeclaration:
        if (payload<node::TsInterfaceDeclaration>(n).declare) return true;
        break;
      case NodeKind::TsGlobalDeclaration:
        if (payload<node::TsGlobalDeclaration>(n).declare) return true;
        break;
      case NodeKind::TsModuleDeclaration:
        if (payload<node::TsModuleDeclaration>(n).declare) return true;
        break;
      default:
        break;
    }
  }
  return false;
}

// Reports once per builder, at the first node found too deep; later calls add nothing. The result
// is always false.
bool SemanticBuilder::report_nesting_too_deep(NodeId n) {
  if (!nesting_reported) {
    nesting_reported = true;
    push_static(span(n), text::NestingTooDeep);
  }
  return false;
}

namespace {

// The parameter list of a Function or arrow owner, or NO_NODE.
NodeId owner_parameters(const Ast& ast, NodeId owner) {
  switch (ast.kind(owner)) {
    case NodeKind::Function:
      return ast.block<node::FunctionBlock>(ast.get<node::Function>(owner).block).params;
    case NodeKind::ArrowFunctionExpression:
      return ast.get<node::ArrowFunctionExpression>(owner).params;
    default:
      return NO_NODE;
  }
}

// A TsParameterProperty stands for its inner parameter.
NodeId unwrap_parameter(const Ast& ast, NodeId item) {
  if (ast.kind(item) == NodeKind::TsParameterProperty) return ast.get<node::TsParameterProperty>(item).parameter;
  return item;
}

}  // namespace

void SemanticBuilder::visit_directive(NodeId directive) {
  bool use_strict = is_use_strict(directive);
  // Set before the string is visited, so that the scope is already strict when its escapes are
  // checked and for everything in the body that follows.
  if (use_strict) scope_ref(current_scope).strict = 1;
  NodeFrame frame(*this, directive);
  NodeId string = payload<node::Directive>(directive).expression;
  if (string != NO_NODE) {
    NodeFrame s(*this, string);
    if (checks) check_strict_octal_escape(string);
  }
  if (!use_strict || !(checks & CheckMask::UseStrictNonSimpleParameters)) return;
  // Finds the nearest function around the directive. Reaching Program first means a top-level
  // directive, which has no parameters to check.
  for (size_t i = node_stack.size(); i-- > 0;) {
    NodeId n = node_stack[i];
    NodeKind k = kind(n);
    if (k == NodeKind::Program) return;
    if (k != NodeKind::Function && k != NodeKind::ArrowFunctionExpression) continue;
    NodeId params = owner_parameters(ast, n);
    if (params == NO_NODE) return;
    const node::FormalParameters p = payload<node::FormalParameters>(params);
    // A rest element is blamed ahead of anything before it: for `({a}, ...r)` the label marks
    // `...r`. Without one, the first offender in source order is taken, so `(a, b = 1, {c})` marks
    // `b = 1`.
    NodeId offending = p.rest;
    if (offending == NO_NODE) {
      for (NodeId item : node_list(p.items)) {
        NodeId param = unwrap_parameter(ast, item);
        if (kind(param) != NodeKind::FormalParameter) continue;
        const node::FormalParameter fp = payload<node::FormalParameter>(param);
        // The default is tested before the pattern, so `{a} = {}` is blamed as a whole parameter
        // and not just for its pattern.
        if (node_block<node::FormalParameterBlock>(fp.block).initializer != NO_NODE) {
          offending = param;
          break;
        }
        if (fp.pattern != NO_NODE && kind(fp.pattern) != NodeKind::BindingIdentifier) {
          offending = fp.pattern;
          break;
        }
      }
    }
    if (offending != NO_NODE) {
      Span o = span(offending);
      push_static(span(directive), text::IllegalUseStrict,
                  DiagnosticExtras::with_label(text::NonSimpleParameter, o.start, o.end));
    }
    return;
  }
}

// True if a parameter has a default, or if its pattern or the rest's holds a default or a computed
// key at any depth the scan reaches. `(a, {b})` gives false, `(a, {[k]: b})` true.
bool SemanticBuilder::params_contain_expression(NodeId params) const {
  const node::FormalParameters p = payload<node::FormalParameters>(params);
  for (NodeId item : node_list(p.items)) {
    NodeId param = unwrap_parameter(ast, item);
    if (kind(param) != NodeKind::FormalParameter) continue;
    const node::FormalParameter fp = payload<node::FormalParameter>(param);
    if (node_block<node::FormalParameterBlock>(fp.block).initializer != NO_NODE) return true;
    // A plain name (most parameters) holds no expression: no pattern scan.
    if (fp.pattern != NO_NODE && kind(fp.pattern) != NodeKind::BindingIdentifier &&
        pattern_contains_expression(fp.pattern))
      return true;
  }
  if (p.rest != NO_NODE) {
    NodeId arg = payload<node::FormalParameterRest>(p.rest).argument;
    if (arg != NO_NODE && pattern_contains_expression(arg)) return true;
  }
  return false;
}

bool SemanticBuilder::pattern_contains_expression(NodeId n) const {
  // An explicit stack (patterns nest as deep as the parser allows); it
  // lives on the native stack until a pattern needs more room.
  NodeId local[32];
  HeapVec<NodeId> spill;
  uint32_t top = 0;
  auto push = [&](NodeId id) {
    // The vector takes over only when the 32 local slots are full. Pops empty it first, so the
    // local slots stay full while it holds anything, and the two act as one stack.
    if (top < 32) local[top++] = id;
    else spill.push_back(id);
  };
  push(n);
  // For `[a, {b: c = 1}]` the array pushes `a` and the object, the object pushes `c = 1`, and that
  // AssignmentPattern ends the search with true. Kinds that are not patterns push nothing.
  while (top || !spill.empty()) {
    NodeId p;
    if (!spill.empty()) {
      p = spill.back();
      spill.pop_back();
    } else {
      p = local[--top];
    }
    switch (kind(p)) {
      case NodeKind::AssignmentPattern:
        return true;
      case NodeKind::BindingRestElement:
        push(payload<node::BindingRestElement>(p).argument);
        break;
      case NodeKind::ArrayPattern: {
        const node::ArrayPattern a = payload<node::ArrayPattern>(p);
        if (a.rest != NO_NODE) push(a.rest);
        for (NodeId e : node_list(a.elements))
          if (e != NO_NODE) push(e);
        break;
      }
      case NodeKind::ObjectPattern: {
        const node::ObjectPattern o = payload<node::ObjectPattern>(p);
        for (NodeId prop : node_list(o.properties)) {
          if (kind(prop) != NodeKind::BindingProperty) continue;
          const node::BindingProperty bp = payload<node::BindingProperty>(prop);
          // The key's expression is enough whatever the value is, so the value need not be looked
          // at.
          if (bp.computed) return true;
          if (bp.value != NO_NODE) push(bp.value);
        }
        break;
      }
      default:
        break;
    }
  }
  return false;
}

void SemanticBuilder::visit_function_body(NodeId body, bool params_expression) {
  // Without parameter expressions (nearly every function) the body opens no
  // scope: nothing to close, no parameters to union.
  // The other road stays out of line, so that this one saves no registers.
  if (params_expression) return visit_function_body_with_scope(body);
  NodeFrame frame(*this, body);
  const node::FunctionBody b = payload<node::FunctionBody>(body);
  // Directives go first so that "use strict" is in force before any statement is checked.
  for (NodeId d : node_list(b.directives)) visit_directive(d);
  visit_statement_list(b.statements);
}

// Gives the body a scope below the parameters' one, because closures in parameter expressions must
// not see the body's variables. Afterwards a body `var` that repeats a parameter is joined to that
// parameter.
void SemanticBuilder::visit_function_body_with_scope(NodeId body) {
  {
    ScopeId function_scope = current_scope;
    ScopeId body_scope = push_scope(body, ScopeKind::FunctionBody);
    // Looked up again by id after the push, since growing the scope vector can move the records
    // and a reference taken earlier would dangle.
    scope_ref(function_scope).link = body_scope;
  }
  NodeFrame frame(*this, body);
  // Must outlive the union below, which reads the body's names through current_scope. Being
  // declared after the frame, it is also destroyed before it.
  ScopeCloser closer(*this, body);
  const node::FunctionBody b = payload<node::FunctionBody>(body);
  for (NodeId d : node_list(b.directives)) visit_directive(d);
  visit_statement_list(b.statements);
  const Scope& s = scope_ref(current_scope);
  // The union is made only if the walk has come back to this body's own scope; otherwise
  // current_scope would name the wrong maps.
  if (s.kind == ScopeKind::FunctionBody && s.node == body) {
    ScopeId parent = s.parent;
    if (!parent) fatal("function body has a parent");
    ScopeNames body_map = name_map(current_scope);
    name_map(parent).for_each([&](std::string_view name, SymbolId param) {
      if (!(symbols[param.index()].flags & SymbolFlags::Parameter)) return;
      const SymbolId* v = body_map.find(Name::of(name));
      if (!v) return;
      uint32_t f = symbols[v->index()].flags & (SymbolFlags::FunctionScopedVariable | SymbolFlags::FunctionDeclarationMarker);
      // For `function f(a = 1) { var a; }` the two symbols are joined. A body function named `a`
      // has the declaration marker and a `let` lacks the variable flag, so both fail the equality
      // and stay separate.
      if (f == SymbolFlags::FunctionScopedVariable) union_symbols(param, *v);
    });
  }
}

void SemanticBuilder::visit_block_statement(NodeId block) {
  const Scope& s = scope_ref(current_scope);
  bool reuse = false;
  if (s.kind == ScopeKind::Block && kind(s.node) == NodeKind::CatchClause) {
    const node::CatchClause c = payload<node::CatchClause>(s.node);
    // The body of `catch (e) {}` shares the clause's scope. In `catch ({[k]: e}) {}` the parameter
    // holds an expression, so the body gets a scope of its own. This relies on visit_catch_clause
    // calling here with the clause's scope still current.
    reuse = c.body == block && (c.param == NO_NODE || !pattern_contains_expression(c.param));
  }
  if (!reuse) push_scope(block, ScopeKind::Block);
  NodeFrame frame(*this, block);
  ScopeCloser closer(*this, block);
  visit_statement_list(payload<node::BlockStatement>(block).body);
}

void SemanticBuilder::visit_catch_clause(NodeId clause) {
  ScopeId scope = push_scope(clause, ScopeKind::Block);
  NodeFrame frame(*this, clause);
  ScopeCloser closer(*this, clause);
  BindingGuard guard(*this);
  binding_context.scope = scope;
  // Parameter names get both flags. This is why check_enclosing_redeclaration must rule out
  // CatchParameter explicitly before it treats a function-scoped name as a hoisted `var`.
  binding_context.includes = SymbolFlags::CatchParameter | SymbolFlags::FunctionScopedVariable;
  binding_context.excludes = 0x8007F;
  const node::CatchClause c = payload<node::CatchClause>(clause);
  // The parameter comes before the body, so that its names are already in the clause's scope when
  // declarations in the body are checked against them.
  if (c.param != NO_NODE) visit_pattern(c.param);
  if (c.type_annotation != NO_NODE) visit_ts_type_annotation(c.type_annotation);
  if (c.body != NO_NODE) visit_block_statement(c.body);
}

}  // namespace ecma::sem
