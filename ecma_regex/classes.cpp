// Character classes in both grammars, class escapes and Unicode property
// escapes.
//
// Without flag v a class is ClassRanges (with the Annex B relaxations outside
// unicode_mode). With flag v it is a ClassSetExpression whose nested classes
// are frames on `class_frames`, not native recursion: the loop opens a frame
// at '[', feeds each finished operand (a character, an escape, a `\q{...}` or
// a closed nested class) to the frame on top, and closes the frame at ']'.
// Besides success, each class reports whether it may contain strings, which
// decides whether it may be negated.
//
// Property names are matched exactly, by binary search in sorted tables
// generated from property_names.def; no character data is consulted.
#include <algorithm>
#include <array>
#include <iterator>
#include <string_view>

#include "ecma_regex/regex_impl.h"

namespace ecma::regex_detail {

namespace {

template <size_t N>
constexpr bool sorted_bytewise(const std::string_view (&names)[N]) {
  for (size_t i = 1; i < N; ++i)
    if (!(names[i - 1] < names[i])) return false;
  return true;
}
template <size_t N>
constexpr size_t total_bytes(const std::string_view (&names)[N]) {
  size_t n = 0;
  for (auto s : names) n += s.size();
  return n;
}

// Plain arrays: deducing a std::array's size from a list this long trips
// clang's fold-expression limit.
constexpr std::string_view BINARY_PROPERTIES[] = {
#define ECMA_BINARY_PROPERTY(name) std::string_view(name),
#include "ecma_regex/property_names.def"
};
constexpr std::string_view STRING_PROPERTIES[] = {
#define ECMA_STRING_PROPERTY(name) std::string_view(name),
#include "ecma_regex/property_names.def"
};
constexpr std::string_view GENERAL_CATEGORY_VALUES[] = {
#define ECMA_GENERAL_CATEGORY_VALUE(name) std::string_view(name),
#include "ecma_regex/property_names.def"
};
constexpr std::string_view SCRIPT_VALUES[] = {
#define ECMA_SCRIPT_VALUE(name) std::string_view(name),
#include "ecma_regex/property_names.def"
};

// The tables are the published lists exactly: counts, sizes and order.
static_assert(std::size(BINARY_PROPERTIES) == 98 && total_bytes(BINARY_PROPERTIES) == 943);
static_assert(std::size(STRING_PROPERTIES) == 7 && total_bytes(STRING_PROPERTIES) == 135);
static_assert(std::size(GENERAL_CATEGORY_VALUES) == 80 && total_bytes(GENERAL_CATEGORY_VALUES) == 579);
static_assert(std::size(SCRIPT_VALUES) == 346 && total_bytes(SCRIPT_VALUES) == 2185);
static_assert(sorted_bytewise(BINARY_PROPERTIES) && sorted_bytewise(STRING_PROPERTIES) &&
              sorted_bytewise(GENERAL_CATEGORY_VALUES) && sorted_bytewise(SCRIPT_VALUES));

template <size_t N>
bool contains(const std::string_view (&names)[N], std::string_view name) {
  auto it = std::lower_bound(std::begin(names), std::end(names), name);
  return it != std::end(names) && *it == name;
}

// Byte sets of the class-set grammar.
template <size_t N>
constexpr std::array<bool, 128> ascii_set(const char (&chars)[N]) {
  std::array<bool, 128> t{};
  for (size_t i = 0; i + 1 < N; ++i) t[uint8_t(chars[i])] = true;
  return t;
}
// May not appear doubled unescaped.
constexpr auto CLASS_SET_RESERVED_DOUBLE_PUNCTUATORS = ascii_set("&!#$%*+,.:;<=>?@^`~");
// May not appear unescaped.
constexpr auto CLASS_SET_SYNTAX_CHARACTERS = ascii_set("()[]{}/-\\|");
// May be escaped and then stand for themselves.
constexpr auto CLASS_SET_RESERVED_PUNCTUATORS = ascii_set("&-!#%,:;<=>@`~");

bool is_class_escape_letter(int c) {
  return c == 'd' || c == 'D' || c == 's' || c == 'S' || c == 'w' || c == 'W';
}
bool is_property_name_character(int c) { return is_ascii_letter(c) || c == '_'; }
bool is_property_value_character(int c) { return is_property_name_character(c) || is_ascii_digit(c); }

}  // namespace

bool lookup_property_name(PropertyNameTable table, std::string_view name) {
  switch (table) {
    case PropertyNameTable::BinaryProperties: return contains(BINARY_PROPERTIES, name);
    case PropertyNameTable::StringProperties: return contains(STRING_PROPERTIES, name);
    case PropertyNameTable::GeneralCategoryValues: return contains(GENERAL_CATEGORY_VALUES, name);
    case PropertyNameTable::ScriptValues: return contains(SCRIPT_VALUES, name);
  }
  return false;
}

// A character as a range end: above U+FFFF outside unicode_mode it is two
// code units, and ranges see the lead on the left and the trail on the right.
ClassAtomValue PatternParser::single_character(uint32_t c) const {
  if (c > 0xFFFF && !modes_.unicode_mode) {
    uint32_t v = c - 0x10000;
    return {ClassAtomValue::SINGLE_CHARACTER, 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF), 0};
  }
  return {ClassAtomValue::SINGLE_CHARACTER, c, c, 0};
}

