// The subtree printer. A node is expanded into a run of work items (literal
// text, formatted scalars, child nodes, lists) that is pushed onto the stack
// in reverse, so the output comes out in order without recursion.
#include "ecma_ast/dump.h"

#include <cstdio>
#include <list>

namespace ecma {

namespace {

enum class ItemType : uint8_t { Text, Node, List };

struct Item {
  ItemType type;
  const char* text;  // Text: a literal or a view into `side_`
  uint32_t a;        // Text: length; Node: id; List: start
  uint32_t b;        // List: end
};

// Printer handles a single run(), which moves the output away at the end. Each expansion calls
// begin(), stages its items in pending_ through the helpers below, and end_run() transfers them to
// stack_. With spans on, a node prints as "(Kind 0..5 field=...)".
class Printer {
 public:
  Printer(const NodeStore& nodes, const ExtraData& extra, const StringPool& strings, DumpOptions options)
      : nodes_(nodes), extra_(extra), strings_(strings), options_(options) {}

  HeapString run(NodeId root) {
    stack_.push_back(Item{ItemType::Node, nullptr, root, 0});
    while (!stack_.empty()) {
      // Copied before the pop, since expanding the item pushes onto stack_ and may reallocate it.
      Item it = stack_.back();
      stack_.pop_back();
      switch (it.type) {
        case ItemType::Text:
          out_.append(it.text, it.a);
          break;
        case ItemType::Node:
          expand_node(it.a);
          break;
        case ItemType::List:
          expand_list(ListRange{it.a, it.b});
          break;
      }
    }
    return std::move(out_);
  }

 private:
  // Items of one expansion are collected in order, then pushed reversed.
  void begin() { run_start_ = uint32_t(pending_.size()); }
  // Staged "(", "K", ")" is pushed as ")", "K", "(", so "(" is popped first. Expansions do not
  // nest, as children are only queued, so one run_start_ is enough.
  void end_run() {
    for (size_t i = pending_.size(); i > run_start_; --i) stack_.push_back(pending_[i - 1]);
    pending_.resize(run_start_);
  }
  // A text that outlives the walk (literals, kind names).
  void text(std::string_view s) {
    pending_.push_back(Item{ItemType::Text, s.data(), uint32_t(s.size()), 0});
  }
  // For texts built in local buffers: the item is printed after the caller has returned, so the
  // bytes are copied into side_ first.
  void owned_text(std::string_view s) {
    side_.emplace_back(s);
    const HeapString& kept = side_.back();
    pending_.push_back(Item{ItemType::Text, kept.data(), uint32_t(kept.size()), 0});
  }
  void field(const char* name) {
    HeapString s(" ");
    s += name;
    s += '=';
    owned_text(s);
  }

  void f_id(const char* name, NodeId v) {
    // An absent child leaves out the field name too, whereas a hole inside a list shows as "-".
    if (v == NO_NODE) return;
    field(name);
    pending_.push_back(Item{ItemType::Node, nullptr, v, 0});
  }
  void f_list(const char* name, ListRange r) {
    if (r.empty()) return;
    field(name);
    (void)list_view(extra_, r);  // bounds check
    pending_.push_back(Item{ItemType::List, nullptr, r.start, r.end});
  }
  void f_text(const char* name, StringRef r) {
    field(name);
    HeapString q("\"");
    // Iterating as unsigned char keeps bytes from 0x80 up positive, so they fail the printable
    // range test and are formatted as two hex digits. The output stays printable ASCII: the UTF-8
    // bytes of "é" become \xC3\xA9.
    for (unsigned char c : string_pool_resolve(strings_, r)) {
      if (c == '"' || c == '\\') {
        q += '\\';
        q += char(c);
      } else if (c >= 0x20 && c < 0x7F) {
        q += char(c);
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\x%02X", c);
        q += buf;
      }
    }
    q += '"';
    owned_text(q);
  }
  void f_word(const char* name, uint32_t v) {
    field(name);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%u", v);
    owned_text(buf);
  }
  void f_f64(const char* name, double v) {
    field(name);
    char buf[40];
    // 17 significant digits are enough to tell any two doubles apart, at the price of longer
    // output: 0.1 prints as 0.10000000000000001.
    std::snprintf(buf, sizeof buf, "%.17g", v);
    owned_text(buf);
  }
  void f_byte(const char* name, uint8_t v) {
    // Zero is left out here, while f_word prints it.
    if (v) f_word(name, v);
  }
  void f_flag(const char* name, bool v) {
    // A set flag prints as its bare name, without "=" or a value.
    if (!v) return;
    HeapString s(" ");
    s += name;
    owned_text(s);
  }

