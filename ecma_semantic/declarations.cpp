// Declaration visitor: dispatch of every declaration node, variable
// declarations with their using/await-using placement errors, and the
// TypeScript declarations without a visitor of their own (type aliases,
// enums, global augmentations, import-equals).
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

// A dispatcher only: the TypeScript declarations below stay out of line
// (each has this one caller), so that the common kinds reach their visitors
// by a jump without this frame saving six registers first.
void SemanticBuilder::visit_declaration(NodeId n) {
  switch (kind(n)) {
    case NodeKind::VariableDeclaration:
      visit_variable_declaration(n);
      return;
    case NodeKind::Class:
      visit_class(n);
      return;
    case NodeKind::Function:
      visit_function(n);
      return;
    case NodeKind::TsFunction:
      visit_ts_function(n);
      return;
    case NodeKind::TsInterfaceDeclaration:
      visit_ts_interface_declaration(n);
      return;
    case NodeKind::TsModuleDeclaration:
      visit_ts_module_declaration(n);
      return;
    case NodeKind::TsTypeAliasDeclaration:
      visit_type_alias(n);
      return;
    case NodeKind::TsEnumDeclaration:
      visit_enum(n);
      return;
    case NodeKind::TsGlobalDeclaration:
      visit_global_augmentation(n);
      return;
    case NodeKind::TsImportEqualsDeclaration:
      visit_import_equals(n);
      return;
    // Kinds without a case fall through to the expression visitor, so a new declaration kind needs
    // its own case here or it is walked as an expression.
    default:
      visit_expression(n);
      return;
  }
}

// Sets up one binding context for the whole declaration and then walks the declarators left to
// right: name or pattern, type annotation, initializer. The names are declared with the scope and
// flag masks left in binding_context, so those three fields must be filled before the first
// declarator.
void SemanticBuilder::visit_variable_declaration(NodeId n) {
  NodeFrame frame(*this, n);
  const node::VariableDeclaration d = payload<node::VariableDeclaration>(n);
  {
    // The guard's block closes before check_using_declaration runs, because that check reads
    // binding_context for the surroundings of the declaration.
    BindingGuard guard(*this);
    const bool ambient = d.declare || binding_context.ambient;
    const uint32_t amb = ambient ? SymbolFlags::Ambient : 0;
    // Kind 0 is declared in the nearest var scope, not the current one: a `var` inside a nested
    // block lands in the scope that var_scope names. The other kinds stay in current_scope.
    if (d.kind == 0) {
      const ScopeId v = scope_ref(current_scope).var_scope;
      binding_context.scope = v;
      binding_context.includes = SymbolFlags::FunctionScopedVariable | amb;
      // The two masks differ only in bit 0x4, which joins the conflicts in TypeScript or when the
      // var scope is a module scope.
      binding_context.excludes = (is_ts() || scope_ref(v).kind == ScopeKind::Module) ? 0x8007Eu : 0x8007Au;
    } else {
      binding_context.scope = current_scope;
      // Kind 1 is the only block-scoped kind without Const; kinds 3 and 4, `using` and `await
      // using`, get it as well.
      binding_context.includes = SymbolFlags::BlockScopedVariable | (d.kind == 1 ? 0 : SymbolFlags::Const) | amb;
      binding_context.excludes = 0x8007F;
    }
    const std::span<const NodeId> declarators = node_list(d.declarators);
    // The names of later declarators start loading now; a lone one is read
    // at once, where a prefetch would hide nothing.
    if (declarators.size() > 1)
      for (NodeId decl : declarators) prefetch_binding_name(payload<node::VariableDeclarator>(decl).id);
    for (NodeId decl : declarators) {
      NodeFrame df(*this, decl);
      const node::VariableDeclarator vd = payload<node::VariableDeclarator>(decl);
      if (vd.id != NO_NODE) {
        // A plain name (most declarators) is declared without the pattern dispatch.
        if (kind(vd.id) == NodeKind::BindingIdentifier)
          declare_binding_identifier(vd.id);
        else
          visit_pattern(vd.id);
      }
      if (vd.type_annotation != NO_NODE) visit_ts_type_annotation(vd.type_annotation);
      if (vd.init != NO_NODE) {
        // The initializer is walked only after its own name is declared, and from a reset context,
        // so nothing set while visiting the pattern or the type reaches it.
        reset_context();
        visit_expression(vd.init);
      }
    }
  }
  if (!checks || !(checks & CheckMask::UsingDeclaration) || (d.kind != 3 && d.kind != 4)) return;
  check_using_declaration(n, d.kind);
}

