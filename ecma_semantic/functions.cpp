// Functions and what every function-like construct shares: where a function
// name is bound and with which flags, Annex B candidates, the statement
// position early error, type parameters, type annotations, parameter lists,
// parameter properties and decorators.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// Opens the function's scope, chooses the scope and flags its name is bound with, declares the
// name, then walks type parameters, parameters, return type and body. If enter_recursion refuses
// the node, nothing below runs, so no scope or symbol is made for it.
void SemanticBuilder::visit_function(NodeId n) {
  if (!enter_recursion(n)) return;
  const node::Function f = payload<node::Function>(n);
  const node::FunctionBlock blk = node_block<node::FunctionBlock>(f.block);
  prefetch_binding_name(f.id);
  // The body's statement list and the records after the parameters (its
  // first statements) start loading while the name and parameters are
  // declared: the statement list's own prefetch covers only a function's
  // first nodes.
  if (blk.body != NO_NODE && blk.body < node_count) {
    const node::FunctionBody fb = payload<node::FunctionBody>(blk.body);
    if (fb.statements.start < extra.len) prefetch_line(extra.data + fb.statements.start);
    if (blk.params != NO_NODE && blk.params < blk.body) prefetch_subtree(blk.params + 1, blk.body);
  }
  // The parameter names start loading; whether the list holds an
  // expression is settled by visit_formal_parameters, which reads each
  // parameter's shape anyway.
  if (blk.params != NO_NODE) {
    const node::FormalParameters fp = payload<node::FormalParameters>(blk.params);
    for (NodeId item : node_list(fp.items))
      if (kind(item) == NodeKind::FormalParameter) prefetch_binding_name(payload<node::FormalParameter>(item).pattern);
  }
  const bool expression = f.is_expression;
  bool if_body = false;
  // This reads the parent from the top of node_stack, so it must come before the function's own
  // NodeFrame is pushed; afterwards the top would be n itself.
  if (!expression && !node_stack.empty() && kind(node_stack.back()) == NodeKind::IfStatement) {
    const node::IfStatement s = payload<node::IfStatement>(node_stack.back());
    if_body = s.consequent == n || (s.alternate != NO_NODE && s.alternate == n);
  }
  // The enclosing scope is read before the function's own is pushed: read
  // back from the record just written, it waited on that store.
  const ScopeId enclosing = current_scope;
  if (!enclosing) fatal("a function scope has an enclosing scope");
  const Scope& enclosing_record = scope_ref(enclosing);
  const bool enclosing_strict = enclosing_record.strict != 0;
  const ScopeKind enclosing_kind = enclosing_record.kind;
  bool strict = enclosing_strict;
  // A "use strict" directive in the body turns on strict for the function's own scope alone. The
  // name binding and the position check below use enclosing_strict, so in sloppy code "if (x)
  // function f() { 'use strict'; }" still counts as a sloppy if body.
  if (!strict && blk.body != NO_NODE && directives_have_use_strict(payload<node::FunctionBody>(blk.body).directives))
    strict = true;
  // The scope is pushed before the name is declared because an expression's name, or that of a
  // sloppy if body, is bound inside this very scope.
  const ScopeId function_scope = push_function_scope(n, strict);
  {
    NodeFrame frame(*this, n);
    ScopeCloser closer(*this, n);  // runs after the frame is popped: see below
    {
      BindingGuard guard(*this);
      const bool plain = !f.async && !f.generator;
      // A plain function standing directly as a branch of a sloppy if has no block to hold its
      // name, so the name goes into the function's own scope, as it does for an expression.
      const bool sloppy_if_body = if_body && plain && !enclosing_strict;
      const bool own_binding = expression || sloppy_if_body;
      const ScopeId binding_scope = own_binding ? function_scope : enclosing;
      const ScopeKind binding_kind = own_binding ? ScopeKind::Function : enclosing_kind;
      const bool var_kind = is_var_kind_scope(binding_kind);
      // Picks the declarations that may also get a var-like binding under Annex B: plain functions
      // in sloppy code that sit in a block or form an if branch. The if_body test is needed
      // separately because binding_kind has then become Function, not Block.
      const bool annex_b_shape =
          !expression && plain && !enclosing_strict && (binding_kind == ScopeKind::Block || if_body);
      uint32_t includes = SymbolFlags::Function | SymbolFlags::FunctionDeclarationMarker;
      if (expression) includes |= SymbolFlags::FunctionExpressionName;
      if (sloppy_if_body) includes |= SymbolFlags::BlockFunction;
      if (!plain) includes |= SymbolFlags::AsyncOrGenerator;
      if (binding_context.ambient) includes |= SymbolFlags::Ambient;
      // The two JavaScript masks differ in bit 0x1 alone, which is left out for var-kind scopes
      // (0x8003B against 0x8003A). For TypeScript one mask serves both kinds of scope.
      uint32_t excludes = is_ts() ? 0x80033u : (var_kind ? 0x8003Au : 0x8003Bu);
      if (annex_b_shape) excludes |= SymbolFlags::AsyncOrGenerator;
      // Each function declaration carries the marker, so excluding it makes a second declaration
      // of the name in the same scope a conflict. Two plain "function f() {}" in one sloppy block
      // avoid that because annex_b_shape holds; in a strict block, or with an async function, the
      // marker is excluded.
      if (!var_kind && !annex_b_shape) excludes |= SymbolFlags::FunctionDeclarationMarker;
      binding_context.scope = binding_scope;
      binding_context.includes = includes;
      binding_context.excludes = excludes;
      if (expression) binding_context.export_context = ExportContext::None;
      // The candidate records the enclosing scope, not binding_scope: for an if branch the latter
      // is the function's own scope, which is no place to begin looking for an outer var binding.
      if (annex_b_shape && !binding_context.ambient && f.id != NO_NODE)
        annex_b_candidates.push(AnnexBCandidate{enclosing, f.id});
      // "export default function () {}" has no identifier to declare, so in a TypeScript module
      // the symbol is made here with an empty name and attached to the function node.
      if (!expression && f.id == NO_NODE && is_ts() && has_source_module &&
          binding_context.export_context == ExportContext::ExportDefault && binding_scope == MODULE_SCOPE) {
        DeclarationRequest r{MODULE_SCOPE, includes | SymbolFlags::Exported | SymbolFlags::ExportDefault, excludes, 0, 0,
                             Name::of(""), n, false, SymbolId{}};
        declare_default_export(r, false);
      }
      // A large function of a parallel walk goes to the crew (which then
      // walks all of this but a name bound outside the function).
      if (!parallel || !hand_over_function(n, f, blk, own_binding)) [[likely]] {
        // The name is declared while binding_context still holds the function's flags. Walking the
        // parameters later replaces those fields with their own.
        if (f.id != NO_NODE) declare_binding_identifier(f.id);
        visit_function_parameters_and_body(f, blk);
      }
    }
    // The frame for n must still be on node_stack here, since the check takes the entry below the
    // top as the parent. It gets the enclosing strictness because the rule concerns where the
    // function stands, not its body.
    if (checks && (checks & CheckMask::FunctionDeclarationPosition) && !expression)
      check_function_position(n, enclosing_strict);
  }
}

