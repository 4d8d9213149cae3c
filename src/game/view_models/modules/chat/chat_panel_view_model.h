#pragma once

// The HUD's chat strip: the last message of the player's current chat room, kept live while the
// stored switch is on; a tap opens the chat form, or, without a signal fire in the sector, the
// popup naming it. Main thread.

#include <optional>

#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/dynamic_local_settings_service.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"

namespace game {

class ChatPanelViewModel final : public GameplayRefreshableViewModel {
 public:
  static constexpr const char* HeaderChatKey = "l10n:required-popup/header-chat#title";
  static constexpr const char* MessageChatKey = "l10n:required-popup/message-chat#message";

  core::StringProperty ChatText;
  core::BoolProperty IsChatStatusEnable;

  VIEW_MODEL(ChatPanelViewModel, GameplayRefreshableViewModel, VM_FIELD(ChatText),
             VM_FIELD(IsChatStatusEnable), VM_COMMAND(OnClick), VM_COMMAND(OnShowClick))

  // Opens the chat form, or the signal fire's popup without one; nothing without rooms.
  void OnClick();
  // Flips and stores the live-update switch.
  void OnShowClick();

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  // The stored switch; a default record (on) is stored when none is.
  bool StoredSwitch();
  bool HasRooms(const IGameplayModelReadonly& model) const;

  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<IDynamicLocalSettingsService> _localSettings =
      core::PullRequired<IDynamicLocalSettingsService>();
  std::optional<RoomId> _room;
  bool _hasRooms = false;
};

}  // namespace game
