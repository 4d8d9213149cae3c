// The chat window's room list in the assembled client signed in to the stand-in: pressed at once
// after the language tab is chosen, it lists the world's two en_US rooms with the player's marked;
// the other picked and applied, the stand-in moves the player and the chat shows the new room.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "apps/local_server/chat_rules.h"
#include "apps/local_server/player_state.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "game/view_models/modules/chat/chat_item_view_model.h"
#include "game/view_models/modules/chat/chat_messages_view_model.h"
#include "game/view_models/modules/chat/chat_tab.h"
#include "game/view_models/modules/chat/chat_view_model.h"
#include "game/view_models/modules/chat/navigation/chat_navigation.h"
#include "game/view_models/modules/chat/room_select_item.h"
#include "game/view_models/modules/popups/chat_room_select_popup_view_model.h"
#include "game/views/modules/chat/chat_form.h"
#include "game/views/modules/popups/chat_room_select_popup.h"
#include "platform/engine/game_object.h"
#include "support/chat_e2e_rows.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

class ChatRoomListE2eTest : public SignedInWindowsFixture {
 protected:
  void SetUp() override {
    for (const char* method : {"Chat.ChangeRoom", "ChatSendMessage", "GetBanInfo", "Notes.GetNotes",
                               "GetUserNotes", "GetAllianceNotes"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }
};

TEST_F(ChatRoomListE2eTest, TheLanguageRoomChangesThroughTheRoomList) {
  const auto opened =
      Opened<ChatForm, ChatFormViewModel>(std::make_shared<ChatNavigation>(), "ChatForm");
  ASSERT_NE(opened.second, nullptr);
  ChatFormViewModel& form = *opened.second;
  ChatViewModel& chat = *form.Chat;
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return ChatRoomList(chat, local_server::kChatMapRoomId) != nullptr; }));

  // The list pressed at once after the tab's change lists the en_US rooms, the player's marked.
  form.OnRegionalChatSelected();
  chat.ChangeRoomSelect();
  std::shared_ptr<platform::engine::GameObject> object;
  ChatRoomSelectPopupViewModel* list = nullptr;
  ASSERT_TRUE(run.RunFramesUntil([&] {
    object = Shown("ChatRoomSelectPopup");
    list =
        object ? ViewModelOf<ChatRoomSelectPopup, ChatRoomSelectPopupViewModel>(*object) : nullptr;
    return list && list->Items.Count() == 2;
  }));
  RoomSelectItem* other = nullptr;
  for (int32_t i = 0; i < list->Items.Count(); ++i) {
    RoomSelectItem& row = *list->Items.At(i);
    EXPECT_EQ(row.Descriptor().Type, ChatRoomType::en_US);
    EXPECT_EQ(row.IsSelected.Value(), row.RoomId() == local_server::kChatEnglishRoomId);
    if (row.RoomId() == local_server::kChatSecondEnglishRoomId) other = &row;
  }
  ASSERT_NE(other, nullptr);
  other->SelectRoom();
  EXPECT_TRUE(other->IsSelected.Value());
  list->ApplyChangeRoom();

  // The stand-in moves the player; the chat shows the new room with its message.
  ChatMessagesViewModel* joined = nullptr;
  const auto shown = [&] {
    joined = nullptr;
    for (const auto& [id, room] : chat.ChatMessages) {
      if (id == local_server::kChatSecondEnglishRoomId) joined = room.get();
    }
    return chat.CurrentRoom() && chat.CurrentRoom()->Id == local_server::kChatSecondEnglishRoomId &&
           joined && LastRowBy(*joined, "Ash");
  };
  for (int step = 0; step < 10 && !shown(); ++step) run.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(shown()) << Dump(*opened.first);
  EXPECT_FALSE(object->ActiveSelf()) << "the list closes";
  EXPECT_EQ(form.TabIndex.Value(), static_cast<int32_t>(ChatTab::Regional));
  EXPECT_NE(chat.RoomName.Value().value_or("").find("13"), std::string::npos)
      << chat.RoomName.Value().value_or("");
  std::vector<local_server::ChatRoomKey> rooms;
  run.ChangeStandInPlayer(
      [&](local_server::PlayerState& state) { rooms = state.Chat.AvailableRooms; });
  EXPECT_EQ(rooms,
            (std::vector<local_server::ChatRoomKey>{
                {local_server::kChatMapRoomId, local_server::kChatMapRoomType},
                {local_server::kChatSecondEnglishRoomId, local_server::kChatEnglishRoomType}}));
  CloseThrough(form, *opened.first);
}

}  // namespace
}  // namespace game::test
