// The chat's rooms through the assembled application, signed in to the stand-in of the servers: a
// change of the regional room whose messages name an author the client has no note of loads that
// note (and succeeds when that query is refused), and a message of a player whom the world's
// moderator banned is refused with the ban's record, which the ban query then finds as the stand-in
// keeps it; a later long poll's message of another player unread beside the player's own read one;
// and a new chat session, whose first poll rebuilds the rooms from what the stand-in keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/chat_rules.h"
#include "apps/local_server/social_records.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/chat_message.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_change_room_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_send_message_cmd.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

const RoomId kChatRoomsEnglish{local_server::kChatEnglishRoomId, ChatRoomType::en_US};
const RoomId kChatRoomsGerman{local_server::kChatGermanRoomId, ChatRoomType::de_DE};
constexpr int64_t kChatRoomsNewcomer = 9050;

class ChatRoomsE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Chat.ChangeRoom", "ChatSendMessage", "GetBanInfo", "Notes.GetNotes", "GetUserNotes"}) {
      run.game.Route(method);
    }
    // The world's moderator, made before the player so that the player is the world's last
    // account, the one the assembly compares.
    run.auth.World().Change(
        [](local_server::World& world) { world.SecondAccount(SignedInAssembly::kStartMs); });
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
    for (int step = 0; step < 10 && !InRoom(kChatRoomsEnglish); ++step) {
      run.Advance(std::chrono::seconds(1));
    }
    ASSERT_TRUE(InRoom(kChatRoomsEnglish)) << "the sign-in puts the player into en_US";
  }

  bool InRoom(const RoomId& room) {
    bool found = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const UserChatWrapperReadonly* chat = user.Chat();
      const std::optional<std::vector<RoomId>>* rooms = chat ? chat->Rooms() : nullptr;
      found =
          rooms && *rooms && std::find((*rooms)->begin(), (*rooms)->end(), room) != (*rooms)->end();
    });
    return found;
  }
  static const IGameplayModelReadonly& ModelOf(const SpUserWrapper& user) {
    return dynamic_cast<const IGameplayModelReadonly&>(user.Model());
  }
  // The texts of the room's messages the chat model holds, oldest first.
  std::vector<std::string> Texts(int64_t roomId) {
    std::vector<std::string> texts;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      if (const auto* messages = ModelOf(user).Chat().GetMessages(roomId)) {
        for (const ChatMessage& message : *messages) texts.push_back(message.Text);
      }
    });
    return texts;
  }
  // The read marks of the room's messages of that text, oldest first.
  std::vector<bool> ReadMarks(int64_t roomId, const std::string& text) {
    std::vector<bool> marks;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      if (const auto* messages = ModelOf(user).Chat().GetMessages(roomId)) {
        for (const ChatMessage& message : *messages) {
          if (message.Text == text) marks.push_back(message.IsRead);
        }
      }
    });
    return marks;
  }
  int32_t Unread(int64_t roomId) {
    int32_t count = -1;
    run.ReadPlayer(
        [&](const SpUserWrapper& user) { count = ModelOf(user).Chat().GetUnreadCount(roomId); });
    return count;
  }
  // The chat session of the client's last poll answer.
  int64_t Session() {
    int64_t session = 0;
    run.ReadPlayer([&](const SpUserWrapper& user) { session = ModelOf(user).Chat().SessionId(); });
    return session;
  }
  // The texts of the room's messages the stand-in keeps, oldest first.
  std::vector<std::string> StandInTexts(int64_t roomId) {
    return run.auth.World().Read([roomId](const local_server::World& world) {
      std::vector<std::string> texts;
      for (const local_server::ChatRoomRecord& room : world.Chat.Rooms) {
        if (room.Key.Id != roomId) continue;
        for (const local_server::ChatMessageRecord& message : room.Messages) {
          texts.push_back(message.Text);
        }
      }
      return texts;
    });
  }
  std::optional<BanRoomInfo> BanOf(int64_t roomId) {
    std::optional<BanRoomInfo> ban;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      if (const BanRoomInfo* held = ModelOf(user).Chat().GetBanInfo(roomId)) ban = *held;
    });
    return ban;
  }
  // A player new to the world wrote in the German room after the sign-in sent the notes.
  void SeedNewcomer() {
    const int64_t now = run.NowMs();
    run.auth.World().Change([now](local_server::World& world) {
      local_server::Neighbour& newcomer = world.Neighbours.emplace_back();
      newcomer.Note.Id = kChatRoomsNewcomer;
      newcomer.Note.SocialId = "um9050";
      newcomer.Note.Name = "Elm";
      newcomer.Note.Level = 5;
      newcomer.Note.AvatarTypeId = 4;
      for (local_server::ChatRoomRecord& room : world.Chat.Rooms) {
        if (room.Key.Id != local_server::kChatGermanRoomId) continue;
        room.Messages.push_back(local_server::ChatMessageRecord{
            ++world.Chat.LastMessageId, now, kChatRoomsNewcomer, "Elm", "Guten Morgen am Fluss."});
      }
    });
  }
  void ExpectRoomsAgree(const std::string& after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(run.SectionDifference("z"), "");
  }

  SignedInAssembly run;
};

