/*
 * Keeps a per-thread stack of rules naming the keys and tags to leave out while nested values are
 * written. Acquire creates the thread's context when needed, goes one level deeper and records the
 * member's rules there; the returned token undoes this when disposed. Between the two, the skip
 * queries consult the holders whose depth range covers the current level. Tokens must be released
 * on the thread that acquired them, since the context is thread-local and needs no lock.
 */
#include "json/utils/serialization_constraints.h"

#include <algorithm>

#include "base/exceptions.h"
#include "json/attributes.h"

namespace json {
namespace {

// Folds ASCII letters only, independent of locale; bytes of multi-byte UTF-8 characters pass
// unchanged.
char FoldCase(char c) noexcept {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) noexcept {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return FoldCase(x) == FoldCase(y);
         });
}

// FNV-1a over the case-folded bytes, so texts equal but for case hash alike.
uint32_t FoldedHash(std::string_view text) noexcept {
  uint32_t h = 2166136261u;
  for (char c : text) h = (h ^ static_cast<unsigned char>(FoldCase(c))) * 16777619u;
  return h;
}

// An absent text stays none, while a set text gives a list even if it has no parts; ArraysAreEqual
// tells these two apart.
SerializationConstraints::TextList SortedList(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  std::vector<std::string> parts = SplitList(*text);
  std::sort(parts.begin(), parts.end());
  return parts;
}

SerializationConstraints::TextList SortedOrNone(std::vector<std::string> list) {
  if (list.empty()) return std::nullopt;
  std::sort(list.begin(), list.end());
  return list;
}

// Multiplying before each XOR makes the result depend on order, so it relies on the constructors
// having sorted the list. None gives 0.
uint32_t FoldListHash(const SerializationConstraints::TextList& list) noexcept {
  uint32_t r = 0;
  if (list) {
    for (const std::string& s : *list) r = FoldedHash(s) ^ (r * 397u);
  }
  return r;
}

// Compares exact bytes, so a lookup tells "Id" from "id" although Equals does not.
bool ListContains(const SerializationConstraints::TextList& list, std::string_view text) {
  return list && std::find(list->begin(), list->end(), text) != list->end();
}

void AppendNew(std::vector<std::string>& to, const SerializationConstraints::TextList& from) {
  if (!from) return;
  for (const std::string& s : *from) {
    if (std::find(to.begin(), to.end(), s) == to.end()) to.push_back(s);
  }
}

}  // namespace

SerializationConstraints::SerializationConstraints(std::optional<std::type_index> type,
                                                   std::optional<std::string_view> skipKeys,
                                                   std::optional<std::string_view> skipTags,
                                                   int32_t depth)
    : _type(type),
      _ignoreKeys(SortedList(skipKeys)),
      _ignoreTags(SortedList(skipTags)),
      _ignoreDepth(depth) {}

SerializationConstraints::SerializationConstraints(std::optional<std::type_index> type,
                                                   std::vector<std::string> keys,
                                                   std::vector<std::string> tags)
    : _type(type),
      _ignoreKeys(SortedOrNone(std::move(keys))),
      _ignoreTags(SortedOrNone(std::move(tags))) {}

bool SerializationConstraints::ArraysAreEqual(const TextList& a, const TextList& b) {
  // With either list absent, they are equal only if both are; this also guards the dereferences
  // below.
  if (!a || !b) return !a && !b;
  return a->size() == b->size() && std::equal(a->begin(), a->end(), b->begin(), EqualsIgnoreCase);
}

bool SerializationConstraints::Equals(const SerializationConstraints& other) const {
  if (this == &other) return true;
  // The depth takes no part here nor in GetHashCode, so rules differing only in IgnoreDepth are
  // equal.
  return _type == other._type && ArraysAreEqual(_ignoreKeys, other._ignoreKeys) &&
         ArraysAreEqual(_ignoreTags, other._ignoreTags);
}

int32_t SerializationConstraints::GetHashCode() const noexcept {
  // Unsigned arithmetic lets the products wrap around, where signed overflow would be undefined.
  uint32_t h = _type ? static_cast<uint32_t>(std::hash<std::type_index>()(*_type)) * 397u : 0u;
  uint32_t k = FoldListHash(_ignoreKeys);
  uint32_t t = FoldListHash(_ignoreTags);
  return static_cast<int32_t>(((h ^ k) * 397u) ^ t);
}

void ConstraintLevels::Enter(std::shared_ptr<const SerializationConstraints> rules) {
  // The level rises even without rules, because each Enter is paired with one Leave. It rises
  // first so that the holder carries the level of the member's value.
  ++_level;
  if (rules) _constraints.push_back({_level, std::move(rules)});
}

