#pragma once

#include <string_view>
#include <typeindex>

#include "core/models/settings/setting_markers.h"

namespace core {

// The identity of a settings record type behind the type-erased settings interfaces: its C++
// type and its stable name (the key of stored records).
struct SettingType {
  std::type_index Id;
  std::string_view FullName;

  template <NamedSetting T>
  static const SettingType& Of() noexcept {
    static const SettingType type{typeid(T), T::kSettingName};
    return type;
  }
};

}  // namespace core
