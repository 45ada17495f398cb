// The literal check (flags, modes, one or two passes, the checks after the
// parse) and the top of the pattern grammar: Disjunction, Alternative, Term
// with assertions and quantifiers, groups, backreferences and the group-name
// bookkeeping.
//
// Disjunctions are not parsed recursively: `parse_pattern` is one loop over
// Terms, and every '(' or lookaround pushes a frame that the matching ')'
// pops, so the native stack stays flat for any nesting. The loop dispatches
// on a 256-entry byte table; a plain ASCII character, the common Term, costs
// one load and one compare before the quantifier test.
#include <cstring>

#include "ecma_parser/lexer/util.h"
#include "ecma_regex/regex.h"
#include "ecma_regex/regex_impl.h"

namespace ecma {
namespace regex_detail {

namespace {

// The bits of a flag set, one per flag letter.
struct RegexFlags {
#define ECMA_REGEX_FLAG(name, letter, bit) static constexpr uint8_t name = (bit);
#include "ecma_regex/regex_flags.def"
};
// Flag bits by letter, 'd' to 'y'; 0 for a letter that is no flag.
constexpr auto REGEX_FLAG_BITS = [] {
  struct Table {
    uint8_t v['y' - 'd' + 1];
  } t{};
#define ECMA_REGEX_FLAG(name, letter, bit) t.v[(letter) - 'd'] = (bit);
#include "ecma_regex/regex_flags.def"
  return t;
}();
static_assert(sizeof(REGEX_FLAG_BITS.v) == 22);

// The flag set, or nothing when the flags are invalid.
std::optional<uint8_t> parse_flags(std::string_view flags) {
  uint8_t set = 0;
  for (char ch : flags) {
    uint8_t b = static_cast<uint8_t>(ch);  // a byte outside ASCII is no flag either
    if (b < 'd' || b > 'y') return std::nullopt;
    uint8_t bit = REGEX_FLAG_BITS.v[b - 'd'];
    if (bit == 0 || (set & bit)) return std::nullopt;
    set |= bit;
    if ((set & (RegexFlags::Unicode | RegexFlags::UnicodeSets)) == (RegexFlags::Unicode | RegexFlags::UnicodeSets)) return std::nullopt;
  }
  return set;
}

// How a byte starts a Term.
enum TermByte : uint8_t {
  TERM_LITERAL,     // a pattern character (ASCII, not syntax, not a line terminator) or '.'
  TERM_NON_ASCII,   // a UTF-8 lead (or stray) byte
  TERM_INVALID,     // CR, LF: never a pattern character
  TERM_BAR,         // '|'
  TERM_OPEN,        // '('
  TERM_CLOSE,       // ')'
  TERM_ASSERTION,   // '^', '$'
  TERM_BACKSLASH,   // '\'
  TERM_CLASS,       // '['
  TERM_BRACE,       // '{'
  TERM_LONE,        // ']', '}': literal in Annex B only
  TERM_REPEAT,      // '*', '+', '?': nothing to repeat
};
constexpr auto TERM_BYTES = [] {
  struct Table {
    TermByte v[256];
  } t{};
  for (int i = 0; i < 256; ++i) t.v[i] = i < 0x80 ? TERM_LITERAL : TERM_NON_ASCII;
  t.v['\n'] = t.v['\r'] = TERM_INVALID;
  t.v['|'] = TERM_BAR;
  t.v['('] = TERM_OPEN;
  t.v[')'] = TERM_CLOSE;
  t.v['^'] = t.v['$'] = TERM_ASSERTION;
  t.v['\\'] = TERM_BACKSLASH;
  t.v['['] = TERM_CLASS;
  t.v['{'] = TERM_BRACE;
  t.v[']'] = t.v['}'] = TERM_LONE;
  t.v['*'] = t.v['+'] = t.v['?'] = TERM_REPEAT;
  return t;
}();

// Groups, named or not, a pattern may hold.
constexpr uint64_t MAX_CAPTURE_COUNT = 0xFFFFFFFEull;

}  // namespace

int compare_decimal_strings(std::string_view a, std::string_view b) {
  auto strip = [](std::string_view s) {
    size_t i = 0;
    while (i < s.size() && s[i] == '0') ++i;
    return s.substr(i);
  };
  a = strip(a);
  b = strip(b);
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// ---- cursor -----------------------------------------------------------------------------------

bool PatternParser::next_char(uint32_t& code_point) {
  if (at_end()) return false;
  uint8_t b = text_[pos_];
  if (b < 0x80) [[likely]] {
    code_point = b;
    ++pos_;
    return true;
  }
  return next_non_ascii_char(code_point);
}

bool PatternParser::next_non_ascii_char(uint32_t& code_point) {
  auto ch = decode_utf8_char_at(text_, len_, pos_);
  if (!ch) return false;
  code_point = ch->code_point;
  pos_ += ch->width;
  return true;
}

// ---- Disjunction, Alternative, Term -----------------------------------------------------------

void PatternParser::open_disjunction(DisjunctionKind kind) {
  state_.alternative_path.push(DisjunctionFrame{state_.next_disjunction_id++, NO_PATH_NODE, kind});
}

// Disjunction :: Alternative ('|' Alternative)*, for the whole pattern and,
// through the frame stack, for every group and lookaround body.
bool PatternParser::parse_pattern() {
  auto& path = state_.alternative_path;
  open_disjunction(DisjunctionKind::Pattern);
  const bool unicode = modes_.unicode_mode;
  for (;;) {
    if (at_end()) {
      // Only the pattern's own Disjunction may end here; an open group lacks its ')'.
      if (path.size() != 1) return false;
      path.pop();
      return true;
    }
    bool quantifiable = true;
    switch (TERM_BYTES.v[text_[pos_]]) {
      case TERM_LITERAL:
        ++pos_;
        break;
      case TERM_NON_ASCII:
      case TERM_INVALID:
        if (!parse_pattern_character()) return false;
        break;
      case TERM_BAR:
        // The next alternative gets its own tree node when a name needs one.
        ++pos_;
        path.back().node = NO_PATH_NODE;
        continue;
      case TERM_CLOSE: {
        // Text left over after the pattern's Disjunction fails the pass.
        if (path.size() == 1) return false;
        ++pos_;
        DisjunctionKind kind = path.back().kind;
        path.pop();
        // Annex B QuantifiableAssertion: a lookahead may be repeated outside unicode_mode.
        quantifiable = kind == DisjunctionKind::Group || (kind == DisjunctionKind::Lookahead && !unicode);
        break;
      }
      case TERM_OPEN:
        if (peek(1) == '?') {
          int c2 = peek(2);
          if (c2 == '=' || c2 == '!') {
            pos_ += 3;
            open_disjunction(DisjunctionKind::Lookahead);
            continue;
          }
          if (c2 == '<' && (peek(3) == '=' || peek(3) == '!')) {
            pos_ += 4;
            open_disjunction(DisjunctionKind::Lookbehind);
            continue;
          }
        }
        if (!open_group()) return false;
        continue;
      case TERM_ASSERTION:
        ++pos_;
        quantifiable = false;
        break;
      case TERM_BACKSLASH: {
        int c1 = peek(1);
        if (c1 == 'b' || c1 == 'B') {
          pos_ += 2;
          quantifiable = false;
        } else if (!unicode && c1 == 'c' && !is_ascii_letter(peek(2))) {
          // Annex B: a '\' without a control letter is itself; the 'c' is the next Term.
          ++pos_;
        } else if (!parse_atom_escape()) {
          return false;
        }
        break;
      }
      case TERM_CLASS:
        if (parse_character_class().failed()) return false;
        break;
      case TERM_BRACE:
        if (unicode) return false;
        // Annex B: a '{' that does not start a quantifier is a literal; a
        // quantifier here has nothing to repeat.
        if (parse_quantifier() != QuantifierOutcome::NotQuantifier) return false;
        ++pos_;
        break;
      case TERM_LONE:
        if (unicode) return false;
        ++pos_;
        break;
      case TERM_REPEAT:
        return false;
    }
    if (!parse_term_quantifier(quantifiable)) return false;
  }
}

// The optional quantifier after a Term; a second one directly after it is
// the start of the next Term and fails there.
bool PatternParser::parse_term_quantifier(bool quantifiable) {
  int c = peek();
  if (c == '*' || c == '+' || c == '?') {
    if (!quantifiable) return false;
    ++pos_;
    eat('?');
    return true;
  }
  if (c != '{') return true;
  switch (parse_quantifier()) {
    case QuantifierOutcome::NotQuantifier:
      // Annex B: the '{' is the next Term, a literal (the position is unchanged).
      return !modes_.unicode_mode;
    case QuantifierOutcome::Invalid:
      return false;
    case QuantifierOutcome::Valid:
      eat('?');
      return quantifiable;
  }
  return false;
}

// Quantifier prefix: '*' | '+' | '?' | '{' digits (',' digits?)? '}'.
// NotQuantifier leaves the position where it was.
QuantifierOutcome PatternParser::parse_quantifier() {
  int c = peek();
  if (c == '*' || c == '+' || c == '?') {
    ++pos_;
    return QuantifierOutcome::Valid;
  }
  if (c != '{' || !is_ascii_digit(peek(1))) return QuantifierOutcome::NotQuantifier;
  auto mark = checkpoint();
  ++pos_;
  uint32_t min_start, min_end, max_start = 0, max_end = 0;
  parse_decimal_digits(min_start, min_end);
  bool has_max = false;
  if (eat(',') && is_ascii_digit(peek())) {
    parse_decimal_digits(max_start, max_end);
    has_max = true;
  }
  if (!eat('}')) return QuantifierOutcome::NotQuantifier;
  mark.commit();
  if (has_max) {
    auto text = [&](uint32_t s, uint32_t e) { return std::string_view(reinterpret_cast<const char*>(text_) + s, e - s); };
    if (compare_decimal_strings(text(min_start, min_end), text(max_start, max_end)) > 0)
      return QuantifierOutcome::Invalid;
  }
  return QuantifierOutcome::Valid;
}

bool PatternParser::parse_decimal_digits(uint32_t& start, uint32_t& end) {
  start = pos_;
  while (is_ascii_digit(peek())) ++pos_;
  end = pos_;
  return end > start;
}

// At a '(' that is no lookaround: a capturing, named, non-capturing or
// modifiers group. Pushes the frame of the group's Disjunction.
bool PatternParser::open_group() {
  if (peek(1) != '?') {
    ++pos_;
    ++state_.capture_count;
  } else if (peek(2) == '<') {
    pos_ += 3;
    ++state_.capture_count;
    GroupName name;
    if (!parse_regexp_identifier_name(name) || !eat('>')) return false;
    define_group_name(name);
  } else if (peek(2) == ':') {
    pos_ += 3;
  } else {
    // (?ims-ims: ... ) with at least one letter and none on both sides.
    pos_ += 2;
    uint8_t added = 0, removed = 0;
    if (!parse_modifiers(added)) return false;
    if (eat('-') && !parse_modifiers(removed)) return false;
    if ((added & removed) || !eat(':') || (added | removed) == 0) return false;
  }
  if (state_.capture_count > MAX_CAPTURE_COUNT) return false;
  open_disjunction(DisjunctionKind::Group);
  return true;
}

bool PatternParser::parse_modifiers(uint8_t& bits) {
  bits = 0;
  for (;;) {
    uint8_t bit;
    switch (peek()) {
      case 'i': bit = 1; break;
      case 'm': bit = 2; break;
      case 's': bit = 4; break;
      default: return true;
    }
    if (bits & bit) return false;
    bits |= bit;
    ++pos_;
  }
}

// Atom :: '\' AtomEscape, at the backslash.
bool PatternParser::parse_atom_escape() {
  ++pos_;
  int c = peek();
  if (c >= '1' && c <= '9') {
    // DecimalEscape: compared with the group count after the parse.
    uint64_t value = 0;
    while (is_ascii_digit(peek())) {
      uint64_t d = uint64_t(peek() - '0');
      value = value > (UINT64_MAX - d) / 10 ? UINT64_MAX : value * 10 + d;
      ++pos_;
    }
    if (modes_.unicode_mode && value > state_.max_backreference) state_.max_backreference = value;
    return true;
  }
  switch (c) {
    case 'd': case 'D': case 's': case 'S': case 'w': case 'W':
      return !parse_character_class_escape().failed();
    case 'p': case 'P':
      if (modes_.unicode_mode) return !parse_character_class_escape().failed();
      break;
    case 'k':
      if (modes_.named_groups) {
        ++pos_;
        GroupName name;
        if (!parse_group_name(name)) return false;
        reference_group_name(name);
        return true;
      }
      break;
    default:
      break;
  }
  uint32_t value;
  return parse_character_escape(value);
}

// PatternCharacter outside ASCII (or a CR / LF, which fails).
bool PatternParser::parse_pattern_character() {
  uint32_t c;
  return next_char(c) && !is_line_terminator(c);
}

// ---- group names ------------------------------------------------------------------------------

GroupNameMap& PatternParser::group_names() {
  if (!state_.group_names) state_.group_names.emplace();
  return *state_.group_names;
}

std::string_view PatternParser::name_text(const GroupName& name) const {
  if (name.escaped) return {state_.name_scratch.data(), state_.name_scratch.size()};
  return {reinterpret_cast<const char*>(text_) + name.start, name.end - name.start};
}

// A key that lives as long as the map: the pattern's own bytes, or a copy of
// a decoded name.
std::string_view PatternParser::stable_name_key(const GroupName& name) {
  if (!name.escaped) return name_text(name);
  state_.owned_names.emplace_back(state_.name_scratch.begin(), state_.name_scratch.end());
  const HeapVec<char>& owned = state_.owned_names.back();
  return {owned.data(), owned.size()};
}

// Gives every open alternative that has none its tree node, outermost first
// (nodes exist for a prefix of the frames), and returns the current one.
uint32_t PatternParser::materialize_path() {
  auto& path = state_.alternative_path;
  auto& nodes = state_.path_nodes;
  uint32_t i = path.size();
  while (i > 0 && path[i - 1].node == NO_PATH_NODE) --i;
  for (; i < path.size(); ++i) {
    uint32_t parent = i ? path[i - 1].node : NO_PATH_NODE;
    nodes.push_back(AlternativeNode{parent, parent, path[i].disjunction, i});
    path[i].node = uint32_t(nodes.size() - 1);
  }
  return path.back().node;
}

bool PatternParser::is_open_node(uint32_t node) const {
  uint32_t depth = state_.path_nodes[node].depth;
  return depth < state_.alternative_path.size() && state_.alternative_path[depth].node == node;
}

// Two definitions of one name conflict unless they lie in different
// alternatives of one Disjunction: the children of the deepest common node
// of their paths must be alternatives of the same Disjunction. The current
// path is the open nodes, so the deepest common node is the first open
// ancestor of the earlier node; the child on that side is found by a
// union-find walk over closed nodes with path compression.
bool PatternParser::definitions_conflict(uint32_t earlier) {
  if (is_open_node(earlier)) return true;  // on the current path: one contains the other
  auto& nodes = state_.path_nodes;
  uint32_t top = earlier;
  for (;;) {
    uint32_t up = nodes[top].link;
    if (up == NO_PATH_NODE || is_open_node(up)) break;
    top = up;
  }
  for (uint32_t n = earlier; n != top;) {
    uint32_t next = nodes[n].link;
    nodes[n].link = top;
    n = next;
  }
  uint32_t depth = nodes[top].depth;
  // The earlier definition lies inside the current alternative.
  if (depth >= state_.alternative_path.size()) return true;
  return nodes[top].disjunction != nodes[state_.alternative_path[depth].node].disjunction;
}

void PatternParser::define_group_name(const GroupName& name) {
  GroupNameMap& map = group_names();
  uint32_t current = materialize_path();
  auto it = map.find(name_text(name));
  if (it == map.end()) {
    map.emplace(stable_name_key(name), current);
    return;
  }
  uint32_t earlier = it->second;
  if (earlier == UNDEFINED_GROUP) {
    --state_.undefined_names;
  } else if (definitions_conflict(earlier)) {
    state_.duplicate_group_name = true;
  }
  // Each later definition is compared with the latest one only.
  it.value() = current;
}

void PatternParser::reference_group_name(const GroupName& name) {
  GroupNameMap& map = group_names();
  if (map.find(name_text(name)) != map.end()) return;
  map.emplace(stable_name_key(name), UNDEFINED_GROUP);
  ++state_.undefined_names;
}

namespace {

// One pass over the whole pattern with fresh state; then the checks that
// need the whole pattern.
bool pass_is_valid(std::string_view pattern, RegexModes modes, RegexParseState& state) {
  PatternParser parser(pattern, modes, state);
  return parser.parse_pattern();
}

bool state_is_valid(const RegexParseState& state) {
  if (state.duplicate_group_name) return false;
  if (state.max_backreference > state.capture_count) return false;
  return state.undefined_names == 0;
}

}  // namespace

}  // namespace regex_detail

bool is_valid_regexp_literal(std::string_view pattern, std::string_view flags) {
  using namespace regex_detail;
  auto set = parse_flags(flags);
  if (!set) return false;
  RegexModes modes;
  modes.unicode_mode = (*set & (RegexFlags::Unicode | RegexFlags::UnicodeSets)) != 0;
  modes.unicode_sets_mode = (*set & RegexFlags::UnicodeSets) != 0;
  modes.named_groups = modes.unicode_mode;
  // Patterns are indexed with 32-bit positions; sources are below 4 GiB.
  if (pattern.size() >= 0xFFFFFFFFu) return false;
  {
    RegexParseState state;
    if (!pass_is_valid(pattern, modes, state)) return false;
    if (modes.unicode_mode || !state.group_names || state.group_names->empty()) return state_is_valid(state);
  }
  // Annex B with a named group somewhere: `\k` is a reference everywhere.
  modes.named_groups = 1;
  RegexParseState state;
  if (!pass_is_valid(pattern, modes, state)) return false;
  return state_is_valid(state);
}

std::optional<Diagnostic> validate_regexp_literal(std::string_view pattern, std::string_view flags,
                                                  Span literal_span) {
  if (is_valid_regexp_literal(pattern, flags)) return std::nullopt;
  return make_diagnostic(literal_span.start, literal_span.end, DiagnosticText::static_text(INVALID_REGEXP_LITERAL),
                         DiagnosticExtras::none());
}

}  // namespace ecma
