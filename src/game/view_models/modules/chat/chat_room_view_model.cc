/*
 * Turns the player's chat rooms, news and bans into what the chat window shows, and the typed text
 * into a send command. Set records the wanted room type, and Refresh then looks the room up and
 * keeps it in _currentRoom, which sending and the ban countdown read later. While a timed ban
 * runs, RefreshOnNormalized keeps the remaining time current and ends the ban. Command replies
 * hold the view model weakly and carry the enabling number of their sending, so a late reply
 * leaves a reopened window's text alone.
 */
#include "game/view_models/modules/chat/chat_room_view_model.h"

#include <exception>
#include <utility>

#include "core/models/commands/error_source.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/localization/language_file.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_send_message_cmd.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/news/news_data.h"
#include "game/models/gameplay/modules/news/news_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/common/alert_popup_navigation.h"
#include "game/view_models/common/dialog_button.h"
#include "game/view_models/modules/popups/navigation/chat_room_select_popup_navigation.h"

namespace game {
namespace {

// The server's refusal of a room the player may no longer write into.
constexpr int32_t kChatWrongRoomId = 2001;

// Null stands for no user, no chat and no room list alike. The pointer leads into the model, so it
// may be used only while the caller's guard is held.
const std::vector<RoomId>* PlayerRooms(const IGameplayModelReadonly& model) {
  const UserChatWrapperReadonly* chat = model.HasUser() ? model.User().Chat() : nullptr;
  const auto* rooms = chat ? chat->Rooms() : nullptr;
  return rooms && *rooms ? &**rooms : nullptr;
}

}  // namespace

// The room is returned by value, so a caller can keep it after releasing its guard, as
// ChangeRoomSelect does.
std::optional<RoomId> FirstRoomOf(const IGameplayModelReadonly& model, ChatRoomType type) {
  if (const auto* rooms = PlayerRooms(model)) {
    for (const RoomId& room : *rooms) {
      if (room.Type == type) return room;
    }
  }
  return std::nullopt;
}

// Regional rooms have a type per language, so they are matched by the predicate and not by one
// type.
std::optional<RoomId> FirstRegionalRoomOf(const IGameplayModelReadonly& model) {
  if (const auto* rooms = PlayerRooms(model)) {
    for (const RoomId& room : *rooms) {
      if (ChatRoomTypeExtension::IsRegional(room.Type)) return room;
    }
  }
  return std::nullopt;
}

void ChatRoomViewModel::Set(const ChatRoomType& type) {
  // Before the first enabling the first refresh shows the type.
  if (type != _currentRoomType && Enabled()) MarkAsDirty();
  // Stored after the comparison above, which needs the old type.
  _currentRoomType = type;
  CurrentRoomType.Set(static_cast<int32_t>(type));
}

// A new number per enabling makes older replies fail StillShown: a message sent under 1 and
// answered after reopening under 2 does not clear the new text. An override has to call this one.
void ChatRoomViewModel::OnEnabled() { ++_enabling; }

void ChatRoomViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                  core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  subscriber.Enable(model.Chat().OnChanged);
  if (model.HasUser()) {
    if (const NewsWrapperReadonly* news = model.User().News()) subscriber.Enable(news->OnChanged);
  }
}

void ChatRoomViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const NewsWrapperReadonly* news = model.HasUser() ? model.User().News() : nullptr;
  const auto announcement = news ? news->GetAnnouncement() : nullptr;
  const NewsDetails* details = announcement ? announcement->Details.get() : nullptr;
  // A missing user, news, announcement or details all lead to empty texts, so an announcement that
  // has gone does not stay on display.
  AnnouncementTitle.Set(
      details ? LocalizedText::ToText(details->Header.get()).value_or(std::string()) : "");
  AnnouncementText.Set(details ? LocalizedText::ToText(details->Text.get()).value_or(std::string())
                               : "");
  MissionAnnounce->Set(guard, announcement != nullptr, _currentRoomType);
  IsCanChangeRoom.Set(_currentRoomType != ChatRoomType::Alliance);
  CurrentRoomType.Set(static_cast<int32_t>(_currentRoomType));

  // Looked up anew at each refresh, since the player's rooms can change. When none is found,
  // OnSendMessage does nothing either.
  _currentRoom = FirstRoomOf(model, _currentRoomType);
  if (!_currentRoom) {
    ChatMessages.Clear();
    return;
  }
  // Virtual, and called only once _currentRoom is set, because the version here puts that room
  // into its record.
  const std::vector<ChatMessagesData> data = GetChatData();
  // Lists are keyed by room id, so each record must carry a room: the key function dereferences it
  // unchecked.
  core::MapSetterExtensions::Set<int64_t, ChatMessagesViewModel>(
      ChatMessages, guard, [](const ChatMessagesData& record) { return record.RoomId->Id; }, data);
  RoomName.Set(_localization->LocalizeFormat(
      _currentRoomType == ChatRoomType::Map ? GlobalRoomKey : RegionalRoomKey, _currentRoom->Id));
  const bool banned = IsBanned(model, *_currentRoom);
  IsBan.Set(banned);
  if (banned) {
    // The direct call fills the timer at once instead of at the next event. For a ban without an
    // end it unsubscribes again, leaving IsBan true and the timer empty.
    Subscriber.EnableOnNormalized(guard);
    RefreshOnNormalized(guard);
  } else {
    BanTimer.Set(std::string());
  }
}