// Out of line, so that the declarators' loop above keeps a small frame.
void SemanticBuilder::check_using_declaration(NodeId n, uint8_t declaration_kind) {
  const std::string_view kind_text = declaration_kind == 3 ? "using" : "await using";
  // The first test is independent of the second, so one `await using` can yield two diagnostics:
  // one for the static block and one for its placement below.
  if (declaration_kind == 4) {
    // Searches from the innermost node outwards and stops at the nearest function or arrow. An
    // `await using` directly in a static block is reported, while one in an arrow function inside
    // that block is not. Writing the test as `i-- > 0` keeps the unsigned index from wrapping.
    for (size_t i = node_stack.size(); i-- > 0;) {
      NodeKind k = kind(node_stack[i]);
      if (k == NodeKind::Function || k == NodeKind::ArrowFunctionExpression) break;
      if (k == NodeKind::StaticBlock) {
        push_static(span(n), text::AwaitUsingInStaticBlock);
        break;
      }
    }
  }
  if (binding_context.is_ambient()) {
    push_formatted(span(n), text::UsingInAmbient, kind_text);
  } else if (ast.source_type == SourceType::Script) {
    // Only a direct child of the program is reported. With a block around it, as in `{ using x =
    // f(); }`, the parent is not the Program node and the declaration passes.
    NodeId p = parent_node();
    if (p != NO_NODE && kind(p) == NodeKind::Program) push_formatted(span(n), text::UsingAtScriptTop, kind_text);
  }
}

// Gives the alias a block scope of its own but declares its name one level up. For `type A<T> =
// T[]`, A goes to the enclosing scope, while the parameter list and the type are visited with the
// new scope current. The locals are destroyed in reverse order: binding guard, scope closer, then
// node frame.
[[gnu::noinline]] void SemanticBuilder::visit_type_alias(NodeId n) {
  const node::TsTypeAliasDeclaration a = payload<node::TsTypeAliasDeclaration>(n);
  push_scope(n, ScopeKind::Block);
  NodeFrame frame(*this, n);
  ScopeCloser closer(*this, n);
  BindingGuard guard(*this);
  const ScopeId parent = scope_ref(current_scope).parent;
  if (!parent) fatal("a type alias scope has a parent");
  binding_context.scope = parent;
  binding_context.includes =
      SymbolFlags::TypeAlias | ((a.declare || binding_context.ambient) ? SymbolFlags::Ambient : 0);
  binding_context.excludes = TYPE_DECLARATIONS;
  if (a.name != NO_NODE) declare_binding_identifier(a.name);
  if (a.type_parameters != NO_NODE) visit_type_parameter_declaration(a.type_parameters);
  if (a.type != NO_NODE) visit_ts_type(a.type);
}