// What follows the function's name: its type parameters, parameters,
// return type and body (a parked thread's walk of a handed-over function
// starts here too).
void SemanticBuilder::visit_function_parameters_and_body(const node::Function& f, const node::FunctionBlock& blk) {
  if (f.type_parameters != NO_NODE) visit_type_parameter_declaration(f.type_parameters);
  // The this parameter declares no name; its annotation alone is walked, in a Parameters scope of
  // its own that closes before the real parameters are visited.
  if (blk.this_parameter != NO_NODE) {
    NodeFrame this_frame(*this, blk.this_parameter);
    push_scope(blk.this_parameter, ScopeKind::Parameters);
    TypeScopeExit exit(*this);
    NodeId ann = payload<node::TsThisParameter>(blk.this_parameter).type_annotation;
    if (ann != NO_NODE) visit_ts_type_annotation(ann);
  }
  // A true result from visit_formal_parameters proves that no parameter can hold an expression, so
  // the scan by params_contain_expression is skipped. A false result merely means the scan has to
  // decide.
  const bool params_expression =
      blk.params != NO_NODE && !visit_formal_parameters(blk.params) && params_contain_expression(blk.params);
  // The parameter list's frame is popped by now, so the top of node_stack is the function again
  // and the annotation is recognised as a return type.
  if (blk.return_type != NO_NODE) visit_ts_type_annotation(blk.return_type);
  if (blk.body != NO_NODE) visit_function_body(blk.body, params_expression);
}

