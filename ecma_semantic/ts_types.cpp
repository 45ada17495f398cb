// The TypeScript type visitor and the signature members of type literals
// and interfaces: references with the kind their position asks for, the
// type-level scopes (conditional types and their extends view, mapped
// types, function and constructor types, signatures), the mapped key and
// signature parameters declared, and the labeled-tuple checks.
//
// Types nest as the source nests them and are visited recursively under the
// stack guard, except the left-spine chains a source can make arbitrarily
// long without nesting anything (T[][]..., T[K][K]...), which are walked
// down and back up iteratively.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

constexpr ReferenceContext kTypeContext{ReferenceKind::Type, 0};
constexpr ReferenceContext kTypeQueryContext{ReferenceKind::TypeQuery, 0};

bool is_type_kind(NodeKind k) {
  return uint8_t(k) >= uint8_t(NodeKind::TsAnyKeyword) && uint8_t(k) <= uint8_t(NodeKind::TsMappedType);
}
static_assert(uint8_t(NodeKind::TsMappedType) - uint8_t(NodeKind::TsAnyKeyword) == 42);

}  // namespace

// The type frame: default and current context (Type, 0) and the node pushed
// while its children are visited; the previous default comes back on exit.
class [[nodiscard]] TypeFrame {
 public:
  TypeFrame(SemanticBuilder& b, NodeId n) : b_(b), saved_(b.default_reference_context) {
    b.default_reference_context = kTypeContext;
    b.current_reference_context = kTypeContext;
    b.node_stack.push_back(n);
  }
  ~TypeFrame() {
    b_.node_stack.pop_back();
    b_.default_reference_context = saved_;
    b_.current_reference_context = saved_;
  }
  TypeFrame(const TypeFrame&) = delete;
  TypeFrame& operator=(const TypeFrame&) = delete;

 private:
  SemanticBuilder& b_;
  ReferenceContext saved_;
};

void SemanticBuilder::visit_ts_type(NodeId n) {
  if (n == NO_NODE) return;
  const NodeKind k = kind(n);
  if (!is_type_kind(k)) {
    visit_ts_type_other(n);
    return;
  }
  if (!enter_recursion(n)) return;
  switch (k) {
    case NodeKind::TsTypeReference:
      visit_ts_type_reference(n);
      return;
    case NodeKind::TsTypeQuery:
      visit_ts_type_query(n);
      return;
    case NodeKind::TsImportType:
      visit_ts_import_type(n);
      return;
    case NodeKind::TsLiteralType:
      visit_ts_literal_type(n);
      return;
    case NodeKind::TsTemplateLiteralType:
      visit_ts_template_literal_type(n);
      return;
    case NodeKind::TsArrayType:
    case NodeKind::TsIndexedAccessType:
    case NodeKind::TsJsDocNullableType:
    case NodeKind::TsJsDocNonNullableType:
    case NodeKind::TsTypeOperator:
    case NodeKind::TsParenthesizedType:
    case NodeKind::TsConditionalType:
      visit_ts_type_spine(n);
      return;
    case NodeKind::TsUnionType:
    case NodeKind::TsIntersectionType:
      visit_ts_type_list(n);
      return;
    case NodeKind::TsTupleType:
      visit_ts_tuple_type(n);
      return;
    case NodeKind::TsOptionalType:
      visit_ts_optional_type(n);
      return;
    case NodeKind::TsRestType:
      visit_ts_rest_type(n);
      return;
    case NodeKind::TsInferType:
      visit_ts_infer_type(n);
      return;
    case NodeKind::TsFunctionType: {
      const node::TsFunctionType f = payload<node::TsFunctionType>(n);
      visit_ts_signature(n, f.type_parameters, f.this_parameter, f.params, f.return_type);
      return;
    }
    case NodeKind::TsConstructorType: {
      const node::TsConstructorType f = payload<node::TsConstructorType>(n);
      visit_ts_signature(n, f.type_parameters, NO_NODE, f.params, f.return_type);
      return;
    }
    case NodeKind::TsTypePredicate:
      visit_ts_type_predicate(n);
      return;
    case NodeKind::TsTypeLiteral:
      visit_ts_type_literal(n);
      return;
    case NodeKind::TsMappedType:
      visit_ts_mapped_type(n);
      return;
    default: {
      // Keyword types, this, and the JSDoc unknown type: leaves.
      TypeFrame frame(*this, n);
      return;
    }
  }
}

