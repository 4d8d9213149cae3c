#pragma once

// The button data of one tab of the challenge chest panel. A provider builds its one TabData
// record at construction and edits it in place at each refresh; its Id is also its position among
// the panel's tabs.

#include <cstdint>
#include <string>

#include "core/models/guards/guard.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/view_models/inventory/tab_button_view_model.h"

namespace game {

enum class ChallengeTabId : int32_t { Daily = 0, Craft = 1, Adventure = 2, Build = 3 };

class IChallengeChestTabDataProvider {
 public:
  virtual ~IChallengeChestTabDataProvider() = default;

  virtual ChallengeTabId Id() const = 0;
  // The same record at every call.
  virtual TabButtonViewModel::TabData& GetTabData() = 0;
  // Localized at construction.
  virtual const std::string& GetTabDescription() const = 0;
  // Recomputes HasReward and ForceShowMark from the model; true when the tab button must be set
  // again from the record.
  virtual bool Refresh(core::GuardRef<IGameplayModelReadonly> guard) = 0;
};

}  // namespace game
