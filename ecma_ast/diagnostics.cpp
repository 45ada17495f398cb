// Owned texts and the generic diagnostic pushers.
#include "ecma_ast/diagnostics.h"

#include <cstring>

#include "allocator/fail.h"

namespace ecma {

namespace {

// Callers use the result unchecked, because a failed allocation ends in fatal() and not in a null
// pointer.
char* heap_bytes(size_t n) {
  void* p = heap_alloc(n);
  if (!p) fatal("out of memory");
  return static_cast<char*>(p);
}

}  // namespace

DiagnosticText DiagnosticText::owned(std::string_view s) {
  // The two largest u32 values in cap_ mark static and absent texts, so an owned length has to
  // stay below both.
  if (s.size() >= NO_TEXT_CAP) fatal("diagnostic text length exceeds u32");
  DiagnosticText t;
  t.cap_ = uint32_t(s.size());
  t.len_ = uint32_t(s.size());
  t.ptr_ = nullptr;
  // An empty text stays owned with cap_ 0 and a null pointer: release() then frees nothing and
  // view() returns "".
  if (!s.empty()) {
    char* p = heap_bytes(s.size());
    std::memcpy(p, s.data(), s.size());
    t.ptr_ = p;
  }
  return t;
}

DiagnosticText DiagnosticText::format(std::string_view tmpl, std::initializer_list<std::string_view> args) {
  // Size first, then one allocation of exactly that many bytes.
  size_t total = 0;
  {
    auto arg = args.begin();
    for (size_t i = 0; i < tmpl.size(); ++i) {
      // This test must match the one in the copying pass, or the copy would overrun the buffer.
      // Once the arguments run out, "{}" is kept as plain text: "{} in {}" with the single
      // argument "a" gives "a in {}", 1 + 4 + 2 = 7 bytes. Surplus arguments are ignored.
      if (arg != args.end() && tmpl[i] == '{' && i + 1 < tmpl.size() && tmpl[i + 1] == '}') {
        total += arg->size();
        ++arg;
        ++i;
      } else {
        ++total;
      }
    }
  }
  if (total >= NO_TEXT_CAP) fatal("diagnostic text length exceeds u32");
  DiagnosticText t;
  t.cap_ = uint32_t(total);
  t.len_ = uint32_t(total);
  t.ptr_ = nullptr;
  if (total) {
    char* out = heap_bytes(total);
    size_t n = 0;
    auto arg = args.begin();
    for (size_t i = 0; i < tmpl.size(); ++i) {
      if (arg != args.end() && tmpl[i] == '{' && i + 1 < tmpl.size() && tmpl[i + 1] == '}') {
        // An empty view may hold a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (!arg->empty()) std::memcpy(out + n, arg->data(), arg->size());
        n += arg->size();
        ++arg;
        ++i;
      } else {
        out[n++] = tmpl[i];
      }
    }
    t.ptr_ = out;
  }
  return t;
}

DiagnosticText DiagnosticText::clone() const {
  // Static and absent texts own no bytes, so copying the three words is enough and neither copy
  // frees anything.
  if (is_owned()) return owned(view());
  DiagnosticText t;
  t.ptr_ = ptr_;
  t.len_ = len_;
  t.cap_ = cap_;
  return t;
}

void push_diagnostic(DiagnosticList& list, uint32_t start, uint32_t end, DiagnosticText message,
                     DiagnosticExtras&& extras) {
  list.push_back(make_diagnostic(start, end, std::move(message), std::move(extras)));
}

void push_diagnostic_static(DiagnosticList& list, uint32_t start, uint32_t end, std::string_view message,
                            DiagnosticExtras&& extras) {
  list.push_back(make_diagnostic(start, end, DiagnosticText::static_text(message), std::move(extras)));
}

LabelList clone_labels(const Label* labels, uint32_t count) {
  LabelList out;
  out.reserve(count);
  // Label is move-only, so each one is rebuilt; owned texts get their own bytes and the two lists
  // can be released independently.
  for (uint32_t i = 0; i < count; ++i) out.push_back(Label{labels[i].text.clone(), labels[i].start, labels[i].end});
  return out;
}

}  // namespace ecma
