#pragma once

// The chat window "ChatForm": the map, regional and alliance tabs over one room view, their
// unread counts, the player's regional room and alliance membership. The alliance tab opens only
// with the house colours built, in an alliance that is not being deleted; each missing condition
// opens its popup. The shown room is saved as the chat's current room at closing. Main thread.

#include <cstdint>
#include <memory>
#include <optional>

#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/chat/chat_tab.h"
#include "game/view_models/modules/chat/chat_view_model.h"
#include "game/view_models/modules/chat/navigation/chat_navigation.h"

namespace game {

class ChatFormViewModel final : public WindowGameplayRefreshableViewModel<ChatNavigation> {
 public:
  static constexpr const char* HeaderClansKey = "l10n:required-popup/header-clans#title";
  static constexpr const char* MessageClansKey = "l10n:required-popup/message-clans#message";
  static constexpr const char* HeaderAllianceJoinKey =
      "l10n:required-popup/header-alliance/join#title";
  static constexpr const char* MessageAllianceJoinKey =
      "l10n:required-popup/message-alliance/join#message";
  static constexpr const char* HeaderAllianceDeletionKey =
      "l10n:required-popup/header-alliance/deletion#title";
  static constexpr const char* MessageAllianceDeletionKey =
      "l10n:required-popup/message-alliance/deletion#message";
  static constexpr const char* ClanListButtonKey =
      "l10n:chat-form/join-clan-popup/clan-list#button";

  core::IntProperty TabIndex;
  std::shared_ptr<ChatViewModel> Chat = std::make_shared<ChatViewModel>();
  core::IntProperty ChatLanguage;
  core::IntProperty InAlliance;
  core::IntProperty UnreadMessageCountGlobal;
  core::IntProperty UnreadMessageCountRegional;
  core::IntProperty UnreadMessageCountAlliance;

  VIEW_MODEL(ChatFormViewModel, WindowGameplayRefreshableViewModel<ChatNavigation>,
             VM_FIELD(TabIndex), VM_FIELD(Chat), VM_FIELD(ChatLanguage), VM_FIELD(InAlliance),
             VM_FIELD(UnreadMessageCountGlobal), VM_FIELD(UnreadMessageCountRegional),
             VM_FIELD(UnreadMessageCountAlliance), VM_COMMAND(OnGlobalChatSelected),
             VM_COMMAND(OnRegionalChatSelected), VM_COMMAND(OnAllianceChatSelected))

  // Each does nothing on its own tab and without a room of its kind.
  void OnGlobalChatSelected();
  void OnRegionalChatSelected();
  void OnAllianceChatSelected();

 protected:
  void OnEnabled() override;
  void OnDisabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;

 private:
  void ShowTab(ChatTab tab, ChatRoomType type);
  // The alliance tab's conditions in order; the first that fails opens its popup.
  bool AllianceConditionsPass();

  ChatRoomType _currentType = ChatRoomType::Map;
  std::optional<RoomId> _regionalRoom;
  base::HandlerId _roomErrorHandler = 0;
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