// Declares the enum's name in the current scope, then its members both in a scope for the body and
// in the export table of the enum's symbol. As the table is found through the symbol, declarations
// that resolve to one symbol share their member table.
[[gnu::noinline]] void SemanticBuilder::visit_enum(NodeId n) {
  NodeFrame frame(*this, n);
  const node::TsEnumDeclaration e = payload<node::TsEnumDeclaration>(n);
  BindingGuard guard(*this);
  const uint32_t amb = (e.declare || binding_context.ambient) ? SymbolFlags::Ambient : 0;
  binding_context.scope = current_scope;
  binding_context.includes = (e.const_ ? SymbolFlags::ConstEnum : SymbolFlags::RegularEnum) | amb;
  // Against the member mask 0x803FF below, the const mask lacks bit 0x20 and the regular mask
  // lacks bits 0x10 and 0x40. Symbols carrying only those bits are thus no conflict for the
  // respective enum.
  binding_context.excludes = e.const_ ? 0x803DFu : 0x803AFu;
  if (e.name == NO_NODE || kind(e.name) != NodeKind::BindingIdentifier) fatal("an enum declaration has a symbol");
  declare_binding_identifier(e.name);
  // Declaring the name must have linked it to a symbol, since the owner entry takes its id from
  // that link.
  if (entity(e.name).kind != NodeEntityKind::Symbol) fatal("an enum declaration has a symbol");
  // A stack is needed because a member's initializer may contain a function with another enum in
  // it; back() must then be the inner enum until its visit ends.
  StackEntry owner(enum_owners, SymbolId{entity(e.name).id});
  if (e.body != NO_NODE) {
    const ScopeId body_scope = push_scope(e.body, ScopeKind::Block);
    NodeFrame body_frame(*this, e.body);
    ScopeCloser closer(*this, e.body);
    binding_context.export_context = ExportContext::None;
    if (enum_owners.empty()) fatal("an enum body has an owner");
    const ExportTableId table = export_table_for_symbol(enum_owners.back());
    export_scopes.push(ExportScope{table, ExportScopeKind::Enum});
    // The range refers to the entry just pushed, so the push must come first. With three entries
    // before, the new one has index 3 and the range is {body_scope, 3, 1}.
    scope_export_ranges.push(ScopeExportRange{body_scope, export_scopes.len - 1, 1});
    const uint32_t member_includes = SymbolFlags::EnumMember | (binding_context.ambient ? SymbolFlags::Ambient : 0);
    constexpr uint32_t member_excludes = 0x803FF;
    for (NodeId m : node_list(payload<node::TsEnumBody>(e.body).members)) {
      NodeFrame mf(*this, m);
      const node::TsEnumMember member = payload<node::TsEnumMember>(m);
      const NodeId name = member.name;
      bool has_name = false;
      std::string_view text{};
      StringRef ref{};
      if (name != NO_NODE) {
        if (kind(name) == NodeKind::IdentifierName) {
          ref = payload<node::IdentifierName>(name).name;
          has_name = true;
        } else if (kind(name) == NodeKind::StringLiteral) {
          ref = payload<node::StringLiteral>(name).value;
          has_name = true;
        } else if (kind(name) == NodeKind::TemplateLiteral) {
          const node::TemplateLiteral t = payload<node::TemplateLiteral>(name);
          // A template counts as a fixed name only if it has one part and no expressions. A name
          // like `a${1}` leaves has_name false: the member is not declared, but its name and
          // initializer are still visited.
          if (t.quasis.size() == 1 && t.expressions.empty()) {
            const node::TemplateElement q = payload<node::TemplateElement>(node_list(t.quasis)[0]);
            if (!q.cooked_invalid) {
              ref = q.cooked;
              has_name = true;
            }
          }
        }
      }
      if (has_name) {
        text = text_of(ref);
        const Name key = Name::of(text);
        if (enum_owners.empty()) fatal("an enum member has an owner");
        const ExportTableId owner_table = export_table_for_symbol(enum_owners.back());
        // Both lookups run before the member is declared; afterwards they could find the member
        // itself. The result of the scope lookup is a pointer into the name map, so its value is
        // copied into the request before the declaration can change that map.
        const SymbolId in_table = lookup_export_name(owner_table, key);
        const SymbolId* in_scope = name_map(current_scope).find(key);
        if (checks & CheckMask::Redeclaration) {
          RedeclarationRequest r{TargetMode::ExportTable, body_scope, body_scope, member_includes, member_excludes,
                                 &key, m, in_scope ? *in_scope : SymbolId{}, in_table, SymbolId{}, NO_NODE, 0};
          check_cross_scope_redeclaration(r);
        }
        // The member is declared even when the check above has run and reported a conflict, so
        // later members and the initializer are handled the same way in both cases.
        DeclarationRequest req{body_scope, member_includes, member_excludes, ref.start, ref.end, key, m, false, SymbolId{}};
        declare_export_table_member(owner_table, body_scope, ScopeId{}, req, in_table);
      }
      if (name != NO_NODE) {
        if (kind(name) == NodeKind::StringLiteral)
          visit_string_leaf(name);
        else if (kind(name) == NodeKind::TemplateLiteral)
          visit_template_literal_key(name);
        else
          reset_context();
      }
      // Comes after the member's declaration, so in `enum E { a = 1, b = a }` the name a is
      // already declared when the initializer of b is walked, whereas members further right are
      // not.
      if (member.initializer != NO_NODE) visit_expression(member.initializer);
    }
  }
}

