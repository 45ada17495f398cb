// Diagnostic texts, records, pushers and label cloning.
#include "ecma_ast/diagnostics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <type_traits>

namespace ecma {
namespace {

TEST(DiagnosticText, ThreeForms) {
  static const char kLit[] = "Unexpected token";
  DiagnosticText s = DiagnosticText::static_text(kLit);
  EXPECT_TRUE(s.is_static());
  // Static text keeps the caller's pointer and copies nothing, so the characters must outlive
  // every text made from them.
  EXPECT_EQ(s.data(), kLit);
  EXPECT_EQ(s.view(), "Unexpected token");

  DiagnosticText o = DiagnosticText::owned("abc");
  EXPECT_TRUE(o.is_owned());
  EXPECT_EQ(o.capacity(), 3u);
  EXPECT_EQ(o.view(), "abc");

  DiagnosticText none = NO_TEXT;
  EXPECT_TRUE(none.is_none());
  EXPECT_FALSE(none.has_text());
  // Empty text and no text are different states: an empty string still counts as text, while
  // NO_TEXT does not. Code that asks whether a help exists must use has_text, not the length.
  DiagnosticText empty_help = DiagnosticText::static_text("");
  EXPECT_TRUE(empty_help.has_text());
  EXPECT_EQ(empty_help.view(), "");

  DiagnosticText moved = std::move(o);
  EXPECT_EQ(moved.view(), "abc");
  EXPECT_TRUE(o.is_none());  // NOLINT: the moved-from text is empty and owns nothing
  moved = DiagnosticText::owned("replaced");
  EXPECT_EQ(moved.view(), "replaced");
}

TEST(DiagnosticText, Format) {
  struct Case {
    std::string_view tmpl;
    std::initializer_list<std::string_view> args;
    std::string_view want;
  };
  // Arguments fill the `{}` pairs from left to right. A pair with no argument left stays as
  // written, and a lone `{` is copied through. An empty argument gives an empty text that is still
  // owned.
  const Case cases[] = {
      {"Identifier `{}` has already been declared", {"x"}, "Identifier `x` has already been declared"},
      {"{} and {}", {"a", "bc"}, "a and bc"},
      {"no args {}", {}, "no args {}"},
      {"{}", {""}, ""},
      {"trailing {", {"x"}, "trailing {"},
  };
  for (const Case& c : cases) {
    DiagnosticText t = DiagnosticText::format(c.tmpl, c.args);
    EXPECT_TRUE(t.is_owned());
    EXPECT_EQ(t.view(), c.want);
    // The buffer is sized for the finished text, with no spare room.
    EXPECT_EQ(t.capacity(), c.want.size());
  }
}

TEST(Diagnostic, PushersKeepOrderAndMoveExtras) {
  DiagnosticList list;
  // The three records go in with starts 5, 3 and 0, so list order and source order are opposites.
  // The sort below therefore has to move every text whose record changes place.
  push_diagnostic_static(list, 5, 6, "Unexpected token");
  DiagnosticExtras ex = DiagnosticExtras::with_label("Opened here", 1, 2);
  ex.help = DiagnosticText::static_text("Add a closing brace");
  push_diagnostic(list, 3, 4, DiagnosticText::format("Expected `{}`", {"}"}), std::move(ex));
  // An empty help passed through the extras must arrive as present but empty, unlike the first
  // record, which has none.
  push_diagnostic_static(list, 0, 0, "x", DiagnosticExtras::with_help(""));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].message.view(), "Unexpected token");
  EXPECT_TRUE(list[0].message.is_static());
  EXPECT_TRUE(list[0].help.is_none());
  EXPECT_TRUE(list[0].labels.empty());
  EXPECT_EQ(list[1].start, 3u);
  EXPECT_EQ(list[1].end, 4u);
  EXPECT_EQ(list[1].message.view(), "Expected `}`");
  EXPECT_TRUE(list[1].message.is_owned());
  EXPECT_EQ(list[1].help.view(), "Add a closing brace");
  ASSERT_EQ(list[1].labels.size(), 1u);
  EXPECT_EQ(list[1].labels[0].text.view(), "Opened here");
  EXPECT_EQ(list[1].labels[0].start, 1u);
  EXPECT_TRUE(list[2].help.has_text());
  EXPECT_EQ(list[2].help.view(), "");
  // None of the pushers was given a kind, so each record carries 0.
  for (const Diagnostic& d : list) EXPECT_EQ(d.kind, 0);
  // Sorting by start moves records, texts follow their records.
  std::stable_sort(list.begin(), list.end(), [](const Diagnostic& a, const Diagnostic& b) { return a.start < b.start; });
  EXPECT_EQ(list[0].message.view(), "x");
  EXPECT_EQ(list[1].message.view(), "Expected `}`");
  // A container such as std::vector moves its elements on growth only if the move cannot throw or
  // no copy exists. Losing noexcept here could turn growth into copies of owned texts.
  static_assert(std::is_nothrow_move_constructible_v<Diagnostic>);
}

TEST(Diagnostic, CloneLabels) {
  static const char kFirst[] = "first declared here";
  Label src[2] = {Label{DiagnosticText::owned("owned label"), 1, 2},
                  Label{DiagnosticText::static_text(kFirst), 3, 4}};
  // Cloning treats the two forms differently. Owned text gets a new buffer of exactly its size, so
  // source and clone can be destroyed independently, while static text shares the literal's
  // pointer. The list itself is allocated for exactly the count passed in.
  LabelList out = clone_labels(src, 2);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out.capacity(), 2u);
  EXPECT_TRUE(out[0].text.is_owned());
  EXPECT_EQ(out[0].text.view(), "owned label");
  EXPECT_NE(out[0].text.data(), src[0].text.data());
  EXPECT_EQ(out[0].text.capacity(), out[0].text.size());
  EXPECT_EQ(out[0].start, 1u);
  EXPECT_TRUE(out[1].text.is_static());
  EXPECT_EQ(out[1].text.data(), kFirst);
  EXPECT_EQ(out[1].end, 4u);
  // The source is a pointer and a count, so a clone can start in the middle of an array.
  LabelList one = clone_labels(src + 1, 1);
  EXPECT_EQ(one.size(), 1u);
  EXPECT_EQ(one.capacity(), 1u);
}

}  // namespace
}  // namespace ecma
