#pragma once

#include <functional>
#include <mutex>
#include <unordered_map>
#include <utility>

namespace json {

// A hash map behind one lock, for the process-wide tables of the JSON library. Each call holds
// the lock for one map step; values are destroyed outside it. Callers that build a value outside
// the lock and then TryAdd accept that the first addition wins.
template <class TKey, class TValue, class Hash = std::hash<TKey>,
          class KeyEqual = std::equal_to<TKey>>
class ConcurrentDictionaryCustom {
 public:
  // Adds the pair and gives true when the key is absent; otherwise keeps the present value.
  bool TryAdd(const TKey& key, TValue value) {
    std::lock_guard lock(_lock);
    return _dictionary.try_emplace(key, std::move(value)).second;
  }

  // Gives the value and true when present; a default value and false otherwise.
  bool TryGetValue(const TKey& key, TValue& value) const {
    TValue found{};
    bool present = false;
    {
      std::lock_guard lock(_lock);
      auto it = _dictionary.find(key);
      if (it != _dictionary.end()) {
        found = it->second;
        present = true;
      }
    }
    value = std::move(found);
    return present;
  }

  // Adds the pair or replaces the value.
  void SetValue(const TKey& key, TValue value) {
    {
      std::lock_guard lock(_lock);
      auto [it, added] = _dictionary.try_emplace(key, std::move(value));
      if (added) return;
      std::swap(it->second, value);
    }
    // The replaced value is destroyed here, outside the lock.
  }

  void Clear() {
    std::unordered_map<TKey, TValue, Hash, KeyEqual> old;
    {
      std::lock_guard lock(_lock);
      old.swap(_dictionary);
    }
    // The values are destroyed here, outside the lock: their destructors are outside code.
  }

 private:
  mutable std::mutex _lock;
  std::unordered_map<TKey, TValue, Hash, KeyEqual> _dictionary;
};

}  // namespace json
