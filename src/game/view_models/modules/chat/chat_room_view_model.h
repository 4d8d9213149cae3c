#pragma once

// The chat window's room view: the message lists by room id, the news or alliance mission line
// above them, the typed message and its sending, the player's ban in the shown room with its
// countdown, and the room list popup. This base shows one room (the alliance room at first); the
// chat form's ChatViewModel keeps all three of the player's rooms filled. A reply acts only on
// the enabling that sent its command. Main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/event_handlers.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/commands/logic_cmd_error_service.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/map.h"
#include "core/view_models/string_property.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/time_service.h"
#include "game/view_models/common/gameplay_refreshable_view_model.h"
#include "game/view_models/modules/alliances/alliance_mission_announce_view_model.h"
#include "game/view_models/modules/chat/chat_messages_view_model.h"

namespace game {

// The first of the player's chat rooms of the type, or the first regional one; none without.
std::optional<RoomId> FirstRoomOf(const IGameplayModelReadonly& model, ChatRoomType type);
std::optional<RoomId> FirstRegionalRoomOf(const IGameplayModelReadonly& model);

class ChatRoomViewModel : public GameplayRefreshableViewModel,
                          public core::ISettableViewModel<ChatRoomType> {
 public:
  static constexpr const char* AddressMessageKey =
      "l10n:chat-form/footer/input-field/address-message#name";
  static constexpr const char* KickFromClanTitleKey = "l10n:chat-form/kick-from-clan-popup#title";
  static constexpr const char* KickFromClanMessageKey =
      "l10n:chat-form/kick-from-clan-popup#message";
  static constexpr const char* GlobalRoomKey = "l10n:chat-change-room-popup/room-item/global#label";
  static constexpr const char* RegionalRoomKey =
      "l10n:chat-change-room-popup/room-item/regional#label";
  static constexpr const char* BanTimeKey = "l10n:chat-form/ban-control/ban-time#label";

  core::Map<int64_t, ChatMessagesViewModel> ChatMessages;
  std::shared_ptr<AllianceMissionAnnounceViewModel> MissionAnnounce =
      std::make_shared<AllianceMissionAnnounceViewModel>();
  core::StringProperty AnnouncementTitle;
  core::StringProperty AnnouncementText;
  core::StringProperty Message;
  core::Trigger OnResetChanged;
  core::Trigger OnMessageSent;
  core::StringProperty RoomName;
  core::IntProperty CurrentRoomType;
  core::BoolProperty IsCanChangeRoom;
  core::BoolProperty IsBan;
  core::StringProperty BanTimer;

  VIEW_MODEL(ChatRoomViewModel, GameplayRefreshableViewModel, VM_FIELD(ChatMessages),
             VM_FIELD(MissionAnnounce), VM_FIELD(AnnouncementTitle), VM_FIELD(AnnouncementText),
             VM_FIELD(Message), VM_FIELD(OnResetChanged), VM_FIELD(OnMessageSent),
             VM_FIELD(RoomName), VM_FIELD(CurrentRoomType), VM_FIELD(IsCanChangeRoom),
             VM_FIELD(IsBan), VM_FIELD(BanTimer), VM_COMMAND(ChangeRoomSelect),
             VM_COMMAND(OnSendMessage))

  // Raised when the server no longer lets the player write into the alliance room.
  base::MulticastEvent<> OnChatRoomError;

  // Marks dirty when the type changes; keeps it and shows it in CurrentRoomType.
  void Set(const ChatRoomType& type) override;

  void ChangeRoomSelect();
  // Sends the typed text, trimmed, once at a time.
  void OnSendMessage();

  // The room shown; none when the player has no room of the current type.
  const std::optional<RoomId>& CurrentRoom() const noexcept { return _currentRoom; }

 protected:
  void OnEnabled() override;
  void Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                 core::GuardRef<IGameplayModelReadonly> guard) override;
  void Refresh(core::GuardRef<IGameplayModelReadonly> guard) override;
  void RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) override;

  // The records that fill ChatMessages: the shown room's alone here.
  virtual std::vector<ChatMessagesData> GetChatData();
  // The action each message list passes to its rows: the sender addressed in the typed text.
  std::function<void(const std::string&)> AddressAction();
  // The ban rule for the room, at the time service's now.
  bool IsBanned(const IGameplayModelReadonly& model, const RoomId& room) const;
  // True while this enabling is the one `enabling` names.
  bool StillShown(int64_t enabling) const { return Enabled() && _enabling == enabling; }
  int64_t Enabling() const noexcept { return _enabling; }

  ChatRoomType _currentRoomType = ChatRoomType::Alliance;
  std::optional<RoomId> _currentRoom;
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<core::ILogicCmdErrorService> _errors =
      core::PullRequired<core::ILogicCmdErrorService>();
  core::Dep<ITimeService> _time = core::PullRequired<ITimeService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();

 private:
  void OnSendError(const std::exception_ptr& error, ChatRoomType roomType);

  int64_t _enabling = 0;
  bool _isSendAllowed = true;
};

}  // namespace game
