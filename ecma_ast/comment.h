// The comment record the lexer collects and the Ast keeps: 16 bytes, fields
// in the order the result writer and the finish step expect.
#pragma once

#include <cstdint>

namespace ecma {

enum class CommentKind : uint16_t { Line = 0, Block = 1 };

struct Comment {
  uint32_t start = 0;
  uint32_t end = 0;
  // End of the token a trailing comment follows, else start of the token
  // that follows the comment.
  uint32_t anchor = 0;
  CommentKind kind = CommentKind::Line;
  uint16_t trailing = 0;
};
static_assert(sizeof(Comment) == 16);

}  // namespace ecma