// Reports a declaration used where a lone statement is expected. Statement lists are fine, an if
// branch is an error in strict code, and other parents such as loops are errors in both modes.
void SemanticBuilder::check_function_position(NodeId n, bool strict) {
  if (node_stack.size() < 2) return;
  auto statement_list_owner = [](NodeKind k) {
    switch (k) {
      case NodeKind::Program:
      case NodeKind::TsModuleBlock:
      case NodeKind::SwitchCase:
      case NodeKind::ClassBody:
      case NodeKind::StaticBlock:
      case NodeKind::FunctionBody:
      case NodeKind::BlockStatement:
      case NodeKind::ExportNamedDeclaration:
      case NodeKind::ExportDefaultDeclaration:
        return true;
      default:
        return false;
    }
  };
  const size_t top = node_stack.size() - 1;
  NodeKind p = kind(node_stack[top - 1]);
  bool report;
  if (statement_list_owner(p)) {
    report = false;
  } else if (p == NodeKind::IfStatement) {
    report = strict;
  } else if (p == NodeKind::LabeledStatement) {
    // Labels are climbed until something else owns them. With the stack Program, label, label,
    // function, i goes from 2 to 0 and finds Program, so the error depends on strict. Under "while
    // (x) a: function f() {}" the owner is no statement list, so it is reported in sloppy code
    // too.
    size_t i = top - 1;
    while (i > 0 && kind(node_stack[i]) == NodeKind::LabeledStatement) --i;
    // The stack ran out while still on a label, so the real owner is unknown and nothing is
    // reported.
    if (kind(node_stack[i]) == NodeKind::LabeledStatement) return;
    report = statement_list_owner(kind(node_stack[i])) ? strict : true;
  } else {
    report = true;
  }
  if (report) push_static(span(n), strict ? text::StrictFunctionPosition : text::SloppyFunctionPosition);
}

void SemanticBuilder::visit_type_parameter_declaration(NodeId n) {
  DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
  // This scope is left again when the list ends. The names survive because visit_ts_type_parameter
  // declares them in its parent, where the parameters, return type and body can find them.
  push_scope(n, ScopeKind::TypeParameters);
  TypeScopeExit exit(*this);
  NodeFrame frame(*this, n);
  for (NodeId p : node_list(payload<node::TsTypeParameterDeclaration>(n).params)) visit_ts_type_parameter(p);
}

void SemanticBuilder::visit_ts_type_parameter(NodeId n) {
  DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
  NodeFrame frame(*this, n);
  const NodeId q = parent_node();
  BindingGuard guard(*this);
  ScopeId d = current_scope;
  const bool infer = q != NO_NODE && kind(q) == NodeKind::TsInferType;
  if (infer) {
    // An infer name belongs to the conditional type around it, so the climb stops at the nearest
    // ConditionalExtends scope and takes its parent. If there is none, the name stays in the
    // current scope.
    for (ScopeId s = current_scope; s; s = scope_ref(s).parent) {
      if (scope_ref(s).kind == ScopeKind::ConditionalExtends) {
        d = scope_ref(s).parent;
        if (!d) fatal("an extends view has a conditional owner");
        break;
      }
    }
  } else if (scope_ref(current_scope).kind == ScopeKind::TypeParameters) {
    d = scope_ref(current_scope).parent;
    if (!d) fatal("type parameters have an owning declaration scope");
  }
  binding_context.scope = d;
  binding_context.includes = SymbolFlags::TypeParameter;
  binding_context.excludes = 0x801B8;
  const NodeId owner = scope_ref(d).node;
  SymbolId owner_symbol{};
  if (kind(owner) == NodeKind::TsInterfaceDeclaration) {
    NodeId name = payload<node::TsInterfaceDeclaration>(owner).name;
    if (name != NO_NODE && entity(name).kind == NodeEntityKind::Symbol) owner_symbol = SymbolId{entity(name).id};
  } else if (kind(owner) == NodeKind::Class && !payload<node::Class>(owner).is_expression) {
    NodeId id = payload<node::Class>(owner).id;
    if (id != NO_NODE) {
      if (entity(id).kind == NodeEntityKind::Symbol) owner_symbol = SymbolId{entity(id).id};
    } else if (has_source_module && source_module.default_export_kind != 2) {
      owner_symbol = source_module.default_export_symbol;
    }
  }
  // Links the declaring scope to the symbol of its interface or class declaration, which must
  // already be declared for its entity to be a symbol. In "interface Box<T, U>" both parameters
  // write the same value under the same key, so repeating it is harmless.
  if (owner_symbol) type_parameter_redirects.find_or_insert(arena, d.raw, owner_symbol) = owner_symbol;
  binding_context.export_context = ExportContext::None;
  const node::TsTypeParameter tp = payload<node::TsTypeParameter>(n);
  if (tp.name != NO_NODE) declare_binding_identifier(tp.name);
  if (infer) {
    push_scope(n, ScopeKind::Infer);
    if (tp.name == NO_NODE || entity(tp.name).kind != NodeEntityKind::Symbol)
      fatal("the infer parameter is already declared");
    // The symbol itself lives in the outer scope d. Entering it in the Infer scope's map as well
    // lets a constraint, as in "infer U extends string", be walked in a scope that knows U.
    name_map(current_scope).set(arena, name_of(payload<node::BindingIdentifier>(tp.name).name),
                                SymbolId{entity(tp.name).id});
  }
  if (tp.constraint != NO_NODE) visit_ts_type(tp.constraint);
  if (tp.default_ != NO_NODE) visit_ts_type(tp.default_);
  if (infer) leave_to_parent();
}