// All global augmentations of a program share one symbol in the root scope, and with it one export
// table. The first creates the symbol; later ones merge their flags into it and append a
// declaration. The placement checks follow once the body has been walked.
[[gnu::noinline]] void SemanticBuilder::visit_global_augmentation(NodeId n) {
  const node::TsGlobalDeclaration g = payload<node::TsGlobalDeclaration>(n);
  NodeFrame frame(*this, n);
  {
    BindingGuard guard(*this);
    constexpr uint32_t flags = SymbolFlags::NamespaceModule | SymbolFlags::Ambient;
    const StringRef ref = g.name != NO_NODE && kind(g.name) == NodeKind::IdentifierName
                              ? payload<node::IdentifierName>(g.name).name
                              : StringRef{};
    SymbolId s = global_augmentation_symbol;
    if (s) {
      Symbol& sym = symbols[s.index()];
      sym.flags = merge_symbol_flags(sym.flags, flags);
      const DeclarationId d = append_declaration(s, ROOT_SCOPE, g.name, flags);
      add_merged(s, d);
    } else {
      s = append_symbol(ref.start, ref.end, flags, ROOT_SCOPE, name_of(ref));
      append_declaration(s, ROOT_SCOPE, g.name, flags);
    }
    if (g.name != NO_NODE) set_entity_symbol(g.name, s);
    const ExportTableId table = export_table_for_symbol(s);
    export_scopes.push(ExportScope{table, ExportScopeKind::Namespace});
    // Stored before the body is visited, so that an augmentation nested in it merges into this
    // symbol and does not create a second one.
    if (!global_augmentation_symbol) global_augmentation_symbol = s;
    // The body is ambient whether or not `declare` was written. The guard's block ends before the
    // checks below, which ask about the surroundings and must not see this value.
    binding_context.ambient = 1;
    StackEntry ns_frame(namespace_frames,
                        NamespaceFrame{1, g.body, table, export_scopes.len - 1, 1, ROOT_SCOPE, ScopeId{}, 1, 0});
    reset_context();
    if (g.body != NO_NODE) visit_ts_module_block(g.body);
  }
  if (!(checks & CheckMask::GlobalAugmentation)) return;
  const Span name_span = g.name != NO_NODE ? span(g.name) : span(n);
  if (!g.declare && !in_ambient_context()) push_static(name_span, text::GlobalNeedsDeclare);
  if (node_stack.size() < 2) return;
  // The top of node_stack is this node, so its parent is at size - 2. An export wrapper is
  // skipped: for Program, ExportNamedDeclaration, TsGlobalDeclaration the index starts at 1 and
  // moves to 0, the program.
  size_t i = node_stack.size() - 2;
  if (kind(node_stack[i]) == NodeKind::ExportNamedDeclaration) {
    if (i == 0) return;
    --i;
  }
  const NodeKind p = kind(node_stack[i]);
  // In a program or module container the error marks the name, and only if the container is not an
  // accepted one. In any other parent, such as a function body, the whole declaration is marked
  // with a different message.
  if (p == NodeKind::Program || p == NodeKind::TsModuleDeclaration || p == NodeKind::TsModuleBlock) {
    if (!is_top_level_ambient_module_body(i)) push_static(name_span, text::GlobalPosition);
  } else {
    push_static(span(n), text::AmbientModuleTopLevel);
  }
}

// Declares the alias, then visits the module reference under a namespace context, and finally ties
// the alias to the reference it starts from. The default reference context saved at the top is put
// back after each of the two visits.
[[gnu::noinline]] void SemanticBuilder::visit_import_equals(NodeId n) {
  NodeFrame frame(*this, n);
  const ReferenceContext d = default_reference_context;
  const node::TsImportEqualsDeclaration ie = payload<node::TsImportEqualsDeclaration>(n);
  BindingGuard guard(*this);
  binding_context.scope = current_scope;
  binding_context.includes = SymbolFlags::ImportEquals | (ie.type_only ? SymbolFlags::TypeImport : SymbolFlags::Alias);
  binding_context.excludes = ALIAS_FLAGS;
  const uint8_t f = ie.type_only ? uint8_t(d.flags & ReferenceFlags::ClearReadWrite) : d.flags;
  current_reference_context = ReferenceContext{ReferenceKind::AnyMeaning, f};
  if (ie.id != NO_NODE) declare_binding_identifier(ie.id);
  current_reference_context = d;
  const NodeId ref = ie.module_reference;
  current_reference_context = ReferenceContext{ReferenceKind::Namespace, f};
  if (ref != NO_NODE) {
    switch (kind(ref)) {
      case NodeKind::TsExternalModuleReference: {
        NodeFrame ext(*this, ref);
        NodeId s = payload<node::TsExternalModuleReference>(ref).expression;
        if (s != NO_NODE) visit_string_leaf(s);
        break;
      }
      case NodeKind::IdentifierReference:
        visit_identifier_reference(ref);
        break;
      default:
        visit_ts_entity_name(ref);
        break;
    }
  }
  current_reference_context = d;
  if (ie.id == NO_NODE || entity(ie.id).kind != NodeEntityKind::Symbol) fatal("an import-equals binding has a symbol");
  // `import x = require("m")` names no local binding, so there is no reference to record an alias
  // for.
  if (ref == NO_NODE || kind(ref) == NodeKind::TsExternalModuleReference) return;
  // Descends to the leftmost name, the only part looked up in scope: for `import x = A.B.C` this
  // ends at A.
  NodeId left = ref;
  while (kind(left) == NodeKind::TsQualifiedName) left = payload<node::TsQualifiedName>(left).left;
  // The reference was added by the visit just above, so a search from the end meets it early. If
  // no reference belongs to that node, no alias is recorded.
  for (uint32_t i = references.len; i-- > 0;) {
    if (references[i].node() == left) {
      import_equals_aliases.push(ImportEqualsAlias{SymbolId{entity(ie.id).id}, ReferenceId::of_index(i), n});
      break;
    }
  }
}

