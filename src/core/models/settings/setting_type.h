#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "core/models/settings/setting_markers.h"
#include "json/json_main.h"

namespace core {

// The identity of a settings record type behind the type-erased settings interfaces: its C++
// type, its stable name (the key of stored records) and, for a JSON record, its stored form. Made
// only by Of, once per type.
struct SettingType {
  // The JSON text of a record of this type (`record` points to one).
  using Writer = std::string (*)(const void* record);
  // The record of a JSON text; none for "null". A text that is not such a record throws the
  // JSON reader's exception.
  using Reader = std::shared_ptr<const void> (*)(std::string_view text);

  std::type_index Id;
  std::string_view FullName;
  Writer ToJson = nullptr;  // none for a type that is not a JSON record
  Reader FromJson = nullptr;
  // Numbers the types from 0 in the order of their first use: the settings cache's slot index.
  std::size_t Index = 0;

  template <NamedSetting T>
  static const SettingType& Of() noexcept {
    static const SettingType type = [] {
      SettingType made{typeid(T), T::kSettingName};
      made.Index = NextIndex();
      if constexpr (json::Record<T>) {
        made.ToJson = [](const void* record) {
          return json::ToJsonStr(*static_cast<const T*>(record));
        };
        made.FromJson = [](std::string_view text) -> std::shared_ptr<const void> {
          auto read = json::FromJsonStr<T>(text);
          if (!read) return nullptr;
          return std::make_shared<const T>(*std::move(read));
        };
      }
      return made;
    }();
    return type;
  }

 private:
  static std::size_t NextIndex() noexcept {
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
  }
};

}  // namespace core
