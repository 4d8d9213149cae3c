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

namespace core {

template <class T>
std::string SettingJson<T>::Write(const void* record) {
  return json::ToJsonStr(*static_cast<const T*>(record));
}

template <class T>
std::shared_ptr<const void> SettingJson<T>::Read(std::string_view text) {
  auto read = json::FromJsonStr<T>(text);
  if (!read) return nullptr;
  return std::make_shared<const T>(*std::move(read));
}

}  // namespace core

#define SETTING_RECORD_DEFINE(T)                                                        \
  JSON_RECORD_DEFINE(T);                                                                \
  static_assert(::core::NamedSetting<T>, "SETTING_RECORD_DEFINE needs a kSettingName"); \
  template struct ::core::SettingJson<T>
