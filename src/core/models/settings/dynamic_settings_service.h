#pragma once

#include <memory>
#include <type_traits>
#include <utility>

#include "core/models/settings/settings_service.h"

namespace core {

class IDynamicSettingsService : public virtual ISettingsService {
 public:
  // Stores `setting` (empty: removes the record) and, when the storage took it, makes it the
  // cached record of its type. Any thread.
  template <class T>
  requires NamedSetting<std::remove_const_t<T>>
  void Save(std::shared_ptr<T> setting) {
    SaveRaw(SettingType::Of<std::remove_const_t<T>>(), std::move(setting));
  }

  // The type-erased form of Save.
  virtual void SaveRaw(const SettingType& type, std::shared_ptr<const void> setting) = 0;
};

// A settings service whose records can also be saved.
template <class TDynamicSettingsService>
class DynamicSettingsService : public SettingsService<TDynamicSettingsService>,
                               public virtual IDynamicSettingsService {
 public:
  void SaveRaw(const SettingType& type, std::shared_ptr<const void> setting) final {
    this->ThrowIfUninitialized();
    // The slot gets no cache entry: a saved value outlives this service, as the storage does.
    if (_storage->SaveRaw(type, setting)) this->Slot(type).Store(std::move(setting));
  }

 protected:
  explicit DynamicSettingsService(std::shared_ptr<IDynamicSettingsStorage> storage)
      : SettingsService<TDynamicSettingsService>(storage), _storage(std::move(storage)) {}

 private:
  const std::shared_ptr<IDynamicSettingsStorage> _storage;
};

}  // namespace core
