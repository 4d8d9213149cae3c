#pragma once

// Builds keyword tries and their failure links (AcTreeNode). Both walks are iterative: neither
// the length of a keyword nor the depth of the trie reaches the call stack.

#include <memory>
#include <string>
#include <vector>

#include "game/models/common/profanity/ac_tree_node.h"

namespace game {

class AcTree final {
 public:
  AcTree() = delete;

  // A new trie of `keywords`, in order; with `addKeywords` each keyword is also listed at its
  // last node. An empty keyword only touches the root.
  static std::unique_ptr<AcTreeNode> BuildTransitions(const std::vector<std::u16string>& keywords,
                                                      bool addKeywords);
  // Failure links, breadth first, with MaxKeywordLength and the keyword lists merged from each
  // node's failure; the root's failure is the root.
  static void FindFailures(AcTreeNode& root);
  static std::unique_ptr<AcTreeNode> Build(const std::vector<std::u16string>& keywords,
                                           bool findFailures, bool addKeywords);

  // One step of the automaton from `node` on `c`: the child on c, else the same along the
  // failure links, ending at the root. Only for trees whose failures were computed.
  static const AcTreeNode* Step(const AcTreeNode& root, const AcTreeNode* node, char16_t c);
};

}  // namespace game
