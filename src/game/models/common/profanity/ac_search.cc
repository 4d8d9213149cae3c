/*
 * Turns one forward pass over a text into keyword hits. The constructor builds the trie with
 * failure links and keyword lists, so the pass never has to step back in the text. The three
 * searches share Walk and differ in the callback, which reads the hits at an end position and says
 * whether to continue.
 */
#include "game/models/common/profanity/ac_search.h"

#include "base/exceptions.h"
#include "game/models/common/profanity/ac_tree.h"

namespace game {

namespace {

void CheckIndex(int32_t index) {
  if (index < 0) throw base::ArgumentOutOfRangeException("index");
}

// Calls `found(end, node)` for each position after a character whose node lists keywords;
// stops when it returns false.
template <class TFound>
void Walk(const AcTreeNode& root, std::u16string_view text, int32_t index, TFound found) {
  CheckIndex(index);
  const AcTreeNode* node = &root;
  for (size_t i = static_cast<size_t>(index); i < text.size(); ++i) {
    node = AcTree::Step(root, node, text[i]);
    if (node->HasKeywords() && !found(static_cast<int32_t>(i + 1), *node)) return;
  }
}

}  // namespace

const AcSearchResult& AcSearchResult::Empty() {
  static const AcSearchResult empty;
  return empty;
}

AcSearch::AcSearch(const std::vector<std::u16string>& keywords)
    : _root(AcTree::Build(keywords, true, true)) {}

std::vector<AcSearchResult> AcSearch::FindAll(std::u16string_view text, int32_t index) const {
  std::vector<AcSearchResult> results;
  Walk(*_root, text, index, [&](int32_t end, const AcTreeNode& node) {
    for (const auto& keyword : node.Keywords())
      results.push_back({end - static_cast<int32_t>(keyword.size()), keyword});
    return true;
  });
  return results;
}

AcSearchResult AcSearch::FindFirst(std::u16string_view text, int32_t index) const {
  AcSearchResult first = AcSearchResult::Empty();
  Walk(*_root, text, index, [&](int32_t end, const AcTreeNode& node) {
    if (node.Keywords().empty()) return true;
    const auto& keyword = node.Keywords().front();
    first = {end - static_cast<int32_t>(keyword.size()), keyword};
    // False ends the walk, so later text is not read.
    return false;
  });
  return first;
}

bool AcSearch::ContainsAny(std::u16string_view text, int32_t index) const {
  bool any = false;
  Walk(*_root, text, index, [&](int32_t, const AcTreeNode& node) {
    any = !node.Keywords().empty();
    return !any;
  });
  return any;
}

}  // namespace game
