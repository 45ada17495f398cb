// Diagnostic records: what a problem in the source becomes.
//
// A text is static (a literal of the program, referenced, never freed),
// owned (heap bytes via mimalloc, freed with the record) or absent (NO_TEXT,
// help only). Fixed messages therefore cost no allocation. Records are
// move-only and small (a vector plus two 16-byte texts) so that lists of them
// grow and sort cheaply. The parser and semantic analysis build their own
// pushers on the generic ones below.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>

#include "allocator/heap.h"

namespace ecma {

struct NoTextTag {
  explicit constexpr NoTextTag() = default;
};
inline constexpr NoTextTag NO_TEXT{};

class DiagnosticText {
 public:
  // Capacity words that mark the two non-owned forms.
  static constexpr uint32_t STATIC_TEXT = 0xFFFFFFFFu;
  static constexpr uint32_t NO_TEXT_CAP = 0xFFFFFFFEu;

  constexpr DiagnosticText() = default;  // NO_TEXT
  constexpr DiagnosticText(NoTextTag) {}
  DiagnosticText(const DiagnosticText&) = delete;
  DiagnosticText& operator=(const DiagnosticText&) = delete;
  DiagnosticText(DiagnosticText&& o) noexcept : ptr_(o.ptr_), len_(o.len_), cap_(o.cap_) { o.forget(); }
  DiagnosticText& operator=(DiagnosticText&& o) noexcept {
    if (this != &o) {
      release();
      ptr_ = o.ptr_;
      len_ = o.len_;
      cap_ = o.cap_;
      o.forget();
    }
    return *this;
  }
  ~DiagnosticText() { release(); }

  // A literal of the program; only its address and length are kept.
  static DiagnosticText static_text(std::string_view s) {
    DiagnosticText t;
    t.ptr_ = s.data();
    t.len_ = uint32_t(s.size());
    t.cap_ = STATIC_TEXT;
    return t;
  }
  // A heap copy of `s`, exactly its length.
  static DiagnosticText owned(std::string_view s);
  // `tmpl` with each "{}" replaced by the next argument, as an owned text.
  static DiagnosticText format(std::string_view tmpl, std::initializer_list<std::string_view> args);

  bool is_static() const { return cap_ == STATIC_TEXT; }
  bool is_none() const { return cap_ == NO_TEXT_CAP; }
  bool is_owned() const { return cap_ < NO_TEXT_CAP; }
  bool has_text() const { return !is_none(); }
  std::string_view view() const { return {ptr_ ? ptr_ : "", len_}; }
  const char* data() const { return ptr_; }
  uint32_t size() const { return len_; }
  uint32_t capacity() const { return is_owned() ? cap_ : 0; }

  // Static stays a reference to the same literal; owned is copied.
  DiagnosticText clone() const;

 private:
  void release() {
    if (is_owned() && ptr_) heap_free(const_cast<char*>(ptr_));
  }
  void forget() {
    ptr_ = nullptr;
    len_ = 0;
    cap_ = NO_TEXT_CAP;
  }
  const char* ptr_ = nullptr;
  uint32_t len_ = 0;
  uint32_t cap_ = NO_TEXT_CAP;
};
static_assert(sizeof(DiagnosticText) == 16);

struct Label {
  DiagnosticText text;  // static or owned, never absent
  uint32_t start = 0;
  uint32_t end = 0;
};

using LabelList = HeapVec<Label>;

struct Diagnostic {
  LabelList labels;
  DiagnosticText message;
  DiagnosticText help;  // NO_TEXT when there is none
  uint32_t start = 0;
  uint32_t end = 0;
  uint8_t kind = 0;
};

struct DiagnosticExtras {
  LabelList labels;
  DiagnosticText help;  // NO_TEXT by default
  uint8_t kind = 0;

  static DiagnosticExtras none() { return {}; }
  static DiagnosticExtras with_help(std::string_view static_help) {
    DiagnosticExtras e;
    e.help = DiagnosticText::static_text(static_help);
    return e;
  }
  static DiagnosticExtras with_label(std::string_view static_label, uint32_t start, uint32_t end) {
    DiagnosticExtras e;
    e.labels.push_back(Label{DiagnosticText::static_text(static_label), start, end});
    return e;
  }
};

using DiagnosticList = HeapVec<Diagnostic>;

// Builds a record from its parts; the extras are moved in.
inline Diagnostic make_diagnostic(uint32_t start, uint32_t end, DiagnosticText message, DiagnosticExtras&& extras) {
  Diagnostic d;
  d.labels = std::move(extras.labels);
  d.message = std::move(message);
  d.help = std::move(extras.help);
  d.start = start;
  d.end = end;
  d.kind = extras.kind;
  return d;
}

// Appends a record with an owned (or otherwise prepared) message.
void push_diagnostic(DiagnosticList& list, uint32_t start, uint32_t end, DiagnosticText message,
                     DiagnosticExtras&& extras = {});
// Appends a record whose message is a literal of the program.
void push_diagnostic_static(DiagnosticList& list, uint32_t start, uint32_t end, std::string_view message,
                            DiagnosticExtras&& extras = {});

// An owned list of exactly `count` labels copied from the caller's array.
LabelList clone_labels(const Label* labels, uint32_t count);

}  // namespace ecma
