#pragma once

// The HUD chat strip's live-update switch, kept on the device across launches; on when no record
// is stored.

#include <string_view>

#include "json/record.h"

namespace game {

struct ChatLocalStorage final {
  // Stable: a renamed C++ namespace must never lose a stored record.
  static constexpr std::string_view kSettingName = "Game.ViewModels.Modules.Chat.ChatLocalStorage";

  bool ChatPanelRefreshEnable = true;  // written as 0 or 1

  JSON_RECORD_DECL(ChatLocalStorage, JF(ChatPanelRefreshEnable, "i"));
};

}  // namespace game