// A type reference's name, then its type arguments. References nested in
// type arguments (`A<B<C<...>>>`) are walked with an explicit stack: the
// parser accepts them at any depth after an expression (`f<A<...>>(x)`), so
// they must not cost a native frame per level. Each entry is a type argument
// list being visited (its node and the next argument); the reference that
// owns it sits below it on node_stack. Contexts and node_stack change exactly
// as the nested frames of the recursive form change them: inside a type
// argument list the default context is always the type context.
void SemanticBuilder::visit_ts_type_reference(NodeId n) {
  const ReferenceContext outer = default_reference_context;
  const size_t base = type_argument_work.size();
  // Leaves the reference on top of node_stack: the outermost one gives back
  // the caller's context, a nested one the type context of its list.
  auto leave_reference = [&] {
    node_stack.pop_back();
    const ReferenceContext back = type_argument_work.size() == base ? outer : kTypeContext;
    default_reference_context = back;
    current_reference_context = back;
  };
  // Enters a reference: visits its name and opens its argument list; a
  // reference without arguments is left again at once.
  auto enter_reference = [&](NodeId r) {
    default_reference_context = kTypeContext;
    current_reference_context = kTypeContext;
    node_stack.push_back(r);
    const node::TsTypeReference ref = payload<node::TsTypeReference>(r);
    if (ref.type_name != NO_NODE) {
      if (kind(ref.type_name) == NodeKind::IdentifierReference)
        visit_identifier_reference(ref.type_name);
      else
        visit_ts_entity_name(ref.type_name);
    }
    if (ref.type_arguments == NO_NODE) {
      leave_reference();
      return;
    }
    default_reference_context = kTypeContext;
    enter_node(ref.type_arguments);
    type_argument_work.push_back(uint64_t(ref.type_arguments) << 32);
  };
  enter_reference(n);
  while (type_argument_work.size() > base) {
    uint64_t& top = type_argument_work.back();
    const NodeId args = NodeId(top >> 32);
    const auto params = node_list(payload<node::TsTypeParameterInstantiation>(args).params);
    const uint32_t next = uint32_t(top);
    if (next < params.size()) {
      const NodeId t = params[next];
      ++top;
      if (t != NO_NODE && kind(t) == NodeKind::TsTypeReference)
        enter_reference(t);
      else
        visit_ts_type(t);
      continue;
    }
    // The argument list is done, then the reference that owns it.
    type_argument_work.pop_back();
    node_stack.pop_back();
    leave_reference();
  }
}

void SemanticBuilder::visit_ts_type_query(NodeId n) {
  TypeFrame frame(*this, n);
  const node::TsTypeQuery q = payload<node::TsTypeQuery>(n);
  const NodeId e = q.expression_name;
  if (e != NO_NODE) {
    current_reference_context = kTypeQueryContext;
    switch (kind(e)) {
      case NodeKind::ThisExpression:
        break;
      case NodeKind::TsQualifiedName:
        visit_ts_entity_name(e);
        break;
      case NodeKind::TsImportType: {
        DefaultContextGuard types(*this, kTypeContext);
        visit_ts_import_type(e);
        break;
      }
      default:
        visit_identifier_reference(e);
        break;
    }
    current_reference_context = kTypeContext;
  }
  if (q.type_arguments != NO_NODE) visit_ts_type_arguments(q.type_arguments);
  return;
}

void SemanticBuilder::visit_ts_literal_type(NodeId n) {
  TypeFrame frame(*this, n);
  const NodeId lit = payload<node::TsLiteralType>(n).literal;
  if (lit == NO_NODE) return;
  if (kind(lit) == NodeKind::TemplateLiteral) {
    NodeFrame leaf(*this, lit);
    visit_template_literal_type(lit);
  } else if (kind(lit) != NodeKind::BooleanLiteral) {
    // Strings, numbers, bigints and the minus of a negative number type
    // get the checks of the same literals in expressions.
    visit_expression(lit);
  }
  return;
}

void SemanticBuilder::visit_ts_template_literal_type(NodeId n) {
  TypeFrame frame(*this, n);
  const node::TsTemplateLiteralType t = payload<node::TsTemplateLiteralType>(n);
  for (NodeId q : node_list(t.quasis)) {
    NodeFrame quasi(*this, q);
  }
  for (NodeId ty : node_list(t.types)) visit_ts_type(ty);
  return;
}

