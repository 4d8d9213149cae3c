/*
 * Keeps a trie node's children and keyword list, both created on first use, so a missing container
 * means none. The destructor flattens the subtree before freeing it.
 */
#include "game/models/common/profanity/ac_tree_node.h"

#include <algorithm>
#include <utility>

#include "base/exceptions.h"

namespace game {

AcTreeNode::~AcTreeNode() {
  if (!_transitions) return;
  // Detach every descendant into one list before any is freed: each freed node then has no
  // children left, and the destructor never nests.
  std::vector<std::unique_ptr<AcTreeNode>> pending;
  for (auto& [c, child] : *_transitions) pending.push_back(std::move(child));
  _transitions.reset();
  // The list grows while it is read, hence the index instead of an iterator; the reference is to
  // the heap object, so it stays valid when the vector reallocates.
  for (size_t i = 0; i < pending.size(); ++i) {
    auto& node = *pending[i];
    if (!node._transitions) continue;
    for (auto& [c, child] : *node._transitions) pending.push_back(std::move(child));
    node._transitions.reset();
  }
}

AcTreeNode* AcTreeNode::GetTransition(char16_t c) const {
  if (!_transitions) return nullptr;
  auto found = _transitions->find(c);
  return found == _transitions->end() ? nullptr : found->second.get();
}

AcTreeNode& AcTreeNode::AddTransition(std::unique_ptr<AcTreeNode> node) {
  if (!_transitions) _transitions = std::make_unique<TransitionMap>();
  char16_t c = node->Char;
  auto [slot, added] = _transitions->try_emplace(c, std::move(node));
  // try_emplace leaves its argument alone when the key exists, so the rejected node is freed with
  // the parameter and the earlier child stays.
  if (!added) throw base::ArgumentException("An item with the same key has already been added.");
  return *slot->second;
}

void AcTreeNode::AddKeyword(const std::u16string& keyword) {
  if (!_keywords) _keywords.emplace();
  if (std::find(_keywords->begin(), _keywords->end(), keyword) == _keywords->end())
    _keywords->push_back(keyword);
}

}  // namespace game
