#pragma once

// One node of a keyword trie with optional failure links (the Aho-Corasick automaton). A node
// owns its children; `Parent` and `Failure` point into the same tree, which is immutable once
// built, so any thread may read it.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class AcTreeNode {
 public:
  using TransitionMap = std::unordered_map<char16_t, std::unique_ptr<AcTreeNode>>;

  // The root: a space, no parent.
  AcTreeNode() : AcTreeNode(u' ', nullptr) {}
  AcTreeNode(char16_t c, AcTreeNode* parent) : Char(c), Parent(parent) {}
  // Children are freed level by level, so a long keyword never recurses deeply.
  ~AcTreeNode();

  AcTreeNode(const AcTreeNode&) = delete;
  AcTreeNode& operator=(const AcTreeNode&) = delete;

  const char16_t Char;
  AcTreeNode* const Parent;
  AcTreeNode* Failure = nullptr;
  // The longest keyword ending here; after failure merging also the longest one that is a
  // suffix of this node's path. 0 when none.
  int32_t MaxKeywordLength = 0;

  bool HasTransitions() const noexcept { return _transitions != nullptr; }
  // Only when HasTransitions(). Lookup only: the order is not the insertion order.
  const TransitionMap& Transitions() const { return *_transitions; }
  bool HasKeywords() const noexcept { return _keywords.has_value(); }
  // Only when HasKeywords().
  const std::vector<std::u16string>& Keywords() const { return *_keywords; }
  std::vector<std::u16string>& Keywords() { return *_keywords; }

  AcTreeNode* GetTransition(char16_t c) const;
  bool ContainsTransition(char16_t c) const { return GetTransition(c) != nullptr; }
  // Adds `node` as the child on its Char; a child for that Char already there is an
  // ArgumentException.
  AcTreeNode& AddTransition(std::unique_ptr<AcTreeNode> node);
  // Appends `keyword` unless it is listed already; creates the list on first use.
  void AddKeyword(const std::u16string& keyword);

 private:
  std::unique_ptr<TransitionMap> _transitions;           // absent until the first child
  std::optional<std::vector<std::u16string>> _keywords;  // absent until the first keyword
};

}  // namespace game
