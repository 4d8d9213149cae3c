#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "base/task.h"
#include "core/app/service.h"
#include "core/models/settings/settings_cache.h"
#include "core/models/settings/settings_storage.h"

namespace core {

class ISettingsService : public virtual IService {
 public:
  // The record of type T, read from the service's storage once and then cached; empty when the
  // storage has none. Any thread.
  template <NamedSetting T>
  std::shared_ptr<const T> Get() {
    return std::static_pointer_cast<const T>(GetRaw(SettingType::Of<T>()));
  }

  // The type-erased form of Get.
  virtual std::shared_ptr<const void> GetRaw(const SettingType& type) = 0;

  // Where the storage put a stored record of type T that it could not read, so that Get answered
  // empty; none when it found none such. Any thread.
  template <NamedSetting T>
  std::optional<std::string> SetAsidePlace() const {
    return SetAsidePlaceRaw(SettingType::Of<T>());
  }
  virtual std::optional<std::string> SetAsidePlaceRaw(const SettingType& /*type*/) const {
    return std::nullopt;
  }
};

// The part of every settings service that does not depend on its concrete class: reading
// through the cache slots that `slotOf` finds, and emptying the slots this instance filled.
class SettingsServiceBase : public Service, public virtual ISettingsService {
 public:
  std::shared_ptr<const void> GetRaw(const SettingType& type) final;
  std::optional<std::string> SetAsidePlaceRaw(const SettingType& type) const final;

  // A service that goes without being uninitialised (a test's, say) leaves no record behind for
  // the next instance.
  ~SettingsServiceBase() override;

  // Empties every slot this service filled by reading or publishing, and forgets the absences it
  // found.
  void Clear();

 protected:
  using SlotType = SettingsSlot;
  // The slot of a record type among the slots shared by every instance of the concrete class.
  using SlotOf = SlotType& (*)(const SettingType& type);

  SettingsServiceBase(std::shared_ptr<ISettingsStorage> storage, SlotOf slotOf);

  base::Task OnUninitialize() override;

  void ThrowIfUninitialized() const;

  // Makes `record` the cached record of `type` after the storage replaced it. Uninitialising
  // empties the slot again, as it does the slots filled by reading.
  void Publish(const SettingType& type, std::shared_ptr<const void> record);

  std::atomic<bool> Uninitialized{false};

 private:
  const std::shared_ptr<ISettingsStorage> _storage;
  const SlotOf _slotOf;
  std::mutex _disposablesLock;
  std::unordered_set<SlotType*> _disposables;
};

// A settings service over a storage. TSettingsService is the concrete class: the cache slots are
// shared by all instances of it. Uninitialising empties the slots this instance filled by
// reading, so the next start reads the storage afresh; slots filled by saving keep their value.
template <class TSettingsService>
class SettingsService : public SettingsServiceBase {
 protected:
  using SlotType = typename SettingsCache<TSettingsService>::SlotType;

  explicit SettingsService(std::shared_ptr<ISettingsStorage> storage)
      : SettingsServiceBase(std::move(storage), &Slot) {}

  static SlotType& Slot(const SettingType& type) {
    return SettingsCache<TSettingsService>::Slot(type);
  }
};

}  // namespace core
