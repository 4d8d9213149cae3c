#pragma once

// The chat strip of the HUDs. Its members join it with the chat screens. Main thread.

#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class ChatPanelViewModel final : public GameplayRefreshableViewModel {
 public:
  ChatPanelViewModel() = default;

  VIEW_MODEL(ChatPanelViewModel, GameplayRefreshableViewModel)
};

}  // namespace game
