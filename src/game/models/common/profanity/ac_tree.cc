/*
 * Builds a trie in two stages and walks it. BuildTransitions lays the keywords out as paths from
 * the root; FindFailures then links each node below the root to its longest proper suffix in the
 * trie. Step uses those links to go on after a mismatch without rereading text.
 */
#include "game/models/common/profanity/ac_tree.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace game {

std::unique_ptr<AcTreeNode> AcTree::BuildTransitions(const std::vector<std::u16string>& keywords,
                                                     bool addKeywords) {
  auto root = std::make_unique<AcTreeNode>();
  for (const auto& keyword : keywords) {
    AcTreeNode* node = root.get();
    for (char16_t c : keyword) {
      AcTreeNode* next = node->GetTransition(c);
      if (!next) next = &node->AddTransition(std::make_unique<AcTreeNode>(c, node));
      node = next;
    }
    // Word lists are small; a keyword beyond INT32_MAX units cannot come from a JSON text.
    auto length = static_cast<int32_t>(keyword.size());
    node->MaxKeywordLength = std::max(node->MaxKeywordLength, length);
    if (addKeywords) node->AddKeyword(keyword);
  }
  return root;
}

void AcTree::FindFailures(AcTreeNode& root) {
  std::vector<AcTreeNode*> level;
  if (root.HasTransitions()) {
    for (const auto& [c, child] : root.Transitions()) {
      child->Failure = &root;
      if (!child->HasTransitions()) continue;
      for (const auto& [grandC, grandChild] : child->Transitions())
        level.push_back(grandChild.get());
    }
  }
  std::vector<AcTreeNode*> next;
  while (!level.empty()) {
    for (AcTreeNode* node : level) {
      // The root's failure is still unset here, so the walk ends after looking at the root.
      AcTreeNode* failure = nullptr;
      // The parent's suffixes are tried from longest to shortest, so the first match is the
      // longest. For "she" the parent "sh" fails to "h", whose child on 'e' is "he".
      for (AcTreeNode* candidate = node->Parent->Failure; candidate;
           candidate = candidate->Failure) {
        failure = candidate->GetTransition(node->Char);
        if (failure) break;
      }
      if (failure) {
        // The failure lies nearer the root, so its length and list are already complete. With
        // "shed" and "he" listed, node "she" goes from 0 to 2.
        node->MaxKeywordLength = std::max(node->MaxKeywordLength, failure->MaxKeywordLength);
        if (failure->HasKeywords()) {
          for (const auto& keyword : failure->Keywords()) node->AddKeyword(keyword);
        }
        node->Failure = failure;
      } else {
        node->Failure = &root;
      }
      if (!node->HasTransitions()) continue;
      for (const auto& [c, child] : node->Transitions()) next.push_back(child.get());
    }
    level.swap(next);
    next.clear();
  }
  // Set last, because the candidate walks above stop on null; for the same reason a tree goes
  // through here only once.
  root.Failure = &root;
}

std::unique_ptr<AcTreeNode> AcTree::Build(const std::vector<std::u16string>& keywords,
                                          bool findFailures, bool addKeywords) {
  auto root = BuildTransitions(keywords, addKeywords);
  if (findFailures) FindFailures(*root);
  return root;
}

const AcTreeNode* AcTree::Step(const AcTreeNode& root, const AcTreeNode* node, char16_t c) {
  while (true) {
    const AcTreeNode* transition = node->GetTransition(c);
    // The root is tested before its failure is followed: that link leads back to the root, and the
    // loop would not end.
    if (node == &root) return transition ? transition : &root;
    if (transition) return transition;
    node = node->Failure ? node->Failure : &root;  // a tree without failures restarts
  }
}

}  // namespace game