ClassAtomValue PatternParser::parse_whole_class(std::string_view text, RegexModes modes) {
  RegexParseState state;
  PatternParser parser(text, modes, state);
  ClassAtomValue value = parser.parse_character_class();
  return parser.at_end() ? value : ClassAtomValue::failure();
}

// CharacterClass :: '[' '^'? ClassContents ']', at the '['.
ClassAtomValue PatternParser::parse_character_class() {
  if (modes_.unicode_sets_mode) return parse_class_set();
  if (!eat('[')) return ClassAtomValue::failure();
  eat('^');
  if (at_end()) return ClassAtomValue::failure();
  if (peek() != ']' && !parse_class_ranges()) return ClassAtomValue::failure();
  if (!eat(']')) return ClassAtomValue::failure();
  return ClassAtomValue::set(0);
}

// ClassRanges up to (not including) ']' or the end.
bool PatternParser::parse_class_ranges() {
  uint32_t left = 0;         // last code unit of the previous atom
  bool left_single = false;  // the previous atom was a single character
  bool pending = false;      // a split character's trail unit is the left end already
  for (;;) {
    if (!pending) {
      if (at_end() || peek() == ']') return true;
      ClassAtomValue atom = parse_class_atom();
      if (atom.failed()) return false;
      left = atom.last;
      left_single = atom.kind == ClassAtomValue::SINGLE_CHARACTER;
    }
    pending = false;
    if (!eat('-')) continue;
    if (at_end()) return false;
    if (peek() == ']') continue;  // a '-' before ']' is itself
    ClassAtomValue right = parse_class_atom();
    if (right.failed()) return false;
    const bool right_single = right.kind == ClassAtomValue::SINGLE_CHARACTER;
    if (left_single && right_single) {
      if (left > right.first) return false;
    } else if (modes_.unicode_mode) {
      return false;  // a class escape cannot bound a range
    }
    // Annex B: otherwise the three parts are a union.
    if (right_single && right.first != right.last) {
      pending = true;
      left = right.last;
      left_single = true;
    }
  }
}

// ClassAtom (no flag v).
ClassAtomValue PatternParser::parse_class_atom() {
  if (eat('-')) return single_character('-');
  if (peek() != '\\') {
    uint32_t c;
    if (!next_char(c) || is_line_terminator(c) || c == ']') return ClassAtomValue::failure();
    return single_character(c);
  }
  ++pos_;
  const bool unicode = modes_.unicode_mode;
  const int c = peek();
  if (c == 'b') {
    ++pos_;
    return single_character(8);
  }
  if (c == '-' && unicode) {
    ++pos_;
    return single_character('-');
  }
  if (is_class_escape_letter(c) || (unicode && (c == 'p' || c == 'P'))) return parse_character_class_escape();
  if (c == 'c') {
    const int letter = peek(1);
    if (!unicode && (is_ascii_digit(letter) || letter == '_')) {
      // Annex B ClassControlLetter.
      pos_ += 2;
      return single_character(uint32_t(letter) & 0x1F);
    }
    if (!is_ascii_letter(letter)) {
      if (unicode) return ClassAtomValue::failure();
      return single_character('\\');  // the 'c' is the next atom
    }
  }
  uint32_t value;
  if (!parse_character_escape(value)) return ClassAtomValue::failure();
  return single_character(value);
}

