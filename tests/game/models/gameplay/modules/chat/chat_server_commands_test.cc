// The chat's server commands beside the room change (sending, the ban records and the moderators'
// tools) and its read marks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/modules/chat/ban_room_info.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_get_ban_info_moderator_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_send_message_cmd.h"
#include "game/models/gameplay/modules/chat/commands/mark_chat_messages_read_cmds.h"
#include "game/models/gameplay/modules/chat/commands/unban_user_in_chat_cmd.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/recorded_cmd_fixture.h"
#include "support/recorded_game_cmds.h"

namespace game {
namespace {

using ::testing::ElementsAre;

// Wraps a command's own input and output in the game family's envelopes. That is why the tests
// read the method name from `input->ServerMethod` and the command's fields from `input->Value`.
template <class TIn, class TOut>
using ChatNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<GameCmdFamily, TIn>,
                                               FamilyCmdOutput<GameCmdFamily, TOut>>;
using SendNetwork = ChatNetwork<ChatRawMessage, std::optional<ChatSendMessageOut>>;
using BanInfoNetwork = ChatNetwork<ChatGetBanInfoIn, ChatGetBanInfoOut>;
using ModeratorNetwork = ChatNetwork<ChatGetBanInfoModeratorIn, ChatGetBanInfoModeratorOut>;
using UnbanNetwork = ChatNetwork<UnbanUserInChatIn, UnbanUserInChatOut>;

constexpr RoomId kServerMapRoom{.Id = 1, .Type = ChatRoomType::Map};
constexpr RoomId kServerEnglishRoom{.Id = 11, .Type = ChatRoomType::en_US};
// The clock's starting point in this fixture; the ban times and ages below are offsets from it.
const base::DateTime kBanTime(2026, 5, 1, 12, 0, 0);

// Each test runs a command, finds the network command it ordered in one of the four lists, checks
// the input, and then answers it by hand. Until that answer the command is still waiting, so the
// request can be checked apart from its effects.
class ChatServerCommandsTest : public test::RecordedCmdFixture {
 protected:
  ChatServerCommandsTest() {
    // Anew, with the fixture's event queue in place.
    model->chat = std::make_shared<ChatWrapper>(*model);
    data->ChatData = std::make_shared<UserChatData>();
    data->ChatData->AvailableRooms = std::vector<RoomId>{kServerMapRoom, kServerEnglishRoom};
    time->Set(kBanTime);
    // An order is offered to the recorders one after another; a null result means the order was of
    // another type and the next one is tried. A new command type needs its own list and a line
    // here.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto network = test::RecordGameCmd(order, sends)) return network;
      if (auto network = test::RecordGameCmd(order, banQueries)) return network;
      if (auto network = test::RecordGameCmd(order, moderatorQueries)) return network;
      return test::RecordGameCmd(order, unbans);
    };
    (void)Events();
  }

  // The model events queued since the last call, by name.
  std::vector<std::string> Events() {
    auto recorded = modelEvents->Recorded();
    std::vector<std::string> added(recorded.begin() + static_cast<std::ptrdiff_t>(_seen),
                                   recorded.end());
    // Moves the mark to the end, so that a second call returns just what was added in between.
    // Calling this and dropping the result clears the slate.
    _seen = recorded.size();
    return added;
  }

  // One list per command type, in the order the commands were made. Tests that loop over cases
  // clear theirs first, so index 0 is the current case's command.
  std::vector<std::shared_ptr<SendNetwork>> sends;
  std::vector<std::shared_ptr<BanInfoNetwork>> banQueries;
  std::vector<std::shared_ptr<ModeratorNetwork>> moderatorQueries;
  std::vector<std::shared_ptr<UnbanNetwork>> unbans;

