// Private declarations of the regular-expression validator.
//
// One `PatternParser` walks one pattern with one cursor (byte position) and
// decides, routine by routine, whether the text follows the pattern grammar
// for the literal's modes. Nothing is built: the routines return success or
// failure and leave only the counters and names that the checks after the
// parse read.
//
// Nesting never recurses natively. Groups and lookarounds live on
// `alternative_path`, one frame per open Disjunction; nested classes of the
// `v` grammar live on `class_frames`. Both are small inline stacks that spill
// to the heap only for deep nesting, so a pattern of any depth validates in
// linear time and constant native stack.
//
// Group names are checked for duplicates against a parent-linked tree of
// alternatives (one node per Disjunction alternative that defines a name),
// built lazily: a pattern without named groups allocates nothing for it, and
// a definition costs amortised logarithmic time at worst however deep it
// sits (a union-find walk with path compression, not a copy of the path).
#pragma once

#include <tsl/robin_map.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

#include "allocator/hash.h"
#include "allocator/heap.h"

namespace ecma::regex_detail {

// Fixed for one pass over the pattern.
struct RegexModes {
  uint8_t unicode_mode = 0;       // flag u or v: the strict grammar; 0 selects Annex B
  uint8_t unicode_sets_mode = 0;  // flag v: the class-set grammar, properties of strings
  uint8_t named_groups = 0;       // `\k` is a group reference (u/v, or the second pass)
};

enum class QuantifierOutcome : uint8_t { NotQuantifier = 0, Valid = 1, Invalid = 2 };

// Result of a class atom, a class-set operand and a whole class.
struct ClassAtomValue {
  static constexpr uint32_t CLASS = 0;             // a class escape, nested class, \q{...} or a class
  static constexpr uint32_t SINGLE_CHARACTER = 1;  // first/last bound it in a range
  static constexpr uint32_t FAILURE = 2;
  uint32_t kind = FAILURE;
  uint32_t first = 0;  // code point, or its lead surrogate when split (Annex B)
  uint32_t last = 0;   // code point, or its trail surrogate when split
  uint8_t may_contain_strings = 0;

  static ClassAtomValue failure() { return {}; }
  static ClassAtomValue set(uint8_t strings) { return {CLASS, 0, 0, strings}; }
  bool failed() const { return kind == FAILURE; }
};

// A stack whose first N frames live inline; deeper frames spill to the heap
// and the spilled capacity is kept for reuse within the pass.
template <class T, uint32_t N>
class FrameStack {
  static_assert(std::is_trivially_default_constructible_v<T> && std::is_trivially_copyable_v<T>);

 public:
  uint32_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](uint32_t i) { return i < N ? inline_[i] : spill_[i - N]; }
  const T& operator[](uint32_t i) const { return i < N ? inline_[i] : spill_[i - N]; }
  T& back() { return (*this)[size_ - 1]; }
  void push(const T& v) {
    if (size_ < N) [[likely]]
      inline_[size_++] = v;
    else
      push_spilled(v);
  }
  void pop() { --size_; }

 private:
  [[gnu::noinline]] void push_spilled(const T& v) {
    if (size_ - N < spill_.size())
      spill_[size_ - N] = v;
    else
      spill_.push_back(v);
    ++size_;
  }

  T inline_[N];  // left uninitialised: frames are written before they are read
  uint32_t size_ = 0;
  HeapVec<T> spill_;
};

inline constexpr uint32_t NO_PATH_NODE = 0xFFFFFFFFu;
// Value of a name so far only referenced by `\k<name>`.
inline constexpr uint32_t UNDEFINED_GROUP = 0xFFFFFFFFu;

// What closes a Disjunction, and so whether a quantifier may follow the ')'.
enum class DisjunctionKind : uint8_t { Pattern, Group, Lookahead, Lookbehind };

// One open Disjunction: the step {disjunction id, alternative} of the path.
struct DisjunctionFrame {
  uint32_t disjunction;  // id taken from next_disjunction_id when it opened
  uint32_t node;         // tree node of the current alternative (NO_PATH_NODE until a name needs it)
  DisjunctionKind kind;
};

// One alternative of one Disjunction in the tree of alternative paths. A
// node is open while it is the node of its frame on `alternative_path`;
// closed nodes never reopen.
struct AlternativeNode {
  uint32_t parent;       // enclosing alternative's node, NO_PATH_NODE at the top
  uint32_t link;         // parent, or (path compression) a closed ancestor
  uint32_t disjunction;  // id of the Disjunction this is an alternative of
  uint32_t depth;        // index of its frame on alternative_path
};

// One open class of the `v` grammar.
struct ClassFrame {
  enum State : uint8_t { First, Union, Intersection, Subtraction };
  uint8_t negated;
  State state;
  uint8_t may_contain_strings;
};

using GroupNameMap = tsl::robin_map<std::string_view, uint32_t, BytesHash, std::equal_to<std::string_view>,
                                    HeapAllocator<std::pair<std::string_view, uint32_t>>>;

// The mutable state of one pass; every pass starts from a fresh one.
struct RegexParseState {
  FrameStack<DisjunctionFrame, 16> alternative_path;  // pushed by '(' and lookarounds, popped by ')'
  FrameStack<ClassFrame, 8> class_frames;             // nested v-mode classes, empty between classes
  HeapVec<AlternativeNode> path_nodes;                // grown by group-name definitions only
  std::optional<GroupNameMap> group_names;            // created by the first name defined or referenced
  HeapVec<HeapVec<char>> owned_names;                 // decoded names (with escapes) the map keys point to
  HeapVec<char> name_scratch;                         // a decoded name before it is known to be new
  uint64_t capture_count = 0;        // groups opened so far, named or not
  uint64_t max_backreference = 0;    // largest \N seen (unicode_mode only)
  uint32_t next_disjunction_id = 0;  // taken by every Disjunction as it opens
  uint32_t undefined_names = 0;      // entries of group_names still UNDEFINED_GROUP
  bool duplicate_group_name = false; // set by a conflicting definition, never cleared
};