void ConstraintLevels::Leave() {
  --_level;
  // Holders at the new level stay, as their values are still being written; only those taken
  // deeper go.
  std::erase_if(_constraints, [this](const Holder& h) { return h.InitialLevel > _level; });
}

bool ConstraintLevels::IsActive(const Holder& holder) const noexcept {
  // For example, rules taken at level 2 with depth 2 are active at levels 2 and 3. At level 4 the
  // offset is 2 and they pause, then apply again once the level is back at 3. A depth of 0 is
  // never active.
  int32_t offset = _level - holder.InitialLevel;
  return offset >= 0 && offset < holder.Constraints->IgnoreDepth();
}

bool ConstraintLevels::IsAnythingSkipped() const noexcept {
  return std::any_of(_constraints.begin(), _constraints.end(),
                     [this](const Holder& h) { return IsActive(h); });
}

bool ConstraintLevels::IsKeySkipped(std::string_view key) const noexcept {
  return std::any_of(_constraints.begin(), _constraints.end(), [&](const Holder& h) {
    return IsActive(h) && ListContains(h.Constraints->IgnoreKeys(), key);
  });
}

// One matching tag is enough, and it may come from any active holder.
bool ConstraintLevels::IsTagsSkipped(const std::vector<std::string>& tags) const noexcept {
  return std::any_of(_constraints.begin(), _constraints.end(), [&](const Holder& h) {
    return IsActive(h) && std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) {
             return ListContains(h.Constraints->IgnoreTags(), tag);
           });
  });
}

SerializationConstraints ConstraintLevels::Combined(std::optional<std::type_index> type) const {
  std::vector<std::string> keys;
  std::vector<std::string> tags;
  for (const Holder& h : _constraints) {
    if (!IsActive(h)) continue;
    AppendNew(keys, h.Constraints->IgnoreKeys());
    AppendNew(tags, h.Constraints->IgnoreTags());
  }
  // The constructor sorts both lists and turns empty ones into none. The result has depth 0, so
  // entering it as rules would skip nothing.
  return SerializationConstraints(type, std::move(keys), std::move(tags));
}

namespace {

struct ThreadContext {
  int32_t _acquireCount = 0;
  ConstraintLevels _levels;
};

thread_local std::unique_ptr<ThreadContext> _current;

}  // namespace

ConstrainedSerializationContext::ContextToken::~ContextToken() {
  // An exception leaving a destructor would end the program, so the failure of Release is
  // swallowed here; calling Dispose directly lets it through.
  try {
    Dispose();
  } catch (...) {
    // Only a token disposed after its context was dropped by hand can fail; nothing to release.
  }
}

void ConstrainedSerializationContext::ContextToken::Dispose() {
  if (!_live) return;
  // Cleared before Release, so the destructor does not release a second time even when Release
  // throws.
  _live = false;
  Release();
}

ConstrainedSerializationContext::ContextToken ConstrainedSerializationContext::Acquire(
    std::shared_ptr<const SerializationConstraints> rules) {
  if (!_current) _current = std::make_unique<ThreadContext>();
  ++_current->_acquireCount;
  _current->_levels.Enter(std::move(rules));
  return ContextToken();
}

void ConstrainedSerializationContext::AssertInitialized() {
  if (!_current) throw base::InvalidOperationException("WritedBuildContext is not acquired");
}

void ConstrainedSerializationContext::Release() {
  AssertInitialized();
  // The last release drops the whole context, so its level needs no lowering; the next Acquire
  // starts afresh from level 1.
  if (--_current->_acquireCount > 0) {
    _current->_levels.Leave();
  } else {
    _current.reset();
  }
}

bool ConstrainedSerializationContext::HasContext() { return _current != nullptr; }

bool ConstrainedSerializationContext::IsAnythingSkipped() {
  // Without a context nothing is skipped, so the queries can be made outside any Acquire; only
  // GetCurrentConstraints insists on one.
  return _current && _current->_levels.IsAnythingSkipped();
}

SerializationConstraints ConstrainedSerializationContext::GetCurrentConstraints(
    std::optional<std::type_index> type) {
  AssertInitialized();
  return _current->_levels.Combined(type);
}

bool ConstrainedSerializationContext::IsKeySkipped(std::string_view key) {
  return _current && _current->_levels.IsKeySkipped(key);
}

bool ConstrainedSerializationContext::IsTagsSkipped(const std::vector<std::string>& tags) {
  return _current && _current->_levels.IsTagsSkipped(tags);
}

}  // namespace json