  void expand_list(ListRange r) {
    begin();
    bool first = true;
    for (NodeId c : list_view(extra_, r)) {
      if (!first) text(" ");
      first = false;
      if (c == NO_NODE)
        text("-");
      else
        pending_.push_back(Item{ItemType::Node, nullptr, c, 0});
    }
    text("]");
    end_run();
    // Pushed after end_run(), so it lies on top of the list's items and is printed before them. A
    // list of one child and one hole comes out as "[(...) -]".
    stack_.push_back(Item{ItemType::Text, "[", 1, 0});
  }

  void expand_node(NodeId id) {
    // The checked read of the kind comes first; the payload and span reads below are unchecked and
    // rely on the id being valid.
    NodeKind k = nodes_.kind(id);
    const NodeData& d = nodes_.payload_unchecked(id);
    begin();
    text("(");
    text(node_kind_name(k));
    if (options_.spans) {
      Span s = nodes_.span_unchecked(id);
      char buf[32];
      std::snprintf(buf, sizeof buf, " %u..%u", s.start, s.end);
      owned_text(buf);
    }
    switch (k) {
// The .def file is expanded into one case per node kind: ECMA_NODE opens the case and decodes the
// payload, the field macros print in the order the file lists them, and ECMA_END closes it. #f
// turns the field's identifier into the printed name, so renaming a field changes the dump.
#define ECMA_NODE(name, number, category, expr) \
  case NodeKind::name: {                        \
    [[maybe_unused]] const node::name v = node::name::decode(d);
#define ECMA_ID(f, p) f_id(#f, v.f);
#define ECMA_LIST(f, p) f_list(#f, v.f);
#define ECMA_TEXT(f, p) f_text(#f, v.f);
// The block's fields join the current run, so they appear inside this node's parentheses as if
// they were its own.
#define ECMA_BLOCK(f, p, B) expand_block(node::B::read(extra_, v.f));
#define ECMA_WORD(f, p) f_word(#f, v.f);
#define ECMA_F64(f, p) f_f64(#f, v.f);
#define ECMA_BYTE(f, p) f_byte(#f, v.f);
#define ECMA_FLAG(f, p) f_flag(#f, v.f);
#define ECMA_END(name) \
  break;               \
  }
#include "ecma_ast/node_kinds.def"
      default:
        text(" ?");
        break;
    }
    text(")");
    end_run();
  }

// A second expansion of the same .def file makes one expand_block overload per block type; the
// ECMA_BLOCK cases above pick theirs by the type that read() returns. These overloads call neither
// begin() nor end_run(), because the calling expand_node has a run open.
#define ECMA_XBLOCK(name, words) \
  void expand_block(const node::name& v) {
#define ECMA_XID(f, p) f_id(#f, v.f);
#define ECMA_XLIST(f, p) f_list(#f, v.f);
#define ECMA_XTEXT(f, p) f_text(#f, v.f);
#define ECMA_XWORD(f, p) f_word(#f, v.f);
#define ECMA_XEND(name) \
  (void)v;              \
  }
#include "ecma_ast/node_kinds.def"

  const NodeStore& nodes_;
  const ExtraData& extra_;
  const StringPool& strings_;
  DumpOptions options_;
  HeapString out_;
  HeapVec<Item> stack_;
  HeapVec<Item> pending_;
  uint32_t run_start_ = 0;
  // Formatted field texts; list nodes never move, so views stay valid.
  std::list<HeapString, HeapAllocator<HeapString>> side_;
};

}  // namespace

HeapString dump_node(const NodeStore& nodes, const ExtraData& extra, const StringPool& strings, NodeId id,
                     DumpOptions options) {
  // The temporary Printer, with side_, dies here; the returned string holds its own copy of the
  // bytes.
  return Printer(nodes, extra, strings, options).run(id);
}

HeapString dump_node(const Ast& ast, NodeId id, DumpOptions options) {
  return dump_node(ast.nodes, ast.extra_data, ast.strings, id, options);
}

}  // namespace ecma
