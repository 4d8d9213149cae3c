#pragma once

// One message of a chat room's list: the sender's avatar, name, alliance emblem and short name,
// rating places and the local time, with the actions on the sender: address, invite to the
// player's alliance or withdraw the invitation, and for moderators block or unblock in the room.
// Rows are reused by position: a row given another message closes its panel and forgets what it
// learned of the previous sender, and a reply acts only while the row still shows the message
// that sent it. A row given again the message it shows, with the sender's note, the alliance's
// note, the moderator flags, the time and the locale its last fill read, sets only the message's
// own text and read mark. Main thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/models/guards/guard.h"
#include "core/models/guards/guard_service.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/view_models/modules/alliances/alliance_logo_view_model.h"
#include "game/view_models/modules/ratings/ratings_places_view_model.h"
#include "game/view_models/modules/settings/avatar_item_view_model.h"

namespace game {

class IStaticDataService;
struct AllianceNote;
struct ChatMessage;
struct UserNote;

// A row's input. `Message` is read during Set only; null sets nothing.
struct ChatItemState {
  const ChatMessage* Message = nullptr;
  ::game::RoomId RoomId;
  base::DateTime MessageTime;  // local
  bool IsAllianceRoom = false;
  // Addresses the sender in the typed message, with the sender's name. Shared by a list's rows,
  // so that filling a row copies no function.
  std::shared_ptr<const std::function<void(const std::string&)>> OnSelect;
  // Lowers the list's unread counter.
  std::shared_ptr<const std::function<void()>> OnMarkAsRead;
};

class ChatItemViewModel final
    : public core::RootSimpleViewModel,
      public core::IModelSettableViewModel<core::GuardRef<IGameplayModelReadonly>, ChatItemState> {
 public:
  using State = ChatItemState;

  static constexpr const char* InvitationLimitTitleKey =
      "l10n:alliance-alert/invitation-limit#title";
  static constexpr const char* InvitationLimitDescriptionKey =
      "l10n:alliance-alert/invitation-limit#description";
  static constexpr const char* MembersLimitTitleKey = "l10n:alliance-alert/members-limit#title";
  static constexpr const char* MembersLimitDescriptionKey =
      "l10n:alliance-alert/members-limit#description";

  std::shared_ptr<AvatarItemViewModel> Avatar = std::make_shared<AvatarItemViewModel>();
  std::shared_ptr<AllianceLogoViewModel> UserAllianceLogo =
      std::make_shared<AllianceLogoViewModel>();
  core::StringProperty Text;
  core::StringProperty AllianceAbbr;
  core::StringProperty Name;
  core::StringProperty Time;
  core::BoolProperty IsRead;
  core::BoolProperty IsMessageSelect;
  core::BoolProperty CanSendAllianceInvitation;
  core::BoolProperty CanCancelAllianceInvitation;
  core::BoolProperty IsMessageFromModerator;
  core::BoolProperty IsModerator;
  core::BoolProperty IsBan;
  std::shared_ptr<RatingsPlacesViewModel> RatingsPlaces =
      std::make_shared<RatingsPlacesViewModel>();

  VIEW_MODEL(ChatItemViewModel, core::RootSimpleViewModel, VM_FIELD(Avatar),
             VM_FIELD(UserAllianceLogo), VM_FIELD(Text), VM_FIELD(AllianceAbbr), VM_FIELD(Name),
             VM_FIELD(Time), VM_FIELD(IsRead), VM_FIELD(IsMessageSelect),
             VM_FIELD(CanSendAllianceInvitation), VM_FIELD(CanCancelAllianceInvitation),
             VM_FIELD(IsMessageFromModerator), VM_FIELD(IsModerator), VM_FIELD(IsBan),
             VM_FIELD(RatingsPlaces), VM_COMMAND(OnMessageRead), VM_COMMAND(OnWriteToClick),
             VM_COMMAND(OnInviteClick), VM_COMMAND(OnCancelInviteClick), VM_COMMAND(OnBlockClick),
             VM_COMMAND(OnUnblockClick))

  void Set(const core::GuardRef<IGameplayModelReadonly>& guard, const State& state) override;

  // Marks the message read once; a read message does nothing.
  void OnMessageRead();
  void OnWriteToClick();
  void OnInviteClick();
  void OnCancelInviteClick();
  void OnBlockClick();
  void OnUnblockClick();

  // The avatar's tap: the panel for a leader who may invite the sender or a moderator, else the
  // address. Nothing for an own message or before the sender's note is held.
  void OnAvatarSelect();

  int64_t MessageId() const noexcept { return _messageId; }

 private:
  // The sender's record: the player's own for an own message, else the cached note (or none).
  std::shared_ptr<const UserNote> SenderNote(const IGameplayModelReadonly& model,
                                             const ChatMessage& message) const;
  void FillSender(const State& state);
  // True when `note` is the record the last fill showed: the same object, or for the player's own
  // message (a record made at each fill) the same values.
  bool ShowsNote(const std::shared_ptr<const UserNote>& note) const;
  void RefreshAllianceActions(const IGameplayModelReadonly& model);
  void RefreshModeratorActions();
  void ClosePanel() { IsMessageSelect.Set(false); }
  // True while the row shows the message `messageId`.
  bool StillShows(int64_t messageId) const { return _messageId == messageId; }

  int64_t _messageId = 0;
  int64_t _senderId = 0;
  ::game::RoomId _roomId;
  std::shared_ptr<const UserNote> _note;
  std::shared_ptr<const AllianceNote> _alliance;  // the note's alliance, when held
  // What the last fill of the shown message read beside the notes; none before it.
  struct Fill {
    base::DateTime messageTime;
    std::string locale;
    bool isAllianceRoom = false;
    bool playerIsModerator = false;
  };
  std::optional<Fill> _fill;
  std::shared_ptr<const std::function<void(const std::string&)>> _onSelect;
  std::shared_ptr<const std::function<void()>> _onMarkAsRead;
  bool _isOwnMessage = false;
  bool _isMembersLimitReached = false;
  bool _isInvitationPossible = false;
  bool _isInvitationLimitReached = false;
  // A command of the row still running: a second tap waits for it.
  bool _inviting = false;
  bool _cancellingInvitation = false;
  bool _unbanning = false;
  bool _marking = false;
  // Raised at each block and unblock of the sender: a ban info asked for before one is stale.
  int32_t _banChanges = 0;

  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IStaticDataService> _static = core::PullRequired<IStaticDataService>();
  core::Dep<core::IGuardService<IGameplayModelReadonly>> _models =
      core::PullRequired<core::IGuardService<IGameplayModelReadonly>>();
};

}  // namespace game
