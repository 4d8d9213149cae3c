#pragma once

// The feature buttons of the location HUD (news, the quests program, the starter pack, the map
// events), children of the HUD root made with it.
// Their members join them with their screens. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class NewsHudViewModel final : public GameplayRefreshableViewModel {
 public:
  NewsHudViewModel() = default;

  VIEW_MODEL(NewsHudViewModel, GameplayRefreshableViewModel)
};

class QuestsProgramHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  QuestsProgramHudButtonViewModel() = default;

  VIEW_MODEL(QuestsProgramHudButtonViewModel, GameplayRefreshableViewModel)
};

class StarterPackHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  StarterPackHudButtonViewModel() = default;

  VIEW_MODEL(StarterPackHudButtonViewModel, GameplayRefreshableViewModel)
};

class MapEventsHudButtonViewModel final : public GameplayRefreshableViewModel {
 public:
  MapEventsHudButtonViewModel() = default;

  VIEW_MODEL(MapEventsHudButtonViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
