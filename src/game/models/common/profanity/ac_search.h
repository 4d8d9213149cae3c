#pragma once

// A general keyword search over a trie with keyword lists and failure links: every occurrence
// of every keyword in one pass over the text. Immutable once built: any thread may search.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/models/common/profanity/ac_tree_node.h"

namespace game {

struct AcSearchResult {
  int32_t Index = -1;  // in UTF-16 units
  std::u16string Keyword;

  // Index -1, no keyword.
  static const AcSearchResult& Empty();

  friend bool operator==(const AcSearchResult&, const AcSearchResult&) = default;
};

class AcSearch {
 public:
  explicit AcSearch(const std::vector<std::u16string>& keywords);

  // Every occurrence from position `index` on, by end position, and for one end position in the
  // order of its node's keyword list. A negative index is an ArgumentOutOfRangeException.
  std::vector<AcSearchResult> FindAll(std::u16string_view text, int32_t index = 0) const;
  // The first occurrence by end position, or Empty().
  AcSearchResult FindFirst(std::u16string_view text, int32_t index = 0) const;
  bool ContainsAny(std::u16string_view text, int32_t index = 0) const;

 private:
  std::unique_ptr<AcTreeNode> _root;
};

}  // namespace game
