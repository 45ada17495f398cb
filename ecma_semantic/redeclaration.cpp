// Redeclaration checks: whether a new binding collides with one already
// visible under its name, and the report naming the earlier declaration.
//
// The exported-local rule of TypeScript (a declaration merging with another
// of the same scope where one is exported and the other is not) reads a
// per-(symbol, scope) summary of the meanings of exported and non-exported
// declarations kept up to date as declarations arrive, so heavy merging (many
// declarations of one namespace) stays linear.
#include "ecma_semantic/semantic_impl.h"

namespace ecma::sem {

namespace {

// Pairs a mask of one or more symbol flags with the word used for them in a diagnostic; one bit in
// common is enough to match.
struct KindWord {
  uint32_t mask;
  std::string_view word;
};
// The order matters, as kind_word takes the first match. A symbol merged from a function and a
// namespace has flags of both and is called "function".
constexpr KindWord kKindWords[] = {
    {SymbolFlags::Function, "function"},
    {SymbolFlags::Class, "class"},
    {SymbolFlags::RegularEnum | SymbolFlags::ConstEnum, "enum"},
    {SymbolFlags::ValueModule | SymbolFlags::NamespaceModule, "namespace"},
    {SymbolFlags::Interface, "interface"},
    {SymbolFlags::TypeAlias, "type alias"},
    {SymbolFlags::TypeImport, "type import"},
    {SymbolFlags::Alias, "import"},
    {SymbolFlags::GlobalExportAlias, "global export alias"},
    {SymbolFlags::Parameter, "parameter"},
    {SymbolFlags::CatchParameter, "catch parameter"},
    {SymbolFlags::TypeParameter, "type parameter"},
    {SymbolFlags::EnumMember, "enum member"},
};

std::string_view kind_word(uint32_t flags) {
  for (const KindWord& k : kKindWords)
    if (flags & k.mask) return k.word;
  // Flags that match no entry, such as those of a plain `let` or `var`, end here.
  return "variable";
}

std::string_view article_for(std::string_view word) {
  // Reads the first character, so the word must not be empty; no word from kind_word is. The
  // choice goes by letter alone: "an enum", "a class".
  switch (word[0]) {
    case 'a':
    case 'e':
    case 'i':
    case 'o':
    case 'u':
      return "an";
    default:
      return "a";
  }
}

}  // namespace

// The main span is the new declaration; the labels mark the earlier one first, then the new one.
// The kind word comes from the earlier flags alone, so a class colliding with a function is told
// about "a function".
void SemanticBuilder::report_redeclaration(std::string_view name, NodeId new_node, NodeId earlier_node,
                                           uint32_t earlier_flags) {
  const Span earlier = span(earlier_node);
  const Span here = span(new_node);
  const std::string_view word = kind_word(earlier_flags);
  DiagnosticExtras extras;
  extras.labels.push_back(
      Label{DiagnosticText::format(text::RedeclaredFirstLabel, {name, article_for(word), word}), earlier.start, earlier.end});
  extras.labels.push_back(Label{DiagnosticText::static_text(text::RedeclaredHereLabel), here.start, here.end});
  extras.help = DiagnosticText::format(text::RedeclaredHelp, {name});
  push_formatted(here, text::Redeclared, name, std::move(extras));
}

// Compares the new declaration with the opposite side of the summary: an exported one with the
// local meanings, a local one with the exported meanings. A conflict needs a shared meaning.
// Default exports, aliases and declarations without a meaning never conflict here.
bool SemanticBuilder::exported_local_conflict(ScopeId scope, uint32_t new_flags, SymbolId symbol) {
  if (new_flags & (SymbolFlags::ExportDefault | ALIAS_FLAGS)) return false;
  const uint8_t m = declaration_meaning(new_flags);
  if (!m) return false;
  // The key holds the symbol in the high 32 bits and the scope in the low 32. Every lookup in this
  // map must build it in that order.
  const ScopedDeclarations* v = scoped_declarations.find((uint64_t(symbol.raw) << 32) | scope.raw);
  if (!v) return false;
  const uint8_t other = (new_flags & SymbolFlags::Exported) ? v->local_meanings : v->exported_meanings;
  return (other & m) != 0;
}

// Asks the first declaration, then the merged ones, and stops at the first hit. A null filter
// accepts declarations of any scope.
bool SemanticBuilder::has_concrete_class_declaration(SymbolId s, ScopeId filter) const {
  auto concrete = [&](DeclarationId d) {
    const Declaration& decl = symbol_declarations[d.index()];
    // Under the mask 0x4008 the result must equal Class exactly, so a class declaration that also
    // has the mask's other bit does not count.
    return (!filter || decl.scope == filter) && (decl.flags & 0x4008u) == SymbolFlags::Class;
  };
  if (concrete(symbols[s.index()].first_declaration)) return true;
  const DeclarationList& l = merged_of(s);
  for (uint32_t i = 0; i < l.len; ++i)
    if (concrete(l.data[i])) return true;
  return false;
}

// Climbs from the innermost node, and the first function, program or parameter list decides.
// Meeting a function before a parameter list gives true. Within a list, sloppy `function f(a, a)
// {}` is allowed, but `function f(a, a, b = 1) {}` is not, because one default makes the whole
// list non-simple.
bool SemanticBuilder::duplicate_parameter_allowed() const {
  for (size_t i = node_stack.size(); i-- > 0;) {
    const NodeId n = node_stack[i];
    switch (kind(n)) {
      case NodeKind::Program:
      case NodeKind::Function:
      case NodeKind::ArrowFunctionExpression:
        return true;
      case NodeKind::FormalParameters: {
        const node::FormalParameters p = ast.get<node::FormalParameters>(n);
        if (current_strict() || p.kind == 1 || p.kind == 2 || p.rest != NO_NODE) return false;
        for (NodeId item : ast.list(p.items)) {
          NodeId param = item;
          if (kind(param) == NodeKind::TsParameterProperty) param = ast.get<node::TsParameterProperty>(param).parameter;
          if (kind(param) != NodeKind::FormalParameter) return false;
          const node::FormalParameter fp = ast.get<node::FormalParameter>(param);
          if (ast.block<node::FormalParameterBlock>(fp.block).initializer != NO_NODE) return false;
          if (fp.pattern == NO_NODE || kind(fp.pattern) != NodeKind::BindingIdentifier) return false;
        }
        return true;
      }
      default:
        break;
    }
  }
  return true;
}

// Gathers the symbols the new binding could collide with, tests them in order, and reports the
// first conflict against the candidate's first declaration. Without a conflict it goes on to the
// scopes around the target.
void SemanticBuilder::check_redeclaration(const RedeclarationRequest& r) {
  enum class CandidateKind : uint8_t { Symbol, ScopedSymbol, Given };
  struct Candidate {
    CandidateKind kind;
    ScopeId scope;
    SymbolId symbol;
    NodeId node;
    uint32_t flags;
  };
  // Three slots suffice because each of the three tests below adds at most one candidate.
  Candidate cands[3];
  int count = 0;
  if (r.local_symbol) cands[count++] = Candidate{CandidateKind::Symbol, ScopeId{}, r.local_symbol, NO_NODE, 0};
  // A symbol already added as the local one is not judged twice. In Plain mode only its
  // declarations in the target scope count; in the other modes that get here the whole symbol
  // does.
  if (r.check_symbol && r.check_symbol != r.local_symbol && r.mode != TargetMode::DefaultExport)
    cands[count++] = Candidate{r.mode == TargetMode::Plain ? CandidateKind::ScopedSymbol : CandidateKind::Symbol, r.scope,
                               r.check_symbol, NO_NODE, 0};
  if (r.default_symbol)
    cands[count++] = Candidate{CandidateKind::Given, ScopeId{}, r.default_symbol, r.default_node, r.default_flags};
  const std::string_view name = r.name->text;
  const uint32_t nf = r.flags;
  const bool ts = is_ts();
  for (int i = 0; i < count; ++i) {
    const Candidate& c = cands[i];
    uint32_t cf;
    NodeId cn;
    switch (c.kind) {
      case CandidateKind::Symbol: {
        const Symbol& s = symbols[c.symbol.index()];
        cf = s.flags;
        cn = symbol_declarations[s.first_declaration.index()].node;
        break;
      }
      case CandidateKind::ScopedSymbol: {
        // Only TypeScript files produce scoped candidates, and there the
        // running summary holds the fold of the declarations in the scope.
        const ScopedDeclarations* v = scoped_declarations.find((uint64_t(c.symbol.raw) << 32) | c.scope.raw);
        if (!v) fatal("a scoped conflict candidate has a declaration in that scope");
        cf = v->flags;
        cn = v->first_node;
        break;
      }
      default:
        cf = c.flags;
        cn = c.node;
        break;
    }
    bool conflict = false;
    // The export test comes first because declarations that could otherwise merge, and so pass the
    // `excludes` test, still collide when only one of them is exported.
    if (ts && ((nf | cf) & SymbolFlags::Exported) && exported_local_conflict(r.scope, nf, c.symbol)) {
      conflict = true;
    } else if (!ts && r.scope == MODULE_SCOPE && ast.source_type == SourceType::Module &&
               (((nf & SymbolFlags::Alias) && (cf & VALUE_DECLARATIONS)) ||
                ((cf & SymbolFlags::Alias) && (nf & VALUE_DECLARATIONS)))) {
      // In a JavaScript module, an import and a value declaration of one name collide in either
      // order: `import {a} from "m"; let a;` or the two swapped.
      conflict = true;
    } else if (cf & r.excludes) {
      conflict = true;
    } else if (ts && (nf & 0xCu) && (cf & 0xCu)) {
      if (nf & SymbolFlags::Class)
        conflict = !(nf & SymbolFlags::Ambient) && (cf & SymbolFlags::Function);
      else if ((nf & SymbolFlags::Function) && (cf & SymbolFlags::Class))
        conflict = has_concrete_class_declaration(c.symbol, c.kind == CandidateKind::ScopedSymbol ? c.scope : ScopeId{});
    }
    if (conflict) {
      report_redeclaration(name, r.node, cn, cf);
      // One report per binding: the remaining candidates and the enclosing scopes are skipped.
      return;
    }
    // Repeated parameters are tested apart from `excludes`, because they are legal in some lists.
    // This report does not end the loop.
    if ((nf & SymbolFlags::Parameter) && (cf & SymbolFlags::Parameter) && !duplicate_parameter_allowed())
      report_redeclaration(name, r.node, cn, cf);
  }
  // In ExportTable mode the scope where the declaration stands supplies the lazy map, while the
  // walk still ends at the target scope.
  check_enclosing_redeclaration(r.mode == TargetMode::ExportTable ? r.declaration_scope : r.scope, r.scope, r.flags,
                                r.excludes, *r.name, r.node);
}

void SemanticBuilder::check_enclosing_redeclaration(ScopeId lazy_scope, ScopeId scope, uint32_t nf, uint32_t excludes,
                                                    const Name& key, NodeId node) {
  const std::string_view name = key.text;
  // The lazy map leads from a name straight to a declaration, so the report uses that
  // declaration's own node and flags, not those of a symbol.
  if (excludes & SymbolFlags::FunctionScopedVariable) {
    if (lazy_scope) {
      if (NameMap<DeclarationId>* lazy = lazy_map(lazy_scope)) {
        if (const DeclarationId* d = lazy->find(key)) {
          const Declaration& decl = symbol_declarations[d->index()];
          report_redeclaration(name, node, decl.node, decl.flags);
          return;
        }
      }
    }
  }
  // A `var` passes through every block between its place and its target scope. For `{ let x; { var
  // x; } }` in a function, the walk starts at the inner block, then looks at the outer one, and
  // stops before the target, whose own names were candidates in check_redeclaration.
  if ((nf & SymbolFlags::FunctionScopedVariable) && !(nf & (SymbolFlags::Parameter | SymbolFlags::CatchParameter))) {
    for (ScopeId t = current_scope; t && t != scope; t = scope_ref(t).parent) {
      const SymbolId* s = name_map(t).find(key);
      if (!s) continue;
      const Symbol& sym = symbols[s->index()];
      if (sym.flags & 0x8007Eu) {
        report_redeclaration(name, node, symbol_declarations[sym.first_declaration.index()].node, sym.flags);
        return;
      }
      if (sym.flags & SymbolFlags::CatchParameter) {
        const NodeId clause = scope_ref(t).node;
        if (kind(clause) != NodeKind::CatchClause) fatal("internal error: entered unreachable code");
        const NodeId param = ast.get<node::CatchClause>(clause).param;
        // `catch (e) { var e; }` is allowed, so the search goes on outward; with a destructured
        // parameter, as in `catch ([e]) { var e; }`, it is reported.
        if (param != NO_NODE && kind(param) == NodeKind::BindingIdentifier) continue;
        report_redeclaration(name, node, symbol_declarations[sym.first_declaration.index()].node, sym.flags);
        return;
      }
    }
  }
  // Covers names that are not function-scoped. A body with a scope of its own must not redeclare
  // the parameters held one level up, so only the direct parent is searched.
  if (!(nf & SymbolFlags::FunctionScopedVariable) && scope) {
    const Scope& s = scope_ref(scope);
    if (!s.parent) return;
    bool look = s.kind == ScopeKind::FunctionBody;
    if (!look && s.kind == ScopeKind::Block) {
      const NodeId opener = scope_ref(s.parent).node;
      // The block must be the clause's own body. A block nested deeper may shadow the catch
      // parameter, as in `catch (e) { { let e; } }`.
      look = kind(opener) == NodeKind::CatchClause && ast.get<node::CatchClause>(opener).body == s.node;
    }
    if (!look) return;
    const SymbolId* p = name_map(s.parent).find(key);
    if (!p) return;
    const Symbol& sym = symbols[p->index()];
    // Other names in the parent scope may be shadowed, so only parameters count, and only if the
    // new name excludes them.
    if ((sym.flags & (SymbolFlags::Parameter | SymbolFlags::CatchParameter)) && (sym.flags & excludes))
      report_redeclaration(name, node, symbol_declarations[sym.first_declaration.index()].node, sym.flags);
  }
}

}  // namespace ecma::sem
