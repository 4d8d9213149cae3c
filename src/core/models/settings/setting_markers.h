#pragma once

// How a class takes part in settings. Markers are static members, so a class carries the marker
// of its base classes too:
//   struct MapSettings {
//     static constexpr bool kSetting = true;                  // instances are settings records
//     static constexpr std::string_view kSettingName = "MapSettings";  // stable storage key
//     ...
//   };
//   struct StaticData { static constexpr bool kSettingSkip = true; ... };  // never walked
// The walk of ObjectSettingsStorage::Put visits the fields (JF members) a class declares with
// JSON_RECORD (json/record.h), in their wire order. A field holds a record as a value, a
// std::optional or a std::shared_ptr.

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>

#include "json/record.h"

namespace core {

template <class T>
concept SettingRecord = requires {
  requires T::kSetting;
};

template <class T>
concept SettingSkipped = requires {
  requires T::kSettingSkip;
};

// A record type with the name its records are stored under outside the process.
template <class T>
concept NamedSetting = requires {
  { T::kSettingName } -> std::convertible_to<std::string_view>;
};

namespace detail {
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
}  // namespace detail

// An object that wants a further settings object stored in its place of type: ReadSettings()
// gives that object (empty for none).
template <class T>
concept ObjectSettingsReader = requires(const T& object) {
  requires detail::IsSharedPtr<std::remove_cvref_t<decltype(object.ReadSettings())>>::value;
};

// A type the walk of ObjectSettingsStorage::Put looks at; any other value ends the descent.
template <class T>
concept SettingsWalkable =
    SettingRecord<T> || SettingSkipped<T> || ObjectSettingsReader<T> || json::Record<T>;

}  // namespace core
