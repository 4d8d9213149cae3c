/*
 * Shows the last message of one chat room in a strip and opens the chat window on a click.
 * OnEnabled reads the stored switch, checks for rooms and picks a fallback room; Subscribe and
 * Refresh then depend on both the switch and that room. Toggling the switch saves it and asks for
 * a new subscription and refresh.
 */
#include "game/view_models/modules/chat/chat_panel_view_model.h"

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/ids/inventory/inventory_item_type_id.h"
#include "game/models/gameplay/ids/scenes/scene_object_type_id.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/scenes/scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/chat/chat_local_storage.h"
#include "game/view_models/modules/chat/navigation/chat_navigation.h"
#include "game/view_models/modules/popups/navigation/player_interaction_popup_navigation.h"
#include "game/view_models/modules/popups/navigation/required_popup_navigation.h"

namespace game {

// When nothing is stored, the default record is saved at once, so that the next call finds it.
bool ChatPanelViewModel::StoredSwitch() {
  if (const auto stored = _localSettings->Get<ChatLocalStorage>()) {
    return stored->ChatPanelRefreshEnable;
  }
  auto created = std::make_shared<const ChatLocalStorage>();
  _localSettings->Save(created);
  return created->ChatPanelRefreshEnable;
}

// The rooms can be missing at several levels: no user, no chat, no room list, or an empty one.
// Callers may dereference the list only after this returns true.
bool ChatPanelViewModel::HasRooms(const IGameplayModelReadonly& model) const {
  if (!model.HasUser() || !model.User().Chat()) return false;
  const auto* rooms = model.User().Chat()->Rooms();
  return rooms && *rooms && !(*rooms)->empty();
}

void ChatPanelViewModel::OnEnabled() {
  IsChatStatusEnable.Set(StoredSwitch());
  auto guard = _models->ReadOrUseCurrent();
  const IGameplayModelReadonly& model = *guard.Model();
  _hasRooms = HasRooms(model);
  if (!_hasRooms) return;
  // The first map room is the fallback, used until the model names a current room.
  for (const RoomId& room : **model.User().Chat()->Rooms()) {
    if (room.Type == ChatRoomType::Map) {
      _room = room;
      break;
    }
  }
}

void ChatPanelViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                   core::GuardRef<IGameplayModelReadonly> guard) {
  // With the switch off the strip listens to no chat events, so new messages cause no refresh.
  if (!IsChatStatusEnable.Value()) return;
  const ChatWrapperReadonly& chat = guard.Model()->Chat();
  subscriber.Enable(chat.OnDescriptorsChanged);
  // The strip shows the live last message: new messages reach it too.
  subscriber.Enable(chat.OnChanged);
}

void ChatPanelViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!_hasRooms || !IsChatStatusEnable.Value()) return;
  const ChatWrapperReadonly& chat = guard.Model()->Chat();
  // A current room replaces the fallback and stays in `_room` if the model later names none.
  if (const auto& current = chat.GetCurrentRoomId()) _room = *current;
  if (!_room) {
    ChatText.Set(std::string());
    return;
  }
  // A room without messages gives null and clears the strip's text.
  const ChatMessage* last = chat.GetLastMessage(*_room);
  ChatText.Set(last ? last->Text : std::string());
}

void ChatPanelViewModel::OnClick() {
  bool hasFire = false;
  bool hasRooms = false;
  {
    // The guard is limited to this block; only the two flags are carried out of it, and the popup
    // or window opens after it is released.
    auto guard = _models->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    if (model.HasUser() && model.User().Scenes()) {
      const auto* sector = model.User().Scenes()->Sector();
      hasFire = sector && sector->ContainsAnyLevelOf(SceneObjectTypeId::SignalFire);
    }
    hasRooms = HasRooms(model);
  }
  // The signal fire is checked before the rooms, so without it the popup opens even for a player
  // with no rooms. With the fire but no rooms, a click does nothing.
  if (!hasFire) {
    auto popup = std::make_shared<RequiredPopupNavigation>(
        std::vector<InventoryItemTypeId>{kSignalFireItemType});
    popup->Title = HeaderChatKey;
    popup->Icon = static_cast<int32_t>(RequiredPopupNavigation::MainIcon::Chat);
    popup->Description = MessageChatKey;
    popup->Open();
    return;
  }
  if (hasRooms) std::make_shared<ChatNavigation>()->Open();
}

void ChatPanelViewModel::OnShowClick() {
  const bool enabled = !IsChatStatusEnable.Value();
  // Set before the resubscription below, because Subscribe and Refresh read the property and not
  // the stored record.
  IsChatStatusEnable.Set(enabled);
  const auto stored = _localSettings->Get<ChatLocalStorage>();
  // The stored record is shared as const, so a copy is changed; copying also keeps any other field
  // of the record as it was.
  auto record =
      stored ? std::make_shared<ChatLocalStorage>(*stored) : std::make_shared<ChatLocalStorage>();
  record->ChatPanelRefreshEnable = enabled;
  _localSettings->Save(std::shared_ptr<const ChatLocalStorage>(std::move(record)));
  // Subscriptions depend on the switch, so a refresh alone would not start or stop the events.
  // Refresh returns early when switched off, which leaves the last text in place.
  MarkAsDirtyAndResubscribe();
}

}  // namespace game