void SemanticBuilder::visit_ts_type_annotation(NodeId n) {
  bool return_type = false;
  if (!node_stack.empty()) {
    switch (kind(node_stack.back())) {
      case NodeKind::Function:
      case NodeKind::ArrowFunctionExpression:
      case NodeKind::TsFunction:
      case NodeKind::TsFunctionType:
      case NodeKind::TsConstructorType:
      case NodeKind::TsMethodSignature:
      case NodeKind::TsCallSignatureDeclaration:
      case NodeKind::TsConstructSignatureDeclaration:
      case NodeKind::TsIndexSignature:
        return_type = true;
        break;
      default:
        break;
    }
  }
  // The top of node_stack tells a return type from other annotations, so it is read before this
  // node's own frame goes on. A parameter's annotation has the parameter on top and gets no scope.
  if (return_type) push_scope(n, ScopeKind::ReturnType);
  {
    DefaultContextGuard types(*this, ReferenceContext{ReferenceKind::Type, 0});
    NodeFrame frame(*this, n);
    if (kind(n) == NodeKind::TsTypeAnnotation) {
      NodeId t = payload<node::TsTypeAnnotation>(n).type;
      if (t != NO_NODE) visit_ts_type(t);
    } else {
      visit_ts_type(n);
    }
    if (return_type) leave_to_parent();
  }
}

// Declares the parameters and returns true if each is a bare name with no annotation, decorator or
// initializer, and there is no rest. "(a, b)" gives true; "(a: number)" gives false although it
// holds no expression.
bool SemanticBuilder::visit_formal_parameters(NodeId n) {
  NodeFrame frame(*this, n);
  const node::FormalParameters p = payload<node::FormalParameters>(n);
  if (p.items.empty() && p.rest == NO_NODE) {
    binding_context.export_context = ExportContext::None;
    return true;
  }
  bool plain = p.rest == NO_NODE;
  {
    BindingGuard guard(*this);
    // Taken before the Parameters scope is pushed, so in TypeScript the names still land in the
    // function's scope and not in the one that is left at the end of the list.
    binding_context.scope = current_scope;
    binding_context.includes =
        SymbolFlags::Parameter | SymbolFlags::FunctionScopedVariable | (binding_context.includes & SymbolFlags::Ambient);
    binding_context.excludes = 0x8007E;
    binding_context.export_context = ExportContext::None;
    const bool own_scope = is_ts();
    if (own_scope) push_scope(n, ScopeKind::Parameters);
    for (NodeId item : node_list(p.items)) {
      // A plain name (most parameters) is declared here, with what
      // visit_formal_parameter would do for it: no call, no further tests.
      if (kind(item) == NodeKind::FormalParameter) {
        const node::FormalParameter fp = payload<node::FormalParameter>(item);
        if (fp.pattern != NO_NODE && fp.type_annotation == NO_NODE && kind(fp.pattern) == NodeKind::BindingIdentifier) {
          const node::FormalParameterBlock blk = node_block<node::FormalParameterBlock>(fp.block);
          if (blk.decorators.empty() && blk.initializer == NO_NODE) {
            NodeFrame param(*this, item);
            declare_binding_identifier(fp.pattern);
            continue;
          }
        }
      }
      plain = false;
      visit_parameter(item);
    }
    if (p.rest != NO_NODE) {
      NodeFrame rest(*this, p.rest);
      visit_formal_parameter_rest(p.rest);
    }
    if (own_scope) leave_to_parent();
  }
  // Set again after the guard has ended, so that declarations in the body do not inherit the
  // export context of the function's own name.
  binding_context.export_context = ExportContext::None;
  return plain;
}

