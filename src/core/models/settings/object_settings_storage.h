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
    StoringSink sink(*this);
    Walk(std::shared_ptr<const std::remove_const_t<T>>(std::move(setting)), sink);
  }

  // As Put, but a record replaces the stored record of its type, and the put is all or nothing:
  // the records are collected first, a type found twice in `setting` is the ArgumentException of
  // Put and stores nothing. Answers the records stored, in walk order.
  template <class T>
  std::vector<StoredSetting> PutReplacing(std::shared_ptr<T> setting) {
    if (!setting) throw base::ArgumentNullException("setting");
    CollectingSink sink;
    Walk(std::shared_ptr<const std::remove_const_t<T>>(std::move(setting)), sink);
    Replace(sink.Found);
    return std::move(sink.Found);
  }

  // Empties the storage.
  void Clear();

  std::shared_ptr<const void> ReadRaw(const SettingType& type) override;
  // Moves with every put, replacement and clear.
  std::optional<std::uint64_t> Revision() const override {
    return _revision.load(std::memory_order_acquire);
  }

 private:
  // Takes each record a walk finds, in walk order. Called outside any lock: ReadSettings is the
  // record's own code.
  class Sink {
   public:
    virtual void Take(const SettingType& type, std::shared_ptr<const void> record) = 0;

   protected:
    ~Sink() = default;
  };
  // Put's: stores each record as it is found.
  class StoringSink final : public Sink {
   public:
    explicit StoringSink(ObjectSettingsStorage& storage) : _storage(storage) {}
    void Take(const SettingType& type, std::shared_ptr<const void> record) override;

   private:
    ObjectSettingsStorage& _storage;
  };
  // PutReplacing's: collects the records, refusing a type found twice.
  class CollectingSink final : public Sink {
   public:
    void Take(const SettingType& type, std::shared_ptr<const void> record) override;

    std::vector<StoredSetting> Found;
  };

  // The walk of one record type is a function of its own, defined below and not inline, so that
  // a unit may leave the walk of a large record to another: an explicit instantiation
  // declaration (`extern template`) of Walk<T> there, and the explicit instantiation of Walk<T>
  // in a unit that includes T's parts.
  template <class T>
  void Walk(const std::shared_ptr<const T>& setting, Sink& sink);
  // Fields only: a member standing for a property is not walked.
  template <class T, class TMember>
  void WalkField(const std::shared_ptr<const T>& owner, const TMember& member, Sink& sink) {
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

  template <class TRecord>
  static void StoreRecord(std::shared_ptr<TRecord> record, Sink& sink) {
    sink.Take(SettingType::Of<std::remove_const_t<TRecord>>(), std::move(record));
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

template <class T>
void ObjectSettingsStorage::Walk(const std::shared_ptr<const T>& setting, Sink& sink) {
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

}  // namespace core