// Takes the node_stack index of the container, not of the augmentation. Outside scripts only the
// program itself qualifies. In a script it must be the block of a string-named module or a global
// augmentation standing directly in the program: Program, TsModuleDeclaration "m", TsModuleBlock
// passes for position 2.
bool SemanticBuilder::is_top_level_ambient_module_body(size_t position) const {
  const NodeKind c = kind(node_stack[position]);
  if (ast.source_type != SourceType::Script) return c == NodeKind::Program;
  // Requiring position 2 or more keeps both subtractions below from wrapping.
  if (c != NodeKind::TsModuleBlock || position < 2) return false;
  const NodeId d = node_stack[position - 1];
  const NodeKind dk = kind(d);
  bool ambient_module = dk == NodeKind::TsGlobalDeclaration;
  if (dk == NodeKind::TsModuleDeclaration) {
    NodeId name = payload<node::TsModuleDeclaration>(d).name;
    ambient_module = name != NO_NODE && kind(name) == NodeKind::StringLiteral;
  }
  return ambient_module && kind(node_stack[position - 2]) == NodeKind::Program;
}

// Sorts the operand of an export default by node kind. The tests depend on their order and on the
// numeric order of NodeKind, so moving an enumerator can change the result without any error here.
ExportDefaultKind classify_export_default(const Ast& ast, NodeId node) {
  const NodeKind k = ast.kind(node);
  const uint8_t v = uint8_t(k);
  // Declarations and expressions share the Class kind, so the node's own flag has to decide.
  if (k == NodeKind::Class)
    return ast.get<node::Class>(node).is_expression ? ExportDefaultKind::Expression : ExportDefaultKind::ClassDeclaration;
  switch (k) {
    case NodeKind::Super:
    case NodeKind::ThisExpression:
    case NodeKind::TemplateLiteral:
    case NodeKind::IdentifierReference:
    case NodeKind::PrivateIdentifier:
    case NodeKind::ArrayExpression:
    case NodeKind::ObjectExpression:
    case NodeKind::TsAsExpression:
    case NodeKind::TsSatisfiesExpression:
    case NodeKind::TsTypeAssertion:
    case NodeKind::TsNonNullExpression:
    case NodeKind::TsInstantiationExpression:
    case NodeKind::JsxElement:
    case NodeKind::JsxFragment:
      return ExportDefaultKind::Expression;
    case NodeKind::TsInterfaceDeclaration:
      return ExportDefaultKind::Interface;
    default:
      break;
  }
  if (is_literal_kind(k) || kind_in(k, NodeKind::BinaryExpression, NodeKind::AssignmentExpression))
    return ExportDefaultKind::Expression;
  if (kind_in(k, NodeKind::ParenthesizedExpression, NodeKind::ImportExpression)) return ExportDefaultKind::Expression;
  // Must stay behind the tests above: byte 8 of the payload is read for every kind still left
  // below ParenthesizedExpression, and it tells a function declaration (0) from an expression.
  if (v < uint8_t(NodeKind::ParenthesizedExpression))
    return ast.nodes.payload(node).b(8) == 0 ? ExportDefaultKind::FunctionDeclaration : ExportDefaultKind::Expression;
  return ExportDefaultKind::OtherDeclaration;
}

}  // namespace ecma::sem
