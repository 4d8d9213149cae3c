#pragma once

// Merging an incoming copy of the server's records into the held ones, in place. Wrappers, view
// models, model references and undo closures hold the held objects, so a merge keeps every record
// that has a counterpart (the same object afterwards, its fields updated by its own Update) and
// adopts only the records that are new. Never `*held = *incoming`.
//
// `W` is the owner passed down to each record's Update (the player's or the alliance's wrapper),
// so a record can reach its module wrapper. Callers hold the composite model's edit guard; the
// helpers take no lock. A throw from a record's Update or from a callback stops the merge where it
// is and propagates: what was merged stays merged.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/clock.h"
#include "base/dictionary.h"
#include "base/format.h"
#include "base/optional_traits.h"
#include "base/type_name.h"
#include "core/models/collections/cached_list.h"
#include "logging/log_manager.h"

namespace game {

// A record that merges an incoming copy of itself, with its owner `W`.
template <class T, class W>
concept Updatable = requires(T& held, W& owner, T& incoming) {
  held.Update(owner, incoming);
};

namespace UpdatableExtensions {

namespace detail {

inline logging::ILog& Log() {
  static logging::ILog& log = logging::LogManager::GetLogger("UpdatableUtils");
  return log;
}

// A single-part merge that takes this long or longer is logged.
inline constexpr int64_t kSlowUpdateMs = 31;

// The thread's spare list of held keys for the dictionary merge, kept with its capacity so that a
// large dictionary's merge does not ask the allocator for a large block each time. A merge takes
// it out while it runs, so a nested merge of the same key type makes its own.
template <class K>
std::vector<K>& SpareKeys() {
  thread_local std::vector<K> keys;
  return keys;
}

// The platform's default equality: NaN equals NaN, as double.Equals has it.
template <class T>
bool DefaultEquals(const T& a, const T& b) {
  if constexpr (std::is_floating_point_v<T>) {
    return a == b || (std::isnan(a) && std::isnan(b));
  } else if constexpr (base::kIsOptional<T>) {
    if (a.has_value() != b.has_value()) return false;
    return !a.has_value() || DefaultEquals(*a, *b);
  } else {
    return a == b;
  }
}

template <class T>
bool IsPresent(const T& value) {
  if constexpr (base::kIsOptional<T>) {
    return value.has_value();
  } else {
    return value != nullptr;
  }
}

}  // namespace detail

// Plain values, optional values and references: the slot takes `other` unless the two are equal
// (references compare by identity). Answers whether the slot changed. A held reference that is
// absent takes `other`, and the answer is whether `other` is present.
template <class T>
bool Update(T& data, const T& other) {
  if (detail::DefaultEquals(data, other)) return false;
  data = other;
  return true;
}

// Single part: both present, the held part merges the incoming one (timed: a merge of 31 ms or
// more logs a warning) and stays in the slot. Otherwise the slot takes the incoming part, absent
// or not, and `onReplaced` runs when exactly one side was present (the part came or went).
template <class W, class T>
requires Updatable<T, W>
void Update(W& owner, std::shared_ptr<T>& data, std::shared_ptr<T> other,
            const std::function<void(W&)>& onReplaced = {}) {
  if (data && other) {
    auto stopwatch = base::Stopwatch::StartNew();
    data->Update(owner, *other);
    const int64_t ms = stopwatch.ElapsedMilliseconds();
    if (ms >= detail::kSlowUpdateMs) {
      detail::Log().Warn(
          base::Format("{0} update (too slow): {1} ms", base::ShortTypeName<T>(), ms));
    }
    return;
  }
  const bool replaced = (data != nullptr) != (other != nullptr);
  data = std::move(other);
  if (replaced && onReplaced) onReplaced(owner);
}

// Decides whether two records are the same record (an id, a key); absent: identity.
template <class T>
using Comparer = std::function<bool(const T&, const T&)>;
template <class W, class T>
using ItemCallback = std::function<void(W&, const std::shared_ptr<T>&)>;

// List: an absent incoming list changes nothing; an absent held list takes the incoming one and
// announces each record. Otherwise the held records are walked from the last to the first, each
// merged with the first incoming record the comparer matches or removed (after `onRemove`); then
// each incoming record that matches no held one is announced and appended. The held list grows
// while the incoming one is walked, so a later duplicate matches the appended record.
template <class W, class T>
requires Updatable<T, W>
void UpdateAll(W& owner, std::optional<std::vector<std::shared_ptr<T>>>& data,
               std::optional<std::vector<std::shared_ptr<T>>> other,
               const Comparer<T>& comparer = {}, const ItemCallback<W, T>& onAdd = {},
               const ItemCallback<W, T>& onRemove = {}) {
  if (!other) return;
  if (!data) {
    data = std::move(other);
    if (onAdd) {
      for (const auto& item : *data) onAdd(owner, item);
    }
    return;
  }
  Comparer<T> same = comparer;
  if (!same) {
    detail::Log().Warn("UpdatableUtils.UpdateAll() Comparer not set!");
    same = [](const T& a, const T& b) { return &a == &b; };
  }
  auto& held = *data;
  for (auto index = static_cast<std::ptrdiff_t>(held.size()) - 1; index >= 0; --index) {
    std::shared_ptr<T> h = held[static_cast<size_t>(index)];
    auto match = std::find_if(other->begin(), other->end(),
                              [&](const std::shared_ptr<T>& i) { return same(*h, *i); });
    if (match != other->end()) {
      h->Update(owner, **match);
    } else {
      if (onRemove) onRemove(owner, h);
      held.erase(held.begin() + index);
    }
  }
  for (const auto& i : *other) {
    const bool known = std::any_of(held.begin(), held.end(),
                                   [&](const std::shared_ptr<T>& h) { return same(*i, *h); });
    if (known) continue;
    if (onAdd) onAdd(owner, i);
    held.push_back(i);
  }
}

template <class W, class K, class V>
using EntryCallback = std::function<void(W&, const K&, const std::shared_ptr<V>&)>;
template <class W, class K, class V>
using EntryUpdateCallback =
    std::function<void(W&, const K&, const std::shared_ptr<V>&, const std::shared_ptr<V>&)>;

// Dictionary: an absent incoming dictionary changes nothing; an absent held one takes the incoming
// one and announces each entry. Otherwise, over a copy of the held keys, a key the incoming
// dictionary has is announced with `onUpdate` (old and new value, before the merge) and merged; a
// key it lacks is announced with `onRemove` and removed. Then each new incoming entry is announced
// and added; it takes a freed slot first, which decides the later iteration and hash order.
template <class W, class K, class V>
requires Updatable<V, W>
void UpdateAllFrom(W& owner, std::optional<base::Dictionary<K, std::shared_ptr<V>>>& data,
                   std::optional<base::Dictionary<K, std::shared_ptr<V>>>& other,
                   const EntryCallback<W, K, V>& onAdd = {},
                   const EntryCallback<W, K, V>& onRemove = {},
                   const EntryUpdateCallback<W, K, V>& onUpdate = {}) {
  if (!other) return;
  if (!data) {
    data = std::move(other);
    if (onAdd) {
      for (const auto& [key, value] : *data) onAdd(owner, key, value);
    }
    return;
  }
  auto& held = *data;
  std::vector<K> keys = std::move(detail::SpareKeys<K>());
  keys.assign(held.Keys().begin(), held.Keys().end());
  for (const K& key : keys) {
    std::shared_ptr<V> h;
    held.TryGetValue(key, h);
    std::shared_ptr<V> i;
    if (other->TryGetValue(key, i)) {
      if (onUpdate) onUpdate(owner, key, h, i);
      h->Update(owner, *i);
    } else {
      if (onRemove) onRemove(owner, key, h);
      held.Remove(key);
    }
  }
  keys.clear();
  detail::SpareKeys<K>() = std::move(keys);
  for (const auto& [key, value] : *other) {
    if (held.ContainsKey(key)) continue;
    if (onAdd) onAdd(owner, key, value);
    held.Add(key, value);
  }
}

// The same merge over its own copy of the incoming dictionary, so the caller's container is left
// as it was (the records stay shared). A caller that keeps the incoming dictionary to undo the
// merge calls `UpdateAllFrom`.
template <class W, class K, class V>
requires Updatable<V, W>
void UpdateAll(W& owner, std::optional<base::Dictionary<K, std::shared_ptr<V>>>& data,
               std::optional<base::Dictionary<K, std::shared_ptr<V>>> other,
               const EntryCallback<W, K, V>& onAdd = {},
               const EntryCallback<W, K, V>& onRemove = {},
               const EntryUpdateCallback<W, K, V>& onUpdate = {}) {
  UpdateAllFrom(owner, data, other, onAdd, onRemove, onUpdate);
}

// Keyed list: as the list merge, with records matched by their own keys through the list's index.
template <class W, class V, class K>
requires Updatable<V, W>
void UpdateAll(W& owner, std::optional<core::CachedList<V, K>>& data,
               std::optional<core::CachedList<V, K>> other, const ItemCallback<W, V>& onAdd = {},
               const ItemCallback<W, V>& onRemove = {}) {
  if (!other) return;
  if (!data) {
    data = std::move(other);
    if (onAdd) {
      for (const auto& item : *data) onAdd(owner, item);
    }
    return;
  }
  auto& held = *data;
  for (int32_t index = held.Count() - 1; index >= 0; --index) {
    std::shared_ptr<V> h = held[index];
    if (auto i = other->Get(h->Key())) {
      h->Update(owner, *i);
    } else {
      if (onRemove) onRemove(owner, h);
      held.RemoveAt(index);
    }
  }
  for (const auto& i : *other) {
    if (held.Get(i->Key())) continue;
    if (onAdd) onAdd(owner, i);
    held.Add(i);
  }
}

}  // namespace UpdatableExtensions

}  // namespace game
