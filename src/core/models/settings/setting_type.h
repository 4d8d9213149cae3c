#pragma once

#include <atomic>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

#include "core/models/settings/setting_markers.h"
#include "json/record.h"

namespace core {

// The stored form of the settings record type T, a JSON record: its JSON text and the record of a
// text. A settings record declares its members with JSON_RECORD_DECL (json/record.h) and says
//   SETTING_RECORD_DEFINE(game::MapSettings);
// once, in its own source file (core/models/settings/setting_record_define.h), which compiles
// its contract and these two there. A program that looks up a record without it fails to link.
template <class T>
struct SettingJson {
  static std::string Write(const void* record);
  static std::shared_ptr<const void> Read(std::string_view text);
};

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
        static_assert(json::access::CompiledApart<T>(),
                      "a settings record declares its JSON with JSON_RECORD_DECL");
        made.ToJson = &SettingJson<T>::Write;
        made.FromJson = &SettingJson<T>::Read;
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
