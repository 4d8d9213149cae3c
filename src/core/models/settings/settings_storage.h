#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include "core/models/settings/setting_type.h"

namespace core {

// Where a settings service reads its records from. The typed templates are the interface; the
// raw forms are what implementations override.
class ISettingsStorage {
 public:
  virtual ~ISettingsStorage() = default;

  // The stored record of type T, or empty.
  template <NamedSetting T>
  std::shared_ptr<const T> Read() {
    return std::static_pointer_cast<const T>(ReadRaw(SettingType::Of<T>()));
  }

  // A record of `type` (a pointer to that type) or empty.
  virtual std::shared_ptr<const void> ReadRaw(const SettingType& type) = 0;

  // Where a read of `type` put a stored record that could not be read (it then read as empty);
  // none when no read did. A storage that never sets records aside answers none.
  virtual std::optional<std::string> SetAsidePlace(const SettingType& /*type*/) const {
    return std::nullopt;
  }

  // A number that changes with every change of the stored records, so that a type read as absent
  // at one revision is known absent while the revision stays; none for a storage that cannot
  // tell, whose absent types are read again at every Get. Any thread.
  virtual std::optional<std::uint64_t> Revision() const { return std::nullopt; }
};

class IDynamicSettingsStorage : public ISettingsStorage {
 public:
  // True when the value was stored.
  template <class T>
  requires NamedSetting<std::remove_const_t<T>>
  bool Save(std::shared_ptr<T> value) {
    return SaveRaw(SettingType::Of<std::remove_const_t<T>>(), std::move(value));
  }

  // `value` points to a record of `type` or is empty.
  virtual bool SaveRaw(const SettingType& type, std::shared_ptr<const void> value) = 0;
};

}  // namespace core
