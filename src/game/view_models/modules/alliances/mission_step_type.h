#pragma once

// The grades of an alliance mission's reward steps: the ordinary ones, then up to three extra.

#include <cstdint>

namespace game {

enum class MissionStepType : int32_t { Common = 0, Heroic = 1, Epic = 2, Legendary = 3 };

// By the position among the extra items: 0, 1, 2 give Heroic, Epic, Legendary; an ordinary
// item (none) or a later extra one gives Common.
constexpr MissionStepType MissionStepTypeAt(int32_t extraPosition) noexcept {
  return extraPosition >= 0 && extraPosition < 3 ? static_cast<MissionStepType>(extraPosition + 1)
                                                 : MissionStepType::Common;
}

}  // namespace game