void SemanticBuilder::visit_parameter(NodeId n) {
  if (kind(n) != NodeKind::TsParameterProperty) {
    visit_formal_parameter(n);
    return;
  }
  NodeFrame frame(*this, n);
  const node::TsParameterProperty pp = payload<node::TsParameterProperty>(n);
  visit_decorators(pp.decorators);
  if (pp.parameter != NO_NODE) visit_formal_parameter(pp.parameter);
  // A parameter property must be a simple name other than "constructor"; a destructuring pattern
  // is reported instead.
  if (checks && (checks & CheckMask::ParameterProperty) && pp.parameter != NO_NODE &&
      kind(pp.parameter) == NodeKind::FormalParameter) {
    NodeId pattern = payload<node::FormalParameter>(pp.parameter).pattern;
    if (pattern != NO_NODE && kind(pattern) == NodeKind::BindingIdentifier) {
      if (text_of(payload<node::BindingIdentifier>(pattern).name) == "constructor")
        push_static(span(n), text::ParameterPropertyConstructor);
    } else {
      push_static(span(n), text::ParameterPropertyPattern);
    }
  }
}

void SemanticBuilder::visit_formal_parameter(NodeId n) {
  NodeFrame frame(*this, n);
  if (kind(n) != NodeKind::FormalParameter) return;
  const node::FormalParameter p = payload<node::FormalParameter>(n);
  const node::FormalParameterBlock blk = node_block<node::FormalParameterBlock>(p.block);
  visit_decorators(blk.decorators);
  if (p.pattern != NO_NODE) {
    NodeKind k = kind(p.pattern);
    if (k == NodeKind::BindingIdentifier)
      declare_binding_identifier(p.pattern);
    else if (k == NodeKind::ArrayPattern)
      visit_array_pattern(p.pattern);
    else
      visit_object_pattern(p.pattern);
  }
  if (p.type_annotation != NO_NODE) visit_ts_type_annotation(p.type_annotation);
  if (blk.initializer != NO_NODE) {
    reset_context();
    visit_expression(blk.initializer);
  }
}

void SemanticBuilder::visit_formal_parameter_rest(NodeId n) {
  const ReferenceContext incoming = current_reference_context;
  const node::FormalParameterRest r = payload<node::FormalParameterRest>(n);
  visit_decorators(r.decorators);
  if (r.argument != NO_NODE) {
    // Decorator expressions may have changed the reference context, so the pattern gets back the
    // one that was current on entry.
    current_reference_context = incoming;
    NodeKind k = kind(r.argument);
    if (k == NodeKind::BindingIdentifier)
      declare_binding_identifier(r.argument);
    else if (k == NodeKind::ArrayPattern)
      visit_array_pattern(r.argument);
    else
      visit_object_pattern(r.argument);
  }
  if (r.type_annotation != NO_NODE) visit_ts_type_annotation(r.type_annotation);
}

void SemanticBuilder::visit_decorator_list(ListRange list) {
  for (NodeId d : node_list(list)) visit_decorator(d);
}

// Walks a decorator in the scope where its names are looked up, which may lie outside the current
// one; restore puts current_scope back afterwards. For a class's own decorators the class scope
// must already be pushed, or the climb would find an outer class.
void SemanticBuilder::visit_decorator(NodeId n) {
  CurrentScopeRestore restore(*this);
  ScopeId c{};
  for (ScopeId s = current_scope; s; s = scope_ref(s).parent) {
    if (scope_ref(s).kind == ScopeKind::Class) {
      c = s;
      break;
    }
  }
  if (c && c != ROOT_SCOPE) {
    const NodeId decorated = node_stack.empty() ? NO_NODE : node_stack.back();
    if (decorated != NO_NODE && kind(decorated) == NodeKind::Class) {
      if (payload<node::Class>(decorated).is_expression) {
        const Scope& cs = scope_ref(c);
        const ScopeId parent_of_c = cs.parent;
        // Strictness comes from outside the class, since the class scope's own flag describes code
        // within it.
        const uint8_t strict = parent_of_c ? scope_ref(parent_of_c).strict : cs.strict;
        const ScopeId saved = current_scope;
        current_scope = c;
        new_scope(n, ScopeKind::ClassDecorator, false, strict, 0);
        (void)saved;
      } else {
        current_scope = scope_ref(c).parent;
      }
    } else {
      // Decorators on members and their parameters start from the class scope, so a method's
      // parameters and locals are not visible to them.
      current_scope = c;
    }
  }
  NodeFrame frame(*this, n);
  visit_expression(payload<node::Decorator>(n).expression);
}

}  // namespace ecma::sem