 private:
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  size_t _seen = 0;
};

// A refusal arrives as a normal answer with a ban in it. The command succeeds either way, so
// callers learn of the ban from the chat's record and its event.
TEST_F(ChatServerCommandsTest, ARefusedMessageStoresTheBanUnstampedAndAnAcceptedOneNothing) {
  struct Case {
    const char* name;
    std::optional<ChatSendMessageOut> answer;
    bool banned;
  };
  ChatSendMessageOut refused;
  refused.BannedUntil = kBanTime + base::TimeSpan::FromHours(1);
  refused.BanReason = "flood";
  ChatSendMessageOut accepted;
  accepted.Status = true;
  // An answer without a body is treated like an accepted message: no ban is stored and no event
  // raised.
  for (const Case& c : {Case{"refused", refused, true}, Case{"accepted", accepted, false},
                        Case{"no body", std::nullopt, false}}) {
    SCOPED_TRACE(c.name);
    sends.clear();
    // A new chat for each case; the ban stored by the refused case would otherwise still be found
    // in the next two.
    model->chat = std::make_shared<ChatWrapper>(*model);
    (void)Events();
    bool succeeded = false;
    auto cmd = std::make_shared<ChatSendMessageCmd>(kServerEnglishRoom.Id, "hello there");
    cmd->IfOk([&] { succeeded = true; });
    Run(cmd);
    ASSERT_EQ(sends.size(), 1u);
    EXPECT_EQ(sends[0]->input->ServerMethod, "ChatSendMessage");
    EXPECT_EQ(sends[0]->input->Value.RoomId, kServerEnglishRoom.Id);
    EXPECT_EQ(sends[0]->input->Value.UserId, user->Id());
    EXPECT_EQ(sends[0]->input->Value.Text, "hello there");
    Answer(*sends[0], c.answer);

    EXPECT_TRUE(succeeded) << "a refusal is no error";
    const BanRoomInfo* ban = model->chat->GetBanInfo(kServerEnglishRoom.Id);
    // Has to be an assertion, because the checks after the `continue` dereference the record.
    ASSERT_EQ(ban != nullptr, c.banned);
    EXPECT_EQ(Events().size(), c.banned ? 1u : 0u);
    if (!ban) continue;
    EXPECT_TRUE(ban->UserBanned);
    EXPECT_EQ(ban->Reason, "flood");
    EXPECT_EQ(ban->BannedUntil, refused.BannedUntil);
    EXPECT_EQ(ban->AddedTime, base::DateTime()) << "so the ban query asks about the room again";
  }
}

// Freshness is judged by the record's `AddedTime`: up to sixty seconds old it is trusted, later
// the room is asked about again. A record without a stamp counts as old.
TEST_F(ChatServerCommandsTest, TheBanQueryAsksOnlyAboutRoomsWithoutAFreshRecord) {
  Run(std::make_shared<ChatGetBanInfoCmd>());
  ASSERT_EQ(banQueries.size(), 1u);
  EXPECT_EQ(banQueries[0]->input->ServerMethod, "GetBanInfo");
  EXPECT_FALSE(banQueries[0]->input->IsOutputCached);
  EXPECT_THAT(banQueries[0]->input->Value.RoomInfos,
              ElementsAre(kServerMapRoom, kServerEnglishRoom));
  // Kept beyond this first answer: the loop below stores the same records again to give both rooms
  // a new stamp.
  ChatGetBanInfoOut out;
  out.RoomsInfos.emplace();
  out.RoomsInfos->Set(kServerMapRoom.Id, BanRoomInfo());
  out.RoomsInfos->Set(kServerEnglishRoom.Id, BanRoomInfo());
  Answer(*banQueries[0], out);
  EXPECT_EQ(model->chat->GetBanInfo(kServerEnglishRoom.Id)->AddedTime, kBanTime);
  // Storing the queried bans raises no model event, unlike the ban a refused message brings.
  EXPECT_TRUE(Events().empty());

  // Within the minute (its last moment included) nothing is asked; a refused message's record is.
  struct Case {
    const char* name;
    base::TimeSpan after;
    bool refusedInEnglish;
    std::vector<RoomId> asked;
  };
  // At 60 seconds both records still hold, at 61 neither does. At 30 seconds the map's record
  // holds, but the English one has been replaced by an unstamped record, so that room alone is
  // asked about.
  for (const Case& c :
       {Case{"fresh", base::TimeSpan::FromSeconds(60), false, {}},
        Case{"refused message", base::TimeSpan::FromSeconds(30), true, {kServerEnglishRoom}},
        Case{"stale",
             base::TimeSpan::FromSeconds(61),
             false,
             {kServerMapRoom, kServerEnglishRoom}}}) {
    SCOPED_TRACE(c.name);
    banQueries.clear();
    if (c.refusedInEnglish) {
      BanRoomInfo refused;
      refused.UserBanned = true;
      // The single update leaves the record unstamped, just as a refused message does.
      model->chat->UpdateBanInfo(kServerEnglishRoom.Id, refused);
    }
    time->Set(kBanTime + c.after);
    bool succeeded = false;
    auto cmd = std::make_shared<ChatGetBanInfoCmd>();
    cmd->IfOk([&] { succeeded = true; });
    Run(cmd);
    // The network command is ordered even when there is nothing to ask; `IsOutputCached` then
    // marks it as one to complete without the server.
    ASSERT_EQ(banQueries.size(), 1u);
    EXPECT_EQ(banQueries[0]->input->IsOutputCached, c.asked.empty());
    EXPECT_EQ(banQueries[0]->input->Value.RoomInfos, c.asked);
    Answer(*banQueries[0], ChatGetBanInfoOut{});  // what a cached run completes with
    EXPECT_TRUE(succeeded);
    model->chat->UpdateBanInfos(*out.RoomsInfos);  // both fresh again, at the case's time
    // With the clock back at the start, the next line stamps both records again, so each case's
    // offset is counted from the same moment.
    time->Set(kBanTime);
    model->chat->UpdateBanInfos(*out.RoomsInfos);
  }
}

// Without chat data there are no available rooms, so this ends like the case where both records
// are fresh: an empty, cached run that succeeds.
TEST_F(ChatServerCommandsTest, APlayerWithoutChatDataAsksNothingAndSucceeds) {
  data->ChatData.reset();
  bool succeeded = false;
  auto cmd = std::make_shared<ChatGetBanInfoCmd>();
  cmd->IfOk([&] { succeeded = true; });
  Run(cmd);
  ASSERT_EQ(banQueries.size(), 1u);
  EXPECT_TRUE(banQueries[0]->input->IsOutputCached);
  Answer(*banQueries[0], ChatGetBanInfoOut{});
  EXPECT_TRUE(succeeded);
}

TEST_F(ChatServerCommandsTest, TheModeratorsToolsSendTheirInputAndChangeNothing) {
  Run(std::make_shared<ChatGetBanInfoModeratorCmd>(42, std::vector<RoomId>{kServerEnglishRoom}));
  Run(std::make_shared<UnbanUserInChatCmd>(42));
  ASSERT_EQ(moderatorQueries.size(), 1u);
  EXPECT_EQ(moderatorQueries[0]->input->ServerMethod, "GetBanInfoModerator");
  EXPECT_EQ(moderatorQueries[0]->input->Value.UserId, 42);
  EXPECT_THAT(moderatorQueries[0]->input->Value.RoomInfos, ElementsAre(kServerEnglishRoom));
  ASSERT_EQ(unbans.size(), 1u);
  EXPECT_EQ(unbans[0]->input->ServerMethod, "BanManager.UnbanInChat");
  EXPECT_EQ(unbans[0]->input->Value.UserId, 42);

  // The answer describes the bans of user 42. Stored in the chat model, it would pass for the
  // player's own ban in the English room, so the checks below expect no record and no event.
  ChatGetBanInfoModeratorOut out;
  out.RoomsInfos.emplace();
  out.RoomsInfos->Set(kServerEnglishRoom.Id, BanRoomInfo());
  Answer(*moderatorQueries[0], out);
  Answer(*unbans[0], UnbanUserInChatOut{.Success = true});
  EXPECT_EQ(model->chat->GetBanInfo(kServerEnglishRoom.Id), nullptr);
  EXPECT_TRUE(Events().empty());
}

TEST_F(ChatServerCommandsTest, OnlyMarkingAWholeRoomReadRaisesTheEventEvenForARoomNotCached) {
  auto one = std::make_shared<MarkChatMessageReadCmd>(kServerEnglishRoom.Id, 2);
  // The tag differs from the class's name, so renaming the class must not change this string.
  EXPECT_EQ(one->Tag(), "MarkRoomMessageReadCmd");
  Run(one);
  // No message has been cached in this test, and marking a single one stays silent. Marking a
  // whole room raises the event without looking at whether the room is held.
  EXPECT_TRUE(Events().empty());

  auto all = std::make_shared<MarkChatMessagesReadCmd>(99);  // a room not cached
  EXPECT_EQ(all->Tag(), "MarkRoomMessagesReadCmd");
  Run(all);
  EXPECT_EQ(Events(), std::vector<std::string>{"ChatWrapper.OnChanged(IGameplayModelReadonly)"});
}

}  // namespace
}  // namespace game