void SemanticBuilder::visit_ts_type_list(NodeId n) {
  TypeFrame frame(*this, n);
  const ListRange types = kind(n) == NodeKind::TsUnionType ? payload<node::TsUnionType>(n).types
                                                      : payload<node::TsIntersectionType>(n).types;
  for (NodeId t : node_list(types)) visit_ts_type(t);
  return;
}

void SemanticBuilder::visit_ts_tuple_type(NodeId n) {
  TypeFrame frame(*this, n);
  for (NodeId e : node_list(payload<node::TsTupleType>(n).elements)) {
    if (kind(e) == NodeKind::TsNamedTupleMember) {
      TypeFrame member(*this, e);
      visit_ts_type(payload<node::TsNamedTupleMember>(e).type);
    } else {
      visit_ts_type(e);
    }
  }
  return;
}

void SemanticBuilder::visit_ts_optional_type(NodeId n) {
  TypeFrame frame(*this, n);
  if (checks) check_tuple_optional_label(n);
  visit_ts_type(payload<node::TsOptionalType>(n).type);
  return;
}

void SemanticBuilder::visit_ts_rest_type(NodeId n) {
  TypeFrame frame(*this, n);
  if (checks) check_tuple_rest_label(n);
  const NodeId operand = payload<node::TsRestType>(n).type;
  if (operand != NO_NODE && kind(operand) == NodeKind::TsNamedTupleMember) {
    NodeFrame leaf(*this, operand);
    reset_context();
    visit_ts_type(payload<node::TsNamedTupleMember>(operand).type);
  } else {
    visit_ts_type(operand);
  }
  return;
}

void SemanticBuilder::visit_ts_infer_type(NodeId n) {
  TypeFrame frame(*this, n);
  const NodeId p = payload<node::TsInferType>(n).type_parameter;
  if (p != NO_NODE) visit_ts_type_parameter(p);
  return;
}

void SemanticBuilder::visit_ts_type_predicate(NodeId n) {
  TypeFrame frame(*this, n);
  const node::TsTypePredicate p = payload<node::TsTypePredicate>(n);
  if (p.subject != NO_NODE && kind(p.subject) == NodeKind::IdentifierName) {
    ScopeId owner = current_scope;
    if (scope_ref(owner).kind == ScopeKind::ReturnType) {
      owner = scope_ref(owner).parent;
      if (!owner) fatal("a return annotation has an owning signature");
    }
    const StringRef name = payload<node::IdentifierName>(p.subject).name;
    const SymbolId* s = name_map(owner).find(name_of(name));
    if (s && (symbols[s->index()].flags & SymbolFlags::Parameter))
      push_reference(p.subject, name, ReferenceKind::TypeQuery, 0);
  } else if (p.subject != NO_NODE) {
    NodeFrame subject(*this, p.subject);
  }
  if (p.type_annotation != NO_NODE) visit_ts_type_annotation(p.type_annotation);
  return;
}

void SemanticBuilder::visit_ts_type_literal(NodeId n) {
  TypeFrame frame(*this, n);
  for (NodeId m : node_list(payload<node::TsTypeLiteral>(n).members)) visit_ts_signature_member(m);
  return;
}

void SemanticBuilder::visit_ts_mapped_type(NodeId n) {
  const node::TsMappedType m = payload<node::TsMappedType>(n);
  const node::TsMappedTypeBlock blk = node_block<node::TsMappedTypeBlock>(m.block);
  const ScopeId scope = push_scope(n, ScopeKind::Block);
  ScopeCloser closer(*this, n);
  TypeFrame frame(*this, n);
  BindingGuard guard(*this);
  binding_context.scope = scope;
  binding_context.includes = SymbolFlags::TypeParameter;
  binding_context.excludes = 0x801B8;
  binding_context.export_context = ExportContext::None;
  if (m.key != NO_NODE) declare_binding_identifier(m.key);
  visit_ts_type(m.constraint);
  visit_ts_type(blk.name_type);
  visit_ts_type(blk.value_type);
  return;
}


