#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>

#include "base/exceptions.h"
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

// A settings service over a storage. TSettingsService is the concrete class: the cache slots are
// shared by all instances of it. Uninitialising empties the slots this instance filled by
// reading, so the next start reads the storage afresh; slots filled by saving keep their value.
template <class TSettingsService>
class SettingsService : public Service, public virtual ISettingsService {
 public:
  std::shared_ptr<const void> GetRaw(const SettingType& type) final {
    ThrowIfUninitialized();
    auto& slot = Slot(type);
    auto state = slot.Load();
    if (state.Record) return std::move(state.Record);
    // Taken before the read: a change during it moves the revision past the one remembered.
    const auto revision = _storage->Revision();
    if (revision && state.AbsentIn == _storage.get() && state.AbsentAt == *revision) return nullptr;
    {
      // One entry per slot, however often an unstored type is asked for.
      std::lock_guard lock(_disposablesLock);
      _disposables.insert(&slot);
    }
    // Two threads that miss together both read; the first fill wins. A record published or
    // saved meanwhile is newer than what this read found, so it is kept and answered.
    return slot.Fill(_storage->ReadRaw(type), _storage.get(), revision);
  }

  std::optional<std::string> SetAsidePlaceRaw(const SettingType& type) const final {
    return _storage->SetAsidePlace(type);
  }

  // A service that goes without being uninitialised (a test's, say) leaves no record behind for
  // the next instance.
  ~SettingsService() override { Clear(); }

  // Empties every slot this service filled by reading or publishing, and forgets the absences it
  // found.
  void Clear() {
    std::unordered_set<SlotType*> disposables;
    {
      std::lock_guard lock(_disposablesLock);
      disposables.swap(_disposables);
    }
    for (auto* slot : disposables) slot->Store(nullptr);
  }

 protected:
  using SlotType = typename SettingsCache<TSettingsService>::SlotType;

  explicit SettingsService(std::shared_ptr<ISettingsStorage> storage)
      : _storage(std::move(storage)) {
    if (!_storage) throw base::ArgumentNullException("storage");
  }

  base::Task OnUninitialize() override {
    Uninitialized.store(true);
    Clear();
    return base::Task::Completed();
  }

  void ThrowIfUninitialized() const {
    if (Uninitialized.load())
      throw base::InvalidOperationException("Service already uninitialized");
  }

  // Makes `record` the cached record of `type` after the storage replaced it. Uninitialising
  // empties the slot again, as it does the slots filled by reading.
  void Publish(const SettingType& type, std::shared_ptr<const void> record) {
    auto& slot = Slot(type);
    {
      std::lock_guard lock(_disposablesLock);
      _disposables.insert(&slot);
    }
    slot.Store(std::move(record));
  }

  static SlotType& Slot(const SettingType& type) {
    return SettingsCache<TSettingsService>::Slot(type);
  }

  std::atomic<bool> Uninitialized{false};

 private:
  const std::shared_ptr<ISettingsStorage> _storage;
  std::mutex _disposablesLock;
  std::unordered_set<SlotType*> _disposables;
};

}  // namespace core
