// A hash table built on its first insertion.
//
// The parser and the string pool own several tables that most parses never
// fill (speculation memos, failed attempts, decoded strings). Constructing,
// moving and destroying an empty robin table costs tens of instructions each,
// together a noticeable part of a tiny source's whole parse; an absent table
// costs one flag. Reads of an absent table answer as an empty one does.
#pragma once

#include <cstddef>
#include <optional>
#include <utility>

namespace ecma {

template <class Table>
class LazyTable {
 public:
  bool empty() const { return !table_ || table_->empty(); }
  size_t size() const { return table_ ? table_->size() : 0; }
  template <class K>
  bool contains(const K& key) const {
    return table_ && table_->find(key) != table_->end();
  }
  // The mapped value of `key`, or nullptr (maps only).
  template <class K>
  const auto* find_value(const K& key) const {
    using Mapped = typename Table::mapped_type;
    if (!table_) return static_cast<const Mapped*>(nullptr);
    auto it = table_->find(key);
    return it == table_->end() ? static_cast<const Mapped*>(nullptr) : &it->second;
  }
  template <class... A>
  auto insert(A&&... args) {
    return built().insert(std::forward<A>(args)...);
  }
  template <class... A>
  auto emplace(A&&... args) {
    return built().emplace(std::forward<A>(args)...);
  }
  template <class... A>
  auto try_emplace(A&&... args) {
    return built().try_emplace(std::forward<A>(args)...);
  }

 private:
  Table& built() {
    if (!table_) [[unlikely]]
      table_.emplace();
    return *table_;
  }
  std::optional<Table> table_;
};

}  // namespace ecma