// Chains of types with one leading child (T[][]..., T[K][K]..., keyof keyof
// ..., ((T)), JSDoc ?T, the check types of conditional types): the chain's
// nodes are entered outermost first in their type frames, the first type
// below them visited, then on the way back each node's other children.
void SemanticBuilder::visit_ts_type_spine(NodeId n) {
  const ReferenceContext saved = default_reference_context;
  const size_t base = node_stack.size();
  default_reference_context = kTypeContext;
  current_reference_context = kTypeContext;
  NodeId t = n;
  for (bool spine = true; spine && t != NO_NODE;) {
    NodeId next = NO_NODE;
    switch (kind(t)) {
      case NodeKind::TsArrayType:
        next = payload<node::TsArrayType>(t).element_type;
        break;
      case NodeKind::TsIndexedAccessType:
        next = payload<node::TsIndexedAccessType>(t).object_type;
        break;
      case NodeKind::TsJsDocNullableType:
        next = payload<node::TsJsDocNullableType>(t).type;
        break;
      case NodeKind::TsJsDocNonNullableType:
        next = payload<node::TsJsDocNonNullableType>(t).type;
        break;
      case NodeKind::TsTypeOperator:
        next = payload<node::TsTypeOperator>(t).type;
        break;
      case NodeKind::TsParenthesizedType:
        next = payload<node::TsParenthesizedType>(t).type;
        break;
      case NodeKind::TsConditionalType:
        // The check type is visited in the enclosing scope, before the
        // conditional opens its own.
        next = payload<node::TsConditionalType>(t).check;
        break;
      default:
        spine = false;
        continue;
    }
    node_stack.push_back(t);
    t = next;
  }
  if (t != NO_NODE) visit_ts_type(t);
  while (node_stack.size() > base) {
    const NodeId top = node_stack.back();
    current_reference_context = kTypeContext;
    if (kind(top) == NodeKind::TsIndexedAccessType)
      visit_ts_type(payload<node::TsIndexedAccessType>(top).index_type);
    else if (kind(top) == NodeKind::TsConditionalType)
      visit_conditional_type_rest(top);
    node_stack.pop_back();
  }
  default_reference_context = saved;
  current_reference_context = saved;
}

// A conditional type after its check type: its Block scope, the extends
// type in the extends view, the true type seeing the infer parameters, then
// the false type in the enclosing scope.
void SemanticBuilder::visit_conditional_type_rest(NodeId n) {
  const node::TsConditionalType c = payload<node::TsConditionalType>(n);
  {
    push_scope(n, ScopeKind::Block);
    ScopeCloser closer(*this, n);
    if (c.extends != NO_NODE) {
      push_scope(c.extends, ScopeKind::ConditionalExtends);
      TypeScopeExit exit(*this);
      visit_ts_type(c.extends);
    }
    visit_ts_type(c.true_type);
  }
  visit_ts_type(c.false_type);
}

void SemanticBuilder::visit_ts_import_type(NodeId n) {
  TypeFrame frame(*this, n);
  const node::TsImportType t = payload<node::TsImportType>(n);
  if (t.argument != NO_NODE) {
    if (kind(t.argument) == NodeKind::StringLiteral) {
      visit_string_leaf(t.argument);
    } else if (kind(t.argument) == NodeKind::TsLiteralType) {
      visit_ts_type(t.argument);
    } else {
      NodeFrame arg(*this, t.argument);
    }
  }
  if (t.options != NO_NODE) visit_expression(t.options);
  if (t.qualifier != NO_NODE) {
    if (kind(t.qualifier) == NodeKind::IdentifierName)
      reset_context();
    else
      visit_ts_entity_name(t.qualifier);
  }
  if (t.type_arguments != NO_NODE) visit_ts_type_arguments(t.type_arguments);
}

// Parameters of signatures and function types are declared in the
// signature's own Block scope.
void SemanticBuilder::install_signature_parameter_context(ScopeId scope) {
  binding_context.scope = scope;
  binding_context.includes = SymbolFlags::Parameter | SymbolFlags::FunctionScopedVariable;
  binding_context.excludes = 0x8007E;
  binding_context.export_context = ExportContext::None;
}