void ChatRoomViewModel::RefreshOnNormalized(core::GuardRef<IGameplayModelReadonly> guard) {
  const BanRoomInfo* info = _currentRoom && _currentRoomType != ChatRoomType::Alliance
                                ? guard.Model()->Chat().GetBanInfo(_currentRoom->Id)
                                : nullptr;
  // IsBan is not touched here: a ban without an end time has nothing to count down but still
  // holds.
  if (!info || !info->BannedUntil) {
    BanTimer.Set(std::string());
    Subscriber.DisableOnNormalized();
    return;
  }
  const double left = (*info->BannedUntil - _time->UtcNow()).TotalSeconds();
  if (left > 0) {
    BanTimer.Set(_localization->LocalizeFormat(
        BanTimeKey, _localization->LocalizeTime(left, core::DateFormatSize::Three, true)));
    return;
  }
  // The ban runs out here without a full refresh. With an end 90 seconds ahead, left starts at 90
  // and the timer shows it; at 0 or below the flag and the text are cleared and the ticking stops.
  IsBan.Set(false);
  BanTimer.Set(std::string());
  Subscriber.DisableOnNormalized();
}

bool ChatRoomViewModel::IsBanned(const IGameplayModelReadonly& model, const RoomId& room) const {
  if (room.Type == ChatRoomType::Alliance) return false;
  const BanRoomInfo* info = model.Chat().GetBanInfo(room.Id);
  if (!info) return false;
  // Without an end time the flag alone decides. With one, both must hold: a flagged player whose
  // ban ended 5 seconds ago counts as not banned.
  if (!info->BannedUntil) return info->UserBanned;
  return info->UserBanned && (*info->BannedUntil - _time->UtcNow()).TotalSeconds() > 0;
}

std::vector<ChatMessagesData> ChatRoomViewModel::GetChatData() {
  return {{.RoomId = _currentRoom, .DisableByDefault = false, .OnMessageSelect = AddressAction()}};
}

// The rows may keep the action longer than this view model lives, hence the weak reference. The
// name is appended, so text already typed stays in front of it, and the trailing space lets the
// player type on.
std::function<void(const std::string&)> ChatRoomViewModel::AddressAction() {
  return [weak = WeakFrom(this)](const std::string& name) {
    auto self = weak.lock();
    if (!self) return;
    self->Message.Set(self->Message.Value().value_or(std::string()) +
                      self->_localization->LocalizeFormat(AddressMessageKey, name) + " ");
  };
}

void ChatRoomViewModel::ChangeRoomSelect() {
  // The room of the type shown now: a press between a tab change and its refresh lists that
  // tab's rooms, not those of the room shown before.
  std::optional<RoomId> room;
  {
    // The guard is held only for the lookup and is released before the popup opens.
    auto guard = _models->ReadOrUseCurrent();
    room = FirstRoomOf(*guard.Model(), _currentRoomType);
  }
  if (room) std::make_shared<ChatRoomSelectPopupNavigation>(*room)->Open();
}

void ChatRoomViewModel::OnSendMessage() {
  if (!_currentRoom || !_isSendAllowed) return;
  const std::string typed = Message.Value().value_or(std::string());
  const std::string text(LanguageFile::Trim(typed));
  // Text of blanks alone is dropped before sending is locked, so the next press works.
  if (text.empty()) return;
  auto cmd = std::make_shared<ChatSendMessageCmd>(_currentRoom->Id, text);
  auto weak = WeakFrom(this);
  // Number and room type are taken at sending, because the player may close the window or change
  // the tab before the reply comes.
  const int64_t enabling = _enabling;
  const ChatRoomType roomType = _currentRoomType;
  // Silent, because the error handler below passes errors to the service itself.
  cmd->SetErrorPolicy(core::ErrorHandlePolicy::Silent);
  cmd->IfOk([weak, enabling] {
       auto self = weak.lock();
       if (!self || !self->StillShown(enabling)) return;
       self->Message.Set(std::string());
       self->OnMessageSent.Push();
     })
      .IfError([weak, enabling, roomType](auto& done) {
        auto self = weak.lock();
        if (!self) return;
        if (self->StillShown(enabling)) {
          self->OnSendError(done.Exception(), roomType);
        } else {
          // The window is gone: the error still reaches the error service.
          self->_errors->Handle(core::ErrorSource::Game("ChatRoom"), done.Exception(),
                                core::ErrorHandlePolicy::Default);
        }
      })
      .IfFinished([weak] {
        // Unlocks after success and failure alike, and whatever the enabling: a window closed
        // during a sending must be able to send when reopened.
        if (auto self = weak.lock()) self->_isSendAllowed = true;
      });
  // Locked before Execute, so that a command finishing inside that call is not left locked
  // afterwards.
  _isSendAllowed = false;
  cmd->Execute();
}

// Rethrows the stored error to learn its type. A wrong-room refusal never reaches the error
// service: for the alliance room it opens the popup and raises OnChatRoomError, for other rooms it
// ends quietly. Everything else falls through both handlers to the service.
void ChatRoomViewModel::OnSendError(const std::exception_ptr& error, ChatRoomType roomType) {
  try {
    std::rethrow_exception(error);
  } catch (const core::LogicException& e) {
    if (e.Code() == kChatWrongRoomId) {
      if (roomType != ChatRoomType::Alliance) return;
      auto alert = std::make_shared<AlertPopupNavigation>();
      alert->Title = _localization->Localize(KickFromClanTitleKey);
      alert->Description = _localization->Localize(KickFromClanMessageKey);
      alert->Buttons = DialogButton::Ok;
      alert->IsCancellable = true;
      alert->Open();
      OnChatRoomError.Raise();
      return;
    }
  } catch (...) {
  }
  _errors->Handle(core::ErrorSource::Game("ChatRoom"), error, core::ErrorHandlePolicy::Default);
}

}  // namespace game
