// The chat through the assembled application, signed in to the stand-in of the servers: a
// message sent to the player's regional room comes back by the long poll as the player's own, read,
// with the traveller's answer unread, and a new session's first poll brings the room's messages
// again, all of them read.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_send_message_cmd.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

constexpr const char* kChatE2eText = "Logs for sale by the river.";

class ChatE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method : {"Chat.ChangeRoom", "ChatSendMessage", "GetUserNotes"}) {
      run.game.Route(method);
    }
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  // The player's regional room (neither the map's nor an alliance's).
  std::optional<RoomId> RegionalRoom() {
    std::optional<RoomId> found;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const UserChatWrapperReadonly* chat = user.Chat();
      const std::optional<std::vector<RoomId>>* rooms = chat ? chat->Rooms() : nullptr;
      if (!rooms || !*rooms) return;
      for (const RoomId& room : **rooms) {
        if (room.Type != ChatRoomType::Map && room.Type != ChatRoomType::Alliance) {
          found = room;
          return;
        }
      }
    });
    return found;
  }
  // The room's messages the chat model holds that are not read.
  int32_t Unread(int64_t roomId) {
    int32_t count = -1;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      count =
          dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Chat().GetUnreadCount(roomId);
    });
    return count;
  }
  // Whether the player wrote a message of `text` among the room's messages.
  bool HasOwn(int64_t roomId, const std::string& text) {
    bool found = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const auto* messages =
          dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Chat().GetMessages(roomId);
      found = messages &&
              std::any_of(messages->begin(), messages->end(), [&](const ChatMessage& message) {
                return message.Text == text && message.UserId == user.Id();
              });
    });
    return found;
  }

  SignedInAssembly run;
};

TEST_F(ChatE2eTest, AMessageSentComesBackReadAndTheNextSessionsFirstPollBringsItAgainRead) {
  std::optional<RoomId> room;
  for (int step = 0; step < 10 && !room; ++step) {
    run.Advance(std::chrono::seconds(1));
    room = RegionalRoom();
  }
  ASSERT_TRUE(room) << "the sign-in puts the player into a regional room";

  const SignedInAssembly::Outcome sent =
      run.Run(std::make_shared<ChatSendMessageCmd>(room->Id, kChatE2eText));
  ASSERT_EQ(sent.ok, 1) << sent.message;
  bool back = false;
  for (int step = 0; step < 10 && !back; ++step) {
    run.Advance(std::chrono::seconds(1));
    back = HasOwn(room->Id, kChatE2eText);
  }
  EXPECT_TRUE(back) << "the long poll brings the message back as the player's";
  EXPECT_EQ(Unread(room->Id), 1) << "the player's own message is read, the traveller's answer not";

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  bool again = false;
  for (int step = 0; step < 10 && !again; ++step) {
    again = HasOwn(room->Id, kChatE2eText);
    if (!again) run.Advance(std::chrono::seconds(1));
  }
  EXPECT_TRUE(again) << "the new session's first poll brings the room's messages";
  EXPECT_EQ(Unread(room->Id), 0) << "the first poll's messages are read";
}

}  // namespace
}  // namespace game