TEST_F(ChatRoomsE2eTest, ARoomChangeLoadsTheNoteOfAnAuthorTheClientHasNone) {
  SeedNewcomer();
  run.ReadPlayer([](const SpUserWrapper& user) {
    EXPECT_FALSE(ModelOf(user).UserNotes().Contains(kChatRoomsNewcomer));
  });

  const SignedInAssembly::Outcome changed =
      run.Run(std::make_shared<ChatChangeRoomCmd>(kChatRoomsEnglish, kChatRoomsGerman));
  ASSERT_EQ(changed.ok, 1) << changed.message;
  EXPECT_TRUE(InRoom(kChatRoomsGerman));
  EXPECT_FALSE(InRoom(kChatRoomsEnglish));
  EXPECT_EQ(Texts(kChatRoomsGerman.Id), StandInTexts(local_server::kChatGermanRoomId));
  ExpectRoomsAgree("the room changed");

  // One notes query, for the newcomer alone (every other author's note came with the sign-in).
  const auto queries = run.game.Requests("Notes.GetNotes");
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_NE(queries[0].body.find(std::to_string(kChatRoomsNewcomer)), std::string::npos)
      << queries[0].body;
  run.ReadPlayer([](const SpUserWrapper& user) {
    const std::shared_ptr<const UserNote> note = ModelOf(user).UserNotes().Get(kChatRoomsNewcomer);
    ASSERT_TRUE(note) << "the room change loads the unknown author's note";
    EXPECT_EQ(note->Name, "Elm");
    EXPECT_EQ(note->Level, 5);
    EXPECT_EQ(static_cast<int32_t>(note->AvatarTypeId), 4);
    EXPECT_EQ(note->SocialId, "um9050");
  });

  // Back to en_US: every author is known now, so no query goes out.
  const SignedInAssembly::Outcome back =
      run.Run(std::make_shared<ChatChangeRoomCmd>(kChatRoomsGerman, kChatRoomsEnglish));
  ASSERT_EQ(back.ok, 1) << back.message;
  EXPECT_EQ(run.game.Requests("Notes.GetNotes").size(), 1u);
  ExpectRoomsAgree("the room changed back");
}

// A refused notes query is reported by its own policy; the room change it follows has happened
// on both sides and succeeds.
TEST_F(ChatRoomsE2eTest, ARoomChangeSucceedsWhenTheAuthorsNotesAreRefused) {
  SeedNewcomer();
  run.game.ScriptFault("Notes.GetNotes", 8, "Refused for the test.");
  const SignedInAssembly::Outcome changed =
      run.Run(std::make_shared<ChatChangeRoomCmd>(kChatRoomsEnglish, kChatRoomsGerman));
  ASSERT_EQ(changed.ok, 1) << changed.message;
  EXPECT_EQ(changed.error, 0);
  EXPECT_EQ(run.game.Requests("Notes.GetNotes").size(), 1u);
  EXPECT_TRUE(InRoom(kChatRoomsGerman));
  EXPECT_EQ(Texts(kChatRoomsGerman.Id), StandInTexts(local_server::kChatGermanRoomId));
  run.ReadPlayer([](const SpUserWrapper& user) {
    EXPECT_FALSE(ModelOf(user).UserNotes().Contains(kChatRoomsNewcomer));
  });
  ExpectRoomsAgree("the room changed, its author unknown");
}

