#pragma once

// The defining companion of a settings record declared with JSON_RECORD_DECL: in the record's own
// source file,
//
//   SETTING_RECORD_DEFINE(game::MapSettings);
//
// at namespace scope compiles, once, the record's JSON contract (JSON_RECORD_DEFINE) and its
// stored form, SettingJson<T> (core/models/settings/setting_type.h).

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/models/settings/setting_markers.h"
#include "core/models/settings/setting_type.h"
#include "json/json_main.h"
#include "json/record.h"
#include "json/record_define.h"
#include "json/record_keys.h"

namespace core {

// A record that every save writes with one of its keys at least: a stored text that holds none of
// them is of another shape and cannot be read, rather than a record of defaults.
//   static constexpr bool kSettingKeyRequired = true;
template <class T>
concept SettingKeyRequired = requires {
  requires T::kSettingKeyRequired;
};

template <class T>
std::string SettingJson<T>::Write(const void* record) {
  return json::ToJsonStr(*static_cast<const T*>(record));
}

template <class T>
std::shared_ptr<const void> SettingJson<T>::Read(std::string_view text) {
  if constexpr (SettingKeyRequired<T>) {
    const json::Value tree = json::Parse(text);
    if (tree.IsNull()) return nullptr;
    if (!json::HoldsAnyKeyOf<T>(tree)) {
      throw json::JsonException("The stored text holds none of the record's keys");
    }
    auto read = json::Cast<T>(tree);
    if (!read) return nullptr;
    return std::make_shared<const T>(*std::move(read));
  }
  auto read = json::FromJsonStr<T>(text);
  if (!read) return nullptr;
  return std::make_shared<const T>(*std::move(read));
}

}  // namespace core

#define SETTING_RECORD_DEFINE(T)                                                        \
  JSON_RECORD_DEFINE(T);                                                                \
  static_assert(::core::NamedSetting<T>, "SETTING_RECORD_DEFINE needs a kSettingName"); \
  template struct ::core::SettingJson<T>
