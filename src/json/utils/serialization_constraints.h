#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace json {

// Skip rules of one member for the members below it: keys and tags to leave out while writing,
// for IgnoreDepth levels. Immutable; compared by value (keys and tags ignore ASCII case and the
// hash folds case the same way, so equal sets hash alike).
class SerializationConstraints {
 public:
  using TextList = std::optional<std::vector<std::string>>;

  // From a member's options: each text that is set is split at commas, trimmed, empty parts
  // dropped, and sorted.
  SerializationConstraints(std::optional<std::type_index> type,
                           std::optional<std::string_view> skipKeys,
                           std::optional<std::string_view> skipTags, int32_t depth);
  // A combined set: empty lists become none; IgnoreDepth is 0.
  SerializationConstraints(std::optional<std::type_index> type, std::vector<std::string> keys,
                           std::vector<std::string> tags);

  const std::optional<std::type_index>& Type() const noexcept { return _type; }
  const TextList& IgnoreKeys() const noexcept { return _ignoreKeys; }
  const TextList& IgnoreTags() const noexcept { return _ignoreTags; }
  int32_t IgnoreDepth() const noexcept { return _ignoreDepth; }

  bool Equals(const SerializationConstraints& other) const;
  friend bool operator==(const SerializationConstraints& a, const SerializationConstraints& b) {
    return a.Equals(b);
  }
  int32_t GetHashCode() const noexcept;
  static bool ArraysAreEqual(const TextList& a, const TextList& b);

 private:
  std::optional<std::type_index> _type;
  TextList _ignoreKeys;
  TextList _ignoreTags;
  int32_t _ignoreDepth = 0;
};

struct SerializationConstraintsHash {
  size_t operator()(const SerializationConstraints& c) const noexcept {
    return static_cast<uint32_t>(c.GetHashCode());
  }
};

// The levels of nested members and the skip rules in force at each: a member's rules are taken
// at the level of its value and apply while 0 <= level - InitialLevel < IgnoreDepth.
class ConstraintLevels {
 public:
  struct Holder {
    int32_t InitialLevel;
    std::shared_ptr<const SerializationConstraints> Constraints;
  };

  // One level deeper; the rules, when given, apply from there.
  void Enter(std::shared_ptr<const SerializationConstraints> rules);
  // One level up; rules taken below are dropped.
  void Leave();

  int32_t Level() const noexcept { return _level; }
  bool IsAnythingSkipped() const noexcept;
  bool IsKeySkipped(std::string_view key) const noexcept;
  bool IsTagsSkipped(const std::vector<std::string>& tags) const noexcept;
  // The keys and tags of all active holders, in holder order without repeats.
  SerializationConstraints Combined(std::optional<std::type_index> type) const;

 private:
  bool IsActive(const Holder& holder) const noexcept;

  int32_t _level = 1;
  std::vector<Holder> _constraints;
};

// The rules in force on this thread while values are written. Acquire raises the level (creating
// the thread's context first); disposing the token lowers it and drops the context with the last
// token.
class ConstrainedSerializationContext {
 public:
  class ContextToken {
   public:
    ContextToken(ContextToken&& other) noexcept : _live(std::exchange(other._live, false)) {}
    ContextToken& operator=(ContextToken&&) = delete;
    ~ContextToken();
    // Releases the acquisition; "WritedBuildContext is not acquired" when the thread has no
    // context.
    void Dispose();

   private:
    friend class ConstrainedSerializationContext;
    ContextToken() = default;
    bool _live = true;
  };

  static ContextToken Acquire(std::shared_ptr<const SerializationConstraints> rules);
  static bool IsAnythingSkipped();
  static SerializationConstraints GetCurrentConstraints(std::optional<std::type_index> type);
  static bool IsKeySkipped(std::string_view key);
  static bool IsTagsSkipped(const std::vector<std::string>& tags);
  // True while this thread has a context.
  static bool HasContext();

 private:
  static void Release();
  static void AssertInitialized();
};

}  // namespace json