TEST_F(ChatRoomsE2eTest, AMessageOfABannedPlayerIsRefusedWithTheBanTheStandInKeeps) {
  // The world's moderator bans the player in every public room the player is in, for 30 minutes.
  const int64_t now = run.NowMs();
  const int64_t player = run.AccountId();
  const std::string banned = run.auth.World().Change([&](local_server::World& world) {
    local_server::Account& moderator = world.SecondAccount(now);
    EXPECT_NE(moderator.Id, player);
    return local_server::ApplyChatMethod(
        world, moderator, "BanManager.BanInChat",
        R"({"i":)" + std::to_string(player) + R"(,"m":30,"r":"Shouting"})", now);
  });
  ASSERT_EQ(banned, R"({"s":1})");

  const std::string text = "Anyone selling logs?";
  const SignedInAssembly::Outcome sent =
      run.Run(std::make_shared<ChatSendMessageCmd>(kChatRoomsEnglish.Id, text));
  ASSERT_EQ(sent.ok, 1) << "a refused message is no error: " << sent.message;
  const std::optional<BanRoomInfo> ban = BanOf(kChatRoomsEnglish.Id);
  ASSERT_TRUE(ban) << "the refusal stores the ban";
  EXPECT_TRUE(ban->UserBanned);
  EXPECT_EQ(ban->Reason, "Shouting");
  ASSERT_TRUE(ban->BannedUntil);
  EXPECT_EQ(ban->BannedUntil->ToUnixTimeMilliseconds(), now + 30 * 60'000);

  // The message reached neither side.
  run.Advance(std::chrono::seconds(1));
  const auto without = [&](const std::vector<std::string>& texts) {
    return std::find(texts.begin(), texts.end(), text) == texts.end();
  };
  EXPECT_TRUE(without(Texts(kChatRoomsEnglish.Id)));
  EXPECT_TRUE(without(StandInTexts(kChatRoomsEnglish.Id)));

  // The stored record is unstamped: the ban query asks about the room again and stores the
  // stand-in's record, the same ban.
  const SignedInAssembly::Outcome asked = run.Run(std::make_shared<ChatGetBanInfoCmd>());
  ASSERT_EQ(asked.ok, 1) << asked.message;
  const auto queries = run.game.Requests("GetBanInfo");
  ASSERT_EQ(queries.size(), 1u);
  EXPECT_NE(queries[0].body.find(std::to_string(kChatRoomsEnglish.Id)), std::string::npos)
      << queries[0].body;
  const std::optional<BanRoomInfo> queried = BanOf(kChatRoomsEnglish.Id);
  ASSERT_TRUE(queried && queried->UserBanned);
  EXPECT_EQ(queried->Reason, "Shouting");
  ASSERT_TRUE(queried->BannedUntil);
  EXPECT_EQ(queried->BannedUntil->ToUnixTimeMilliseconds(), now + 30 * 60'000);
  ExpectRoomsAgree("banned");
}

// The message of another player that a later poll brings stays unread; the player's own is read.
// A new chat session (the servers started again) empties the rooms: its first poll fills them
// again with what the stand-in keeps, once each.
TEST_F(ChatRoomsE2eTest, ALaterPollsMessagesAreUnreadButTheOwnAndANewSessionRebuildsTheRooms) {
  ASSERT_EQ(Unread(kChatRoomsEnglish.Id), 0) << "the first poll's messages are read";
  const std::string own = "Who has flint?";
  const std::string other = "Flint at the quarry.";
  const SignedInAssembly::Outcome sent =
      run.Run(std::make_shared<ChatSendMessageCmd>(kChatRoomsEnglish.Id, own));
  ASSERT_EQ(sent.ok, 1) << sent.message;
  const int64_t now = run.NowMs();
  const std::string answer = run.auth.World().Change([&](local_server::World& world) {
    local_server::Account& moderator = world.SecondAccount(now);
    return local_server::ApplyChatMethod(world, moderator, "ChatSendMessage",
                                         R"({"r":)" + std::to_string(kChatRoomsEnglish.Id) +
                                             R"(,"u":)" + std::to_string(moderator.Id) +
                                             R"(,"m":")" + other + R"("})",
                                         now);
  });
  ASSERT_NE(answer.find(R"("s":1)"), std::string::npos) << answer;
  const auto holds = [&](const std::string& text) {
    const std::vector<std::string> texts = Texts(kChatRoomsEnglish.Id);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  };
  for (int step = 0; step < 10 && !(holds(own) && holds(other)); ++step) {
    run.Advance(std::chrono::seconds(1));
  }
  ASSERT_TRUE(holds(own) && holds(other)) << "the long poll brings both";
  EXPECT_EQ(ReadMarks(kChatRoomsEnglish.Id, own), std::vector<bool>{true});
  EXPECT_EQ(ReadMarks(kChatRoomsEnglish.Id, other), std::vector<bool>{false});
  // The other's message and the traveller's answers to both.
  EXPECT_EQ(Unread(kChatRoomsEnglish.Id), 3);
  EXPECT_EQ(Texts(kChatRoomsEnglish.Id), StandInTexts(kChatRoomsEnglish.Id));
  ExpectRoomsAgree("both polled");

  const int64_t oldSession = Session();
  run.auth.World().Change(
      [](local_server::World& world) { local_server::StartChatSession(world.Chat); });
  for (int step = 0; step < 10 && Session() == oldSession; ++step) {
    run.Advance(std::chrono::seconds(1));
  }
  ASSERT_NE(Session(), oldSession) << "the next poll brings the new session";
  EXPECT_EQ(Texts(kChatRoomsEnglish.Id), StandInTexts(kChatRoomsEnglish.Id))
      << "the rooms are filled again, each message once";
  EXPECT_EQ(ReadMarks(kChatRoomsEnglish.Id, own), std::vector<bool>{true});
  ExpectRoomsAgree("the new session");
}

}  // namespace
}  // namespace game