// A group name as parsed: its source bytes, decoded into name_scratch when
// it holds escapes.
struct GroupName {
  uint32_t start;
  uint32_t end;
  bool escaped;
};

class PatternParser {
 public:
  // The one rewind mechanism of the grammar: a form that is tried and may
  // be abandoned takes a checkpoint, and unless the form is committed the
  // cursor returns to the checkpoint when the guard ends.
  class [[nodiscard]] Checkpoint {
   public:
    explicit Checkpoint(PatternParser& p) : parser_(p), pos_(p.pos_) {}
    Checkpoint(const Checkpoint&) = delete;
    Checkpoint& operator=(const Checkpoint&) = delete;
    ~Checkpoint() {
      if (!committed_) parser_.pos_ = pos_;
    }
    void commit() { committed_ = true; }
    uint32_t position() const { return pos_; }

   private:
    PatternParser& parser_;
    const uint32_t pos_;
    bool committed_ = false;
  };

  PatternParser(std::string_view pattern, RegexModes modes, RegexParseState& state)
      : text_(reinterpret_cast<const uint8_t*>(pattern.data())),
        len_(uint32_t(pattern.size())),
        modes_(modes),
        state_(state) {}

  // Disjunction over the whole pattern; true only when it ends exactly at
  // the pattern's end.
  bool parse_pattern();

  // Standalone entry: one CharacterClass with a fresh state, followed by the
  // end of the text; the class value, or a failure.
  static ClassAtomValue parse_whole_class(std::string_view text, RegexModes modes);

 private:
  // ---- cursor -----------------------------------------------------------------------------
  [[nodiscard]] Checkpoint checkpoint() { return Checkpoint(*this); }
  bool at_end() const { return pos_ >= len_; }
  // Byte `ahead` positions on, or -1 past the end: never reads beyond it.
  int peek(uint32_t ahead = 0) const { return ahead < len_ - pos_ ? text_[pos_ + ahead] : -1; }
  bool eat(char c) {
    if (peek() != static_cast<uint8_t>(c)) return false;
    ++pos_;
    return true;
  }
  // Consumes one strictly decoded UTF-8 character; false at the end or on an
  // ill-formed sequence (the literal is then invalid).
  bool next_char(uint32_t& code_point);
  [[gnu::noinline]] bool next_non_ascii_char(uint32_t& code_point);

  // ---- pattern grammar --------------------------------------------------------------------
  void open_disjunction(DisjunctionKind kind);
  bool open_group();
  bool parse_term_quantifier(bool quantifiable);
  QuantifierOutcome parse_quantifier();
  bool parse_modifiers(uint8_t& bits);
  bool parse_atom_escape();
  bool parse_pattern_character();
  bool parse_decimal_digits(uint32_t& start, uint32_t& end);

  // ---- group names ------------------------------------------------------------------------
  std::string_view name_text(const GroupName& name) const;
  std::string_view stable_name_key(const GroupName& name);
  void define_group_name(const GroupName& name);
  void reference_group_name(const GroupName& name);
  GroupNameMap& group_names();
  uint32_t materialize_path();
  bool is_open_node(uint32_t node) const;
  bool definitions_conflict(uint32_t earlier);

  // ---- escapes ----------------------------------------------------------------------------
  bool parse_character_escape(uint32_t& value);
  bool parse_identity_escape(uint32_t& value);
  bool parse_unicode_escape_sequence(bool unicode_form, uint32_t& value);
  bool parse_four_hex_digits(uint32_t& value);
  bool parse_trail_surrogate(uint32_t& value);
  bool parse_octal_digit(uint32_t& value);
  bool parse_group_name(GroupName& name);
  bool parse_regexp_identifier_name(GroupName& name);

  // ---- classes ----------------------------------------------------------------------------
  ClassAtomValue parse_character_class();
  bool parse_class_ranges();
  ClassAtomValue parse_class_atom();
  ClassAtomValue parse_class_set();
  ClassAtomValue parse_class_set_operand();
  bool parse_class_set_character(uint32_t& value);
  uint32_t parse_class_string();
  ClassAtomValue parse_character_class_escape();
  ClassAtomValue single_character(uint32_t code_point) const;

  const uint8_t* text_;  // the pattern bytes; fixed
  uint32_t len_;         // their count; fixed
  uint32_t pos_ = 0;     // the cursor; every routine moves it, rewinds go through a Checkpoint
  RegexModes modes_;     // fixed for the pass
  RegexParseState& state_;  // owned by the caller for one pass
};

inline bool is_line_terminator(uint32_t c) { return c == 0x0A || c == 0x0D || c == 0x2028 || c == 0x2029; }
inline bool is_ascii_letter(int c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
inline bool is_ascii_digit(int c) { return c >= '0' && c <= '9'; }

// Compares two decimal digit texts as numbers, without conversion.
int compare_decimal_strings(std::string_view a, std::string_view b);

// Binary search in one of the property-name tables.
enum class PropertyNameTable : uint8_t { BinaryProperties, StringProperties, GeneralCategoryValues, ScriptValues };
bool lookup_property_name(PropertyNameTable table, std::string_view name);

}  // namespace ecma::regex_detail