// Function and constructor types, call and construct signatures: a Block
// scope opened before the node is pushed, the parameter context, then type
// parameters, this parameter, parameters and return type.
//
// A return type that is itself a function or constructor type
// (`(a: A) => (b: B) => ...`) is entered in this loop instead of a nested
// call: the parser takes such chains with little stack per link, so the walk
// must take them with none. Each level's saved state goes on
// signature_work; the levels are left innermost first, each undoing what
// the recursive form's guards undo, in their order (the return type's
// annotation, then the binding context, the type frame and the scope).
void SemanticBuilder::visit_ts_signature(NodeId n, NodeId type_parameters, NodeId this_parameter, NodeId params,
                                         NodeId return_type) {
  const size_t base = signature_work.size();
  for (;;) {
    const ScopeId scope = push_scope(n, ScopeKind::Block);
    signature_work.push_back(SignatureLevel{n, default_reference_context, {}, binding_context, false});
    // The type frame.
    default_reference_context = kTypeContext;
    current_reference_context = kTypeContext;
    node_stack.push_back(n);
    install_signature_parameter_context(scope);
    if (type_parameters != NO_NODE) visit_type_parameter_declaration(type_parameters);
    if (this_parameter != NO_NODE) visit_ts_this_parameter(this_parameter);
    if (params != NO_NODE) visit_formal_parameters(params);
    if (return_type == NO_NODE) break;
    const NodeId inner =
        kind(return_type) == NodeKind::TsTypeAnnotation ? payload<node::TsTypeAnnotation>(return_type).type : NO_NODE;
    const NodeKind inner_kind = inner != NO_NODE ? kind(inner) : NodeKind::TsTypeAnnotation;
    if (inner_kind != NodeKind::TsFunctionType && inner_kind != NodeKind::TsConstructorType) {
      visit_ts_type_annotation(return_type);
      break;
    }
    // The return type's annotation as visit_ts_type_annotation enters it
    // (the signature is on top of node_stack, so it opens a ReturnType
    // scope), then the inner type as visit_ts_type enters it.
    push_scope(return_type, ScopeKind::ReturnType);
    SignatureLevel& level = signature_work.back();
    level.annotation_saved = default_reference_context;
    level.has_annotation = true;
    store_context(default_reference_context, kTypeContext);
    enter_node(return_type);
    n = inner;
    if (inner_kind == NodeKind::TsFunctionType) {
      const node::TsFunctionType f = payload<node::TsFunctionType>(n);
      type_parameters = f.type_parameters;
      this_parameter = f.this_parameter;
      params = f.params;
      return_type = f.return_type;
    } else {
      const node::TsConstructorType f = payload<node::TsConstructorType>(n);
      type_parameters = f.type_parameters;
      this_parameter = NO_NODE;
      params = f.params;
      return_type = f.return_type;
    }
  }
  while (signature_work.size() > base) {
    const SignatureLevel level = signature_work.back();
    signature_work.pop_back();
    if (level.has_annotation) {
      leave_to_parent();
      node_stack.pop_back();
      store_context(default_reference_context, level.annotation_saved);
      store_context(current_reference_context, level.annotation_saved);
    }
    binding_context = level.binding_saved;
    node_stack.pop_back();
    default_reference_context = level.type_saved;
    current_reference_context = level.type_saved;
    pop_scopes_of_node(level.node);
  }
}

void SemanticBuilder::visit_ts_this_parameter(NodeId n) {
  NodeFrame frame(*this, n);
  push_scope(n, ScopeKind::Parameters);
  TypeScopeExit exit(*this);
  const NodeId annotation = kind(n) == NodeKind::TsThisParameter ? payload<node::TsThisParameter>(n).type_annotation
                                                                 : NO_NODE;
  if (annotation != NO_NODE) visit_ts_type_annotation(annotation);
}

// A key of a property or method signature: computed keys are TypeQuery
// uses; literal keys are visited as expressions, identifier names not at all.
void SemanticBuilder::visit_ts_signature_key(NodeId key, bool computed) {
  if (key == NO_NODE) return;
  if (computed) {
    default_reference_context = kTypeQueryContext;
    current_reference_context = kTypeQueryContext;
    if (kind(key) != NodeKind::IdentifierName) visit_expression(key);
    default_reference_context = kTypeContext;
    current_reference_context = kTypeContext;
  } else if (kind(key) != NodeKind::IdentifierName) {
    visit_expression(key);
  }
}