// ClassSetExpression (flag v), at the '[' of the outermost class.
ClassAtomValue PatternParser::parse_class_set() {
  auto& frames = state_.class_frames;
  const uint32_t outer = frames.size();  // 0: classes never nest inside anything else
  enum class Step { OpenClass, NextOperand, Deliver } step = Step::OpenClass;
  ClassAtomValue value;
  for (;;) {
    switch (step) {
      case Step::OpenClass: {
        ++pos_;  // '['
        const bool negated = eat('^');
        if (at_end()) return ClassAtomValue::failure();
        if (eat(']')) {
          value = ClassAtomValue::set(0);  // the empty class, negated or not
          if (frames.size() == outer) return value;
          step = Step::Deliver;
          break;
        }
        frames.push(ClassFrame{negated, ClassFrame::First, 0});
        step = Step::NextOperand;
        break;
      }
      case Step::NextOperand:
        if (peek() == '[') {
          step = Step::OpenClass;
          break;
        }
        value = parse_class_set_operand();
        if (value.failed()) return value;
        step = Step::Deliver;
        break;
      case Step::Deliver: {
        ClassFrame& f = frames.back();
        const bool single = value.kind == ClassAtomValue::SINGLE_CHARACTER;
        // A single character followed by '-' (not "--") starts a range.
        const bool range = single && peek() == '-' && peek(1) != '-';
        if (range) {
          ++pos_;
          uint32_t end;
          if (!parse_class_set_character(end) || end < value.first) return ClassAtomValue::failure();
        }
        switch (f.state) {
          case ClassFrame::First: {
            f.may_contain_strings = range ? 0 : value.may_contain_strings;
            if (peek() == '&' && peek(1) == '&') {
              if (range) return ClassAtomValue::failure();
              pos_ += 2;
              if (peek() == '&') return ClassAtomValue::failure();
              f.state = ClassFrame::Intersection;
              step = Step::NextOperand;
              continue;
            }
            if (peek() == '-' && peek(1) == '-') {
              if (range) return ClassAtomValue::failure();
              pos_ += 2;
              f.state = ClassFrame::Subtraction;
              step = Step::NextOperand;
              continue;
            }
            f.state = ClassFrame::Union;
            break;
          }
          case ClassFrame::Union:
            // A range adds no strings. "&&", "--" or a stray '-' here fail as
            // the next operand, since none of them starts one.
            if (!range) f.may_contain_strings |= value.may_contain_strings;
            break;
          case ClassFrame::Intersection:
          case ClassFrame::Subtraction: {
            if (range) return ClassAtomValue::failure();
            if (f.state == ClassFrame::Intersection) f.may_contain_strings &= value.may_contain_strings;
            if (peek() == ']') break;
            const char op = f.state == ClassFrame::Intersection ? '&' : '-';
            if (peek() != op || peek(1) != op) return ClassAtomValue::failure();
            pos_ += 2;
            if (op == '&' && peek() == '&') return ClassAtomValue::failure();
            step = Step::NextOperand;
            continue;
          }
        }
        if (peek() != ']') {
          if (at_end()) return ClassAtomValue::failure();
          step = Step::NextOperand;
          continue;
        }
        // ']' closes the class on top; its result is an operand of the one below.
        ++pos_;
        const bool negated = f.negated;
        const uint8_t strings = f.may_contain_strings;
        frames.pop();
        if (negated && strings) return ClassAtomValue::failure();
        value = ClassAtomValue::set(strings);
        if (frames.size() == outer) return value;
        step = Step::Deliver;
        break;
      }
    }
  }
}

// ClassSetOperand other than a nested class.
ClassAtomValue PatternParser::parse_class_set_operand() {
  if (peek() == '\\') {
    const int c = peek(1);
    if (is_class_escape_letter(c) || c == 'p' || c == 'P') {
      ++pos_;
      return parse_character_class_escape();
    }
    if (c == 'q' && peek(2) == '{') {
      // ClassStringDisjunction :: \q{ ClassString ('|' ClassString)* }
      pos_ += 3;
      uint8_t strings = 0;
      for (;;) {
        uint32_t length = parse_class_string();
        if (length == 2) return ClassAtomValue::failure();
        strings |= uint8_t(length);
        if (eat('|')) continue;
        if (eat('}')) return ClassAtomValue::set(strings);
        return ClassAtomValue::failure();
      }
    }
  }
  uint32_t c;
  if (!parse_class_set_character(c)) return ClassAtomValue::failure();
  return {ClassAtomValue::SINGLE_CHARACTER, c, c, 0};
}

