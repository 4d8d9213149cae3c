#pragma once

#include <cstdint>

namespace game {

// The tabs of the settings form, by the id its tab buttons and its TabIndex carry.
enum class SettingsTabs : int32_t {
  Effects = 0,
  Profile = 1,
  Settings = 2,
  News = 3,
  Info = 4,
};

}  // namespace game