void SemanticBuilder::visit_ts_signature_member(NodeId m) {
  if (!enter_recursion(m)) return;
  const NodeKind k = kind(m);
  if (k == NodeKind::TsPropertySignature) {
    TypeFrame frame(*this, m);
    const node::TsPropertySignature p = payload<node::TsPropertySignature>(m);
    visit_ts_signature_key(p.key, p.computed);
    if (p.type_annotation != NO_NODE) visit_ts_type_annotation(p.type_annotation);
  } else if (k == NodeKind::TsCallSignatureDeclaration) {
    const node::TsCallSignatureDeclaration c = payload<node::TsCallSignatureDeclaration>(m);
    visit_ts_signature(m, c.type_parameters, c.this_parameter, c.params, c.return_type);
  } else if (k == NodeKind::TsConstructSignatureDeclaration) {
    const node::TsConstructSignatureDeclaration c = payload<node::TsConstructSignatureDeclaration>(m);
    visit_ts_signature(m, c.type_parameters, NO_NODE, c.params, c.return_type);
  } else if (uint8_t(k) >= uint8_t(NodeKind::TsIndexSignature)) {
    visit_ts_index_signature(m);
  } else {
    visit_ts_method_signature(m);
  }
}

void SemanticBuilder::visit_ts_method_signature(NodeId n) {
  if (kind(n) != NodeKind::TsMethodSignature) {
    visit_ts_type_other(n);
    return;
  }
  TypeFrame frame(*this, n);
  const node::TsMethodSignature m = payload<node::TsMethodSignature>(n);
  const node::TsMethodSignatureBlock blk = node_block<node::TsMethodSignatureBlock>(m.block);
  visit_ts_signature_key(m.key, m.computed);
  const ScopeId scope = push_scope(n, ScopeKind::Block);
  ScopeCloser closer(*this, n);
  BindingGuard guard(*this);
  install_signature_parameter_context(scope);
  if (m.type_parameters != NO_NODE) visit_type_parameter_declaration(m.type_parameters);
  if (blk.this_parameter != NO_NODE) visit_ts_this_parameter(blk.this_parameter);
  if (blk.params != NO_NODE) visit_formal_parameters(blk.params);
  if (blk.return_type != NO_NODE) visit_ts_type_annotation(blk.return_type);
}

void SemanticBuilder::visit_ts_index_signature(NodeId n) {
  if (kind(n) != NodeKind::TsIndexSignature) {
    visit_ts_type_other(n);
    return;
  }
  const node::TsIndexSignature s = payload<node::TsIndexSignature>(n);
  const ScopeId scope = push_scope(n, ScopeKind::Block);
  ScopeCloser closer(*this, n);
  TypeFrame frame(*this, n);
  BindingGuard guard(*this);
  install_signature_parameter_context(scope);
  for (NodeId p : node_list(s.params)) {
    NodeFrame param(*this, p);
    if (kind(p) != NodeKind::TsIndexSignatureParameter) continue;
    const node::TsIndexSignatureParameter ip = payload<node::TsIndexSignatureParameter>(p);
    if (ip.name != NO_NODE) declare_binding_identifier(ip.name);
    if (ip.type_annotation != NO_NODE) visit_ts_type_annotation(ip.type_annotation);
  }
  if (s.type_annotation != NO_NODE) visit_ts_type_annotation(s.type_annotation);
}

// What type positions hold besides types: interface bodies and heritage,
// signature members, and anything else, whose children are walked.
void SemanticBuilder::visit_ts_type_other(NodeId n) {
  switch (kind(n)) {
    case NodeKind::TsInterfaceBody: {
      TypeFrame frame(*this, n);
      for (NodeId m : node_list(payload<node::TsInterfaceBody>(n).members)) visit_ts_signature_member(m);
      return;
    }
    case NodeKind::TsInterfaceHeritage: {
      TypeFrame frame(*this, n);
      const node::TsInterfaceHeritage h = payload<node::TsInterfaceHeritage>(n);
      if (h.expression != NO_NODE) {
        current_reference_context =
            kind(h.expression) == NodeKind::MemberExpression ? ReferenceContext{ReferenceKind::Namespace, 0} : kTypeContext;
        visit_expression(h.expression);
      }
      if (h.type_arguments != NO_NODE) visit_ts_type_arguments(h.type_arguments);
      return;
    }
    case NodeKind::TsPropertySignature:
    case NodeKind::TsMethodSignature:
    case NodeKind::TsCallSignatureDeclaration:
    case NodeKind::TsConstructSignatureDeclaration:
      visit_ts_signature_member(n);
      return;
    case NodeKind::TsIndexSignature:
      visit_ts_index_signature(n);
      return;
    case NodeKind::TsTypeAnnotation:
      visit_ts_type_annotation(n);
      return;
    case NodeKind::TsTypeParameterInstantiation:
      visit_ts_type_arguments(n);
      return;
    default:
      walk_type_subtree(n);
      return;
  }
}

}  // namespace ecma::sem
