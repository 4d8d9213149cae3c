#pragma once

// The progress panels of the location HUD beside the use buttons: a bed use and its cooldown for
// the bed that is the primary or the secondary harvest target, and the opening of the treasure
// that is one of them. Children of the HUD root made with it. Main thread.

#include <cstdint>
#include <optional>

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class BedInteractionViewModel : public GameplayRefreshableViewModel {
 public:
  BedInteractionViewModel() = default;

  VIEW_MODEL(BedInteractionViewModel, GameplayRefreshableViewModel)
};

class SecondaryBedInteractionViewModel final : public BedInteractionViewModel {
 public:
  SecondaryBedInteractionViewModel() = default;

  VIEW_MODEL(SecondaryBedInteractionViewModel, BedInteractionViewModel)
};

class TreasureOpeningViewModel final : public GameplayRefreshableViewModel {
 public:
  TreasureOpeningViewModel() = default;

  VIEW_MODEL(TreasureOpeningViewModel, GameplayRefreshableViewModel)

  // The chest to watch; the next refresh reads it.
  void Set(std::optional<int32_t> chestId) { _chestId = chestId; }

 private:
  std::optional<int32_t> _chestId;
};

}  // namespace game