// ClassString: 0 for exactly one character, 1 for none or several, 2 on failure.
uint32_t PatternParser::parse_class_string() {
  uint32_t count = 0;
  while (!at_end() && peek() != '|' && peek() != '}') {
    uint32_t c;
    if (!parse_class_set_character(c)) return 2;
    ++count;
  }
  return count == 1 ? 0 : 1;
}

bool PatternParser::parse_class_set_character(uint32_t& value) {
  if (at_end()) return false;
  const int c = peek();
  if (c == '\\') {
    ++pos_;
    const int e = peek();
    if (e == 'b') {
      ++pos_;
      value = 8;
      return true;
    }
    if (e >= 0 && e < 0x80 && CLASS_SET_RESERVED_PUNCTUATORS[e]) {
      ++pos_;
      value = uint32_t(e);
      return true;
    }
    return parse_character_escape(value);
  }
  if (c < 0x80) {
    if ((CLASS_SET_RESERVED_DOUBLE_PUNCTUATORS[c] && peek(1) == c) || CLASS_SET_SYNTAX_CHARACTERS[c] ||
        c == '\n' || c == '\r')
      return false;
    ++pos_;
    value = uint32_t(c);
    return true;
  }
  return next_char(value) && !is_line_terminator(value);
}

// CharacterClassEscape, at the letter after the backslash.
ClassAtomValue PatternParser::parse_character_class_escape() {
  const int c = peek();
  if (is_class_escape_letter(c)) {
    ++pos_;
    return ClassAtomValue::set(0);
  }
  if (c != 'p' && c != 'P') return ClassAtomValue::failure();
  const bool negated = c == 'P';
  ++pos_;
  if (!eat('{')) return ClassAtomValue::failure();
  auto text = [&](uint32_t s, uint32_t e) { return std::string_view(reinterpret_cast<const char*>(text_) + s, e - s); };
  uint8_t strings = 0;
  uint32_t start;
  bool has_name;
  {
    // Name=Value when name characters are followed by '='; otherwise the
    // whole text is one lone name, read again from just after the '{'.
    auto mark = checkpoint();
    start = mark.position();
    while (is_property_name_character(peek())) ++pos_;
    has_name = pos_ > start && peek() == '=';
    if (has_name) mark.commit();
  }
  if (has_name) {
    // UnicodePropertyName '=' UnicodePropertyValue
    const std::string_view name = text(start, pos_);
    ++pos_;
    const uint32_t value_start = pos_;
    while (is_property_value_character(peek())) ++pos_;
    if (pos_ == value_start) return ClassAtomValue::failure();
    const std::string_view value = text(value_start, pos_);
    PropertyNameTable table;
    if (name == "gc" || name == "General_Category")
      table = PropertyNameTable::GeneralCategoryValues;
    else if (name == "sc" || name == "Script" || name == "scx" || name == "Script_Extensions")
      table = PropertyNameTable::ScriptValues;
    else
      return ClassAtomValue::failure();
    if (!lookup_property_name(table, value)) return ClassAtomValue::failure();
  } else {
    // LoneUnicodePropertyNameOrValue
    while (is_property_value_character(peek())) ++pos_;
    if (pos_ == start) return ClassAtomValue::failure();
    const std::string_view name = text(start, pos_);
    if (lookup_property_name(PropertyNameTable::GeneralCategoryValues, name) ||
        lookup_property_name(PropertyNameTable::BinaryProperties, name)) {
      strings = 0;
    } else if (modes_.unicode_sets_mode && lookup_property_name(PropertyNameTable::StringProperties, name)) {
      strings = 1;
    } else {
      return ClassAtomValue::failure();
    }
  }
  if (!eat('}')) return ClassAtomValue::failure();
  if (negated && strings) return ClassAtomValue::failure();
  return ClassAtomValue::set(strings);
}

}  // namespace ecma::regex_detail
