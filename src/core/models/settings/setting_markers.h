#pragma once

// How a class takes part in settings. Markers are static members, so a class carries the marker
// of its base classes too:
//   struct MapSettings {
//     static constexpr bool kSetting = true;                  // instances are settings records
//     static constexpr std::string_view kSettingName = "MapSettings";  // stable storage key
//     ...
//   };
//   struct StaticData { static constexpr bool kSettingSkip = true; ... };  // never walked
// A class whose fields may hold records lists them, in declaration order, for the walk of
// ObjectSettingsStorage::Put:
//   static constexpr auto SettingsFields() { return std::tuple{&Reply::Game, &Reply::Auth}; }
// A field holds a record as a value, a std::optional or a std::shared_ptr.

#include <concepts>
#include <memory>
#include <string_view>
#include <type_traits>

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

template <class T>
concept HasSettingsFields = requires {
  T::SettingsFields();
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
    SettingRecord<T> || SettingSkipped<T> || ObjectSettingsReader<T> || HasSettingsFields<T>;

}  // namespace core
