#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/optional_traits.h"
#include "core/models/settings/settings_storage.h"
#include "json/record.h"

namespace core {

// A record that a put stored, with its type.
struct StoredSetting {
  const SettingType* Type;
  std::shared_ptr<const void> Record;
};

// An in-memory settings storage: one record per type, found by walking the objects put into it.
// Safe to use from several threads: a server reply may be put while other threads read.
class ObjectSettingsStorage final : public ISettingsStorage {
 public:
  // Stores the records found in `setting`, depth first:
  //  - a skip-marked type is not entered at all;
  //  - an ObjectSettingsReader stores what ReadSettings() gives, under that result's type;
  //  - a record type is stored under its own (static) type;
  //  - then each of its JSON fields that holds a walkable value is put the same way.
  // A record held by value keeps its owner alive and keeps its identity. A second record of one
  // type is an ArgumentException (duplicate key) and keeps the first; what was stored before
  // the failure stays. Empty `setting`: ArgumentNullException "setting".
  template <class T>
  void Put(std::shared_ptr<T> setting) {
    if (!setting) throw base::ArgumentNullException("setting");
    const auto store = [this](const SettingType& type, std::shared_ptr<const void> record) {
      Store(type, std::move(record));
    };
    Walk(std::shared_ptr<const std::remove_const_t<T>>(std::move(setting)), store);
  }

  // As Put, but a record replaces the stored record of its type, and the put is all or nothing:
  // the records are collected first, a type found twice in `setting` is the ArgumentException of
  // Put and stores nothing. Answers the records stored, in walk order.
  template <class T>
  std::vector<StoredSetting> PutReplacing(std::shared_ptr<T> setting) {
    if (!setting) throw base::ArgumentNullException("setting");
    std::vector<StoredSetting> found;
    const auto collect = [&found](const SettingType& type, std::shared_ptr<const void> record) {
      for (const auto& other : found) {
        if (other.Type->Id == type.Id) ThrowDuplicate(type);
      }
      found.push_back({&type, std::move(record)});
    };
    Walk(std::shared_ptr<const std::remove_const_t<T>>(std::move(setting)), collect);
    Replace(found);
    return found;
  }

  // Empties the storage.
  void Clear();

  std::shared_ptr<const void> ReadRaw(const SettingType& type) override;
  // Moves with every put, replacement and clear.
  std::optional<std::uint64_t> Revision() const override {
    return _revision.load(std::memory_order_acquire);
  }

 private:
  // `sink(type, record)` takes each record found. Called outside any lock: ReadSettings is the
  // record's own code.
  template <class T, class TSink>
  void Walk(const std::shared_ptr<const T>& setting, const TSink& sink) {
    // The markers and JSON members asked below come out false for a type only declared, so a
    // forward declaration would silently change what is stored: a walked type must be complete
    // (sizeof of an incomplete type does not compile).
    [[maybe_unused]] constexpr std::size_t kCompleteTypeSize = sizeof(T);
    if constexpr (!SettingSkipped<T>) {
      if constexpr (ObjectSettingsReader<T>) {
        if (auto read = setting->ReadSettings()) StoreRecord(std::move(read), sink);
      }
      if constexpr (SettingRecord<T>) StoreRecord(setting, sink);
      if constexpr (json::Record<T>) {
        std::apply([&](const auto&... members) { (WalkField(setting, members, sink), ...); },
                   json::record_traits<T>::ordered);
      }
    }
  }

  // Fields only: a member standing for a property is not walked.
  template <class T, class TMember, class TSink>
  void WalkField(const std::shared_ptr<const T>& owner, const TMember& member, const TSink& sink) {
    if constexpr (!TMember::is_property) {
      using Value = typename TMember::value_type;
      const Value& value = member.Get(*owner);
      if constexpr (detail::IsSharedPtr<Value>::value) {
        if (value) Walk(std::shared_ptr<const typename Value::element_type>(value), sink);
      } else if constexpr (base::kIsOptional<Value>) {
        if constexpr (SettingsWalkable<typename Value::value_type>) {
          if (value) Walk(std::shared_ptr<const typename Value::value_type>(owner, &*value), sink);
        }
      } else if constexpr (SettingsWalkable<Value>) {
        Walk(std::shared_ptr<const Value>(owner, &value), sink);
      }
    }
  }

  template <class TRecord, class TSink>
  static void StoreRecord(std::shared_ptr<TRecord> record, const TSink& sink) {
    sink(SettingType::Of<std::remove_const_t<TRecord>>(), std::move(record));
  }
  void Store(const SettingType& type, std::shared_ptr<const void> record);
  void Replace(const std::vector<StoredSetting>& records);
  [[noreturn]] static void ThrowDuplicate(const SettingType& type);

  mutable std::shared_mutex _lock;
  std::unordered_map<std::type_index, std::shared_ptr<const void>> _settings;
  // Raised under the unique lock after each change of _settings: a reader that sees the new
  // revision sees the change.
  std::atomic<std::uint64_t> _revision{0};
};

}  // namespace core
