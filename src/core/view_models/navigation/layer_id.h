#pragma once

#include <cstdint>

namespace core {

// The view layers a window can be opened on; the view side maps each to a root of its screen.
enum class LayerId : int32_t {
  Ground = 0,
  Map = 1,
  Forms = 2,
  Minimap = 3,
  HUD = 4,
  Popups = 5,
  Tooltips = 6,
  Adviser = 7,
  AlertPopups = 8,
  BlockUI = 9,
  LoadingScreen = 10,
  SupportForm = 11,
};

}  // namespace core
