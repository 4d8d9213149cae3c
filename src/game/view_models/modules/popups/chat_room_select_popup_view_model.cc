/*
 * Opening sets the choice to the current room, refreshing builds the rows from the gameplay model,
 * and each row reports a pick back through a callback. The pick lives in _chosenRoom, apart from
 * the rows, and nothing is sent until it is applied.
 */
#include "game/view_models/modules/popups/chat_room_select_popup_view_model.h"

#include <memory>
#include <string>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_change_room_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_save_current_room_id_cmd.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void ChatRoomSelectPopupViewModel::OnEnabled() {
  WindowGameplayRefreshableViewModel::OnEnabled();
  Title.SetLocalizedValue(std::optional<std::string>(ChatRoomSelectTitleKey));
  const auto& navigation = Navigation();
  // Resets the choice on each opening, so a pick that was never applied does not carry over.
  _chosenRoom = navigation ? std::optional<RoomId>(navigation->RoomId) : std::nullopt;
}

void ChatRoomSelectPopupViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                             core::GuardRef<IGameplayModelReadonly> guard) {
  WindowGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  subscriber.Enable(guard.Model()->Chat().OnDescriptorsChanged);
}

// Rebuilds the rows but leaves _chosenRoom alone, so a refresh does not discard the pick.
void ChatRoomSelectPopupViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto& navigation = Navigation();
  if (!navigation) return;
  const IGameplayModelReadonly& model = *guard.Model();
  const auto descriptors = model.Chat().GetDescriptors(navigation->RoomId.Type);
  const UserChatWrapperReadonly* userChat = model.User().Chat();
  // A user without chat data counts as an ordinary player.
  const bool moderator = userChat && userChat->IsModerator();
  std::vector<RoomSelectItem::Params> rows;
  rows.reserve(descriptors.size());
  // The rows belong to this view model, so a strong pointer in their callbacks could keep their
  // own owner alive.
  auto weak = WeakFrom(this);
  for (const auto& descriptor : descriptors) {
    rows.push_back({.Descriptor = descriptor,
                    .CurrentRoom = navigation->RoomId,
                    .IsModerator = moderator,
                    .Select = [weak](const ChatRoomDescriptor& picked) {
                      if (auto self = weak.lock()) self->SelectRoom(picked);
                    }});
  }
  core::CollectionSetterExtensions::Set(Items, rows);
}

void ChatRoomSelectPopupViewModel::SelectRoom(const ChatRoomDescriptor& descriptor) {
  // Clears earlier marks so that two rows do not stay selected; marking the picked row is not done
  // here.
  for (int32_t i = 0; i < Items.Count(); ++i) {
    const auto& row = Items.At(i);
    if (row->Selected()) row->SetSelected(false);
  }
  _chosenRoom = RoomId{.Id = descriptor.Id, .Type = descriptor.Type};
}

void ChatRoomSelectPopupViewModel::ApplyChangeRoom() {
  const auto& navigation = Navigation();
  // Applying without a pick, or after picking the current room again, sends nothing and just
  // closes.
  if (navigation && _chosenRoom && *_chosenRoom != navigation->RoomId) {
    // The ids are copied because the handlers can run after the popup has closed; they hold
    // neither the view model nor the navigation, so putting the old room back does not depend on
    // either.
    const RoomId oldRoom = navigation->RoomId;
    const RoomId newRoom = *_chosenRoom;
    auto cmd = std::make_shared<ChatChangeRoomCmd>(oldRoom, newRoom);
    cmd->IfStarting([newRoom] { std::make_shared<ChatSaveCurrentRoomIdCmd>(newRoom)->Execute(); })
        .IfError([oldRoom] { std::make_shared<ChatSaveCurrentRoomIdCmd>(oldRoom)->Execute(); });
    cmd->Execute();
  }
  // Reached on every path, without waiting for the server's answer.
  Close();
}

}  // namespace game
