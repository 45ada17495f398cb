// The private names of the class bodies being visited, and the scratch map
// of the duplicate private-name check.
//
// Private names are looked up for every `#x` access and `#x in o` test, so
// the bodies on the walk's path share one counted set: a body adds its names
// before its members are visited and takes them back when it is popped.
// Each lookup is one hash probe whatever the nesting, and the tables are
// reused across bodies instead of being allocated per class.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include <tsl/robin_map.h>

#include "allocator/hash.h"
#include "allocator/heap.h"
#include "ecma_ast/basic.h"

namespace ecma::sem {

template <class V>
using PrivateNameMap = tsl::robin_map<std::string_view, V, BytesHash, std::equal_to<std::string_view>,
                               HeapAllocator<std::pair<std::string_view, V>>>;

struct PrivateNameTables {
  // Name -> how many open class bodies declare it (a body counts a name once
  // per member that declares it).
  PrivateNameMap<uint32_t> open_counts;
  // The names the open bodies added, in order; `body_marks` holds where each
  // open body's run starts. Pushed by enter_class_private_names, popped by
  // leave_class_private_names.
  HeapVec<std::string_view> open_names;
  HeapVec<uint32_t> body_marks;
  // Per name, the first earlier member of each member category; cleared
  // before each body is checked.
  PrivateNameMap<std::array<NodeId, 5>> first_by_category;
};

}  // namespace ecma::sem
