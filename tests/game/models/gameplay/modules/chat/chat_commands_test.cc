// The chat model's rooms and the commands that change them: a room change with the loading of
// its authors' notes, its refusals, the current room's record, and the merge of the player's
// rooms from the server.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/commands/error_handle_policy.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/profanity/profanity_filter_service.h"
#include "game/models/gameplay/modules/alliances/commands/get_notes_cmd.h"
#include "game/models/gameplay/modules/alliances/user_note.h"
#include "game/models/gameplay/modules/alliances/user_note_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_room.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_change_room_cmd.h"
#include "game/models/gameplay/modules/chat/commands/chat_save_current_room_id_cmd.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "support/darn_censor.h"
#include "support/fake_error_classifier.h"
#include "support/fake_network_cmd.h"
#include "support/modules_user_cmd_fixture.h"
#include "support/notes_network.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ChangeRoomInput = FamilyCmdInput<GameCmdFamily, ChatChangeRoomIn>;
using ChangeRoomOutput = FamilyCmdOutput<GameCmdFamily, ChatChangeRoomOut>;
using ChangeRoomNetwork = core::test::FakeNetworkCmd<ChangeRoomInput, ChangeRoomOutput>;

// Two rooms of the same type that differ only by id. The player starts in the first and the room
// changes aim at the second; the map room is there to show that a change leaves the player's other
// rooms alone.
constexpr RoomId kEnglish1{.Id = 11, .Type = ChatRoomType::en_US};
constexpr RoomId kEnglish2{.Id = 12, .Type = ChatRoomType::en_US};
constexpr RoomId kMapRoom{.Id = 1, .Type = ChatRoomType::Map};

// IsRead is left at its default, so a message seen as read later was marked by the chat model.
ChatMessage Message(int64_t id, int64_t author, std::string text) {
  ChatMessage message;
  message.Id = id;
  message.UserId = author;
  message.UserName = "user" + std::to_string(author);
  message.Text = std::move(text);
  return message;
}

ChatRoomDescriptor Descriptor(const RoomId& room) {
  ChatRoomDescriptor descriptor;
  descriptor.Id = room.Id;
  descriptor.Type = room.Type;
  return descriptor;
}

// Runs the chat commands against a fake network. Each request is kept in changes or notes until
// the test answers it, so a test can look at the state while a command is still waiting. The
// helpers send the answer and drain both event queues, after which outcome tells how the command
// ended.
class ChatCommandsTest : public test::ModulesUserCmdFixture {
 protected:
  ChatCommandsTest() {
    // Anew, with the fixture's event queue in place.
    model->chat = std::make_shared<ChatWrapper>(*model);
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    data->ChatData = std::make_shared<UserChatData>();
    data->ChatData->AvailableRooms = std::vector<RoomId>{kMapRoom, kEnglish1};
    // Sorts orders by the type of their command. CmdAs gives null for another type, so an order
    // that is not a room change falls through and is taken to be a notes query. A test that sends
    // a third kind of command needs its own branch here.
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto cmd = order.CmdAs<ChangeRoomInput, ChangeRoomOutput>()) {
        auto network = std::make_shared<ChangeRoomNetwork>(cmd);
        network->startOnExecute = true;
        changes.push_back(network);
        return network;
      }
      auto network =
          std::make_shared<test::NotesNetwork>(order.CmdAs<test::NotesInput, test::NotesOutput>());
      network->startOnExecute = true;
      notes.push_back(network);
      return network;
    };
    // Both English rooms are listed and author 7 has a note before a test begins. The events
    // raised by this setup are then skipped, so tests see only their own.
    model->chat->UpdateDescriptors({Descriptor(kEnglish1), Descriptor(kEnglish2)});
    Known(7);
    (void)Events();
  }

  // Stores a note for the user, which makes them a known author whose note a room change need not
  // load.
  void Known(int64_t userId) {
    auto note = std::make_shared<UserNote>();
    note->Id = userId;
    model->UserNotes().Update(std::vector{note});
  }

  // The model events queued since the last call, by name.
  std::vector<std::string> Events() {
    auto recorded = modelEvents->Recorded();
    // The recorder keeps its whole history, so _seen marks where the last call stopped. This
    // relies on that history only growing: if it were cleared between calls, the start would lie
    // past the end.
    std::vector<std::string> added(recorded.begin() + static_cast<std::ptrdiff_t>(_seen),
                                   recorded.end());
    _seen = recorded.size();
    return added;
  }

  // Runs a room change from the first to the second English room; "pending", "ok" or "error".
  std::shared_ptr<ChatChangeRoomCmd> Change() {
    // The handlers are attached before Execute, so an outcome reached while the command runs is
    // not missed.
    auto cmd = std::make_shared<ChatChangeRoomCmd>(kEnglish1, kEnglish2);
    cmd->IfOk([this] { outcome = "ok"; }).IfError([this] { outcome = "error"; });
    cmd->Execute();
    moduleEvents.Drain();
    events->Drain();
    return cmd;
  }

  // Answers the one room change that is waiting. The ASSERT leaves just this helper when the count
  // is wrong, not the calling test, which then fails on its own later checks. Ok delivers the
  // answer and Finished ends the request; the results reach the command's handlers once the queues
  // are drained.
  void AnswerChange(std::vector<ChatMessage> messages) {
    ASSERT_EQ(changes.size(), 1u);
    ChatChangeRoomOut out;
    out.Messages = std::move(messages);
    changes.back()->Ok(std::make_shared<ChangeRoomOutput>(out));
    changes.back()->Finished();
    moduleEvents.Drain();
    events->Drain();
  }

  // The counterpart of AnswerChange for a refusal: the code travels in a LogicException, and the
  // chat model reacts differently to different codes.
  void Refuse(int32_t code) {
    ASSERT_EQ(changes.size(), 1u);
    changes.back()->Error(std::make_exception_ptr(core::LogicException(code, "Refused")));
    changes.back()->Finished();
    moduleEvents.Drain();
    events->Drain();
  }

  // Dereferences the optional list, so the player must have one when this is called.
  std::vector<RoomId> PlayerRooms() const { return *data->ChatData->AvailableRooms; }
  std::vector<int64_t> DescriptorIds() const {
    std::vector<int64_t> ids;
    for (const auto& descriptor : model->chat->GetDescriptors(ChatRoomType::en_US)) {
      ids.push_back(descriptor.Id);
    }
    return ids;
  }

  std::string outcome = "pending";
  std::vector<std::shared_ptr<ChangeRoomNetwork>> changes;
  std::vector<std::shared_ptr<test::NotesNetwork>> notes;
  // Members are initialised in the order they are declared, so the censor has to stand above the
  // slot that receives it. Both slots are filled before the constructor's body runs and creates
  // the ChatWrapper.
  std::shared_ptr<test::DarnCensor> censor = std::make_shared<test::DarnCensor>();

 private:
  Slot<IProfanityFilterService> _censorSlot{censor};
  Slot<core::IErrorClassifier> _classifierSlot{std::make_shared<core::test::FakeErrorClassifier>()};
  size_t _seen = 0;
};

TEST_F(ChatCommandsTest, AChangeWithKnownAuthorsMovesThePlayerAndSendsNoNotesQuery) {
  Change();
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]->input->ServerMethod, "Chat.ChangeRoom");
  EXPECT_EQ(changes[0]->input->Value.OldRoomId, kEnglish1);
  EXPECT_EQ(changes[0]->input->Value.NewRoomId, kEnglish2);
  // The new room is listed as changing as soon as the command has started, before the server has
  // answered.
  EXPECT_THAT(model->chat->ChangingRoomIds(), ElementsAre(kEnglish2))
      << "the long poll asks for the room being joined";
  EXPECT_EQ(outcome, "pending");

  // Author 7 already has a note, so the change can finish with this answer alone.
  AnswerChange({Message(1, 7, "darn it"), Message(2, 7, "hello")});
  EXPECT_EQ(outcome, "ok");
  EXPECT_THAT(notes, IsEmpty());
  const auto* joined = model->chat->GetMessages(kEnglish2.Id);
  ASSERT_NE(joined, nullptr);
  ASSERT_EQ(joined->size(), 2u);
  // The text passes through the censor on its way into the room: the four letters of "darn" become
  // four asterisks.
  EXPECT_EQ((*joined)[0].Text, "**** it");
  EXPECT_TRUE((*joined)[0].IsRead && (*joined)[1].IsRead) << "what the room held counts as read";
  // The old English room is gone and the new one is in its stead, with the map room untouched.
  EXPECT_THAT(PlayerRooms(), ElementsAre(kMapRoom, kEnglish2));
  EXPECT_THAT(model->chat->ChangingRoomIds(), IsEmpty());
  EXPECT_THAT(Events(), ::testing::Contains("ChatWrapper.OnChanged(IGameplayModelReadonly)"));
}

TEST_F(ChatCommandsTest, UnknownAuthorsAreLoadedBeforeTheChangeSucceedsEvenWhenTheQueryFails) {
  for (const bool notesFail : {false, true}) {
    SCOPED_TRACE(notesFail ? "notes refused" : "notes loaded");
    changes.clear();
    notes.clear();
    outcome = "pending";
    // The second pass must not inherit from the first, in which the room was joined and the note
    // of user 8 was loaded. The room is removed and the notes wrapper is made anew, otherwise user
    // 8 would be known and the second query would ask for 9 alone.
    model->chat->RemoveRoom(kEnglish2.Id);
    model->userNotes = std::make_shared<UserNoteWrapper>(*model);
    Known(7);
    data->ChatData->AvailableRooms = std::vector<RoomId>{kMapRoom, kEnglish1};
    // Reports pile up over both passes, so each pass compares with the count at its own start.
    const size_t reports = errorService->Reports().size();

    Change();
    // The authors are 7, 8, 9 and 8 again. 7 is known and 8 is asked for once, which leaves the
    // query with 8 and 9.
    AnswerChange(
        {Message(1, 7, "hi"), Message(2, 8, "yo"), Message(3, 9, "hey"), Message(4, 8, "")});
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0]->input->ServerMethod, "Notes.GetNotes");
    EXPECT_EQ(notes[0]->input->Value.UserIds, (std::vector<int64_t>{8, 9}));
    EXPECT_EQ(outcome, "pending") << "the change waits for the notes";
    if (notesFail) {
      notes[0]->Error(std::make_exception_ptr(core::LogicException(1, "Refused")));
    } else {
      // The answer holds a note for 8 and none for 9. The change still succeeds, so a note missing
      // from the answer does not hold it up.
      auto eight = std::make_shared<UserNote>();
      eight->Id = 8;
      GetNotesOut out;
      out.UserNotes = std::vector{eight};
      notes[0]->Ok(std::make_shared<test::NotesOutput>(out));
    }
    notes[0]->Finished();
    moduleEvents.Drain();
    events->Drain();
    EXPECT_EQ(outcome, "ok") << "the rooms changed either way";
    EXPECT_THAT(PlayerRooms(), ElementsAre(kMapRoom, kEnglish2));
    // The note of user 8 is there after the loaded pass and absent after the refused one, though
    // the room change ends the same way in both.
    EXPECT_EQ(model->UserNotes().Get(8) != nullptr, !notesFail);
    // A refused query is reported once, by its own default policy.
    const auto reported = errorService->Reports();
    ASSERT_EQ(reported.size(), reports + (notesFail ? 1u : 0u));
    if (notesFail) {
      EXPECT_EQ(reported.back().policy, core::ErrorHandlePolicy::Default);
    }
  }
}

TEST_F(ChatCommandsTest, AnAnswerWithoutMessagesJoinsTheRoomEmpty) {
  Change();
  ASSERT_EQ(changes.size(), 1u);
  // The message list is left unset here, which is not the same as an empty list; the command has
  // to accept both.
  changes.back()->Ok(std::make_shared<ChangeRoomOutput>(ChatChangeRoomOut{}));
  changes.back()->Finished();
  moduleEvents.Drain();
  events->Drain();

  EXPECT_EQ(outcome, "ok");
  EXPECT_THAT(notes, IsEmpty());
  // A null pointer would mean that the room is not held at all. Here the room exists and has no
  // messages.
  ASSERT_NE(model->chat->GetMessages(kEnglish2.Id), nullptr);
  EXPECT_TRUE(model->chat->GetMessages(kEnglish2.Id)->empty());
  EXPECT_THAT(PlayerRooms(), ElementsAre(kMapRoom, kEnglish2));
}

TEST(ChatRoomTypeTest, RegionalRoomsAreTheLanguageRoomsAndRoomsPrintTheirTypeByName) {
  // The map and alliance rooms are not regional, while the rooms named after a language are.
  EXPECT_FALSE(ChatRoomTypeExtension::IsRegional(ChatRoomType::Map));
  EXPECT_FALSE(ChatRoomTypeExtension::IsRegional(ChatRoomType::Alliance));
  EXPECT_TRUE(ChatRoomTypeExtension::IsRegional(ChatRoomType::ru_RU));
  EXPECT_TRUE(ChatRoomTypeExtension::IsRegional(ChatRoomType::th_TH));
  EXPECT_EQ(ToString(RoomId{.Id = 5, .Type = ChatRoomType::en_US}), "{Id:5,Type:en_US}");
  EXPECT_EQ(ToString(RoomId{.Id = 1, .Type = ChatRoomType::Alliance}), "{Id:1,Type:Alliance}");
  // A type without a name falls back to its number.
  EXPECT_EQ(ToString(static_cast<ChatRoomType>(50)), "50");
  EXPECT_EQ(ToString(ChatRoomStatus::OpenForModerators), "OpenForModerators");
}

TEST_F(ChatCommandsTest, ARefusedChangeKeepsTheOldRoomAndADeletedRoomLeavesTheList) {
  // The code the server refuses with, the English descriptors expected afterwards, and whether the
  // descriptors event is raised.
  struct Case {
    int32_t code;
    std::vector<int64_t> descriptors;
    bool descriptorsEvent;
  };
  // Code 2004 takes the refused room off the list, leaving 11, and raises the descriptors event.
  // Code 2003 leaves both rooms and raises no such event.
  for (const Case& c : {Case{2004, {11}, true}, Case{2003, {11, 12}, false}}) {
    SCOPED_TRACE(c.code);
    changes.clear();
    outcome = "pending";
    // Puts the second room's descriptor back for the next pass. The update adds to the list and
    // does not replace it, since 11 is still expected afterwards. The events are read off next, so
    // that this update is not counted among those of the change.
    model->chat->UpdateDescriptors({Descriptor(kEnglish2)});
    (void)Events();

    Change();
    Refuse(c.code);
    EXPECT_EQ(outcome, "error");
    EXPECT_THAT(PlayerRooms(), ElementsAre(kMapRoom, kEnglish1));
    // The refused room was never joined, so it has no message list, not even an empty one.
    EXPECT_EQ(model->chat->GetMessages(kEnglish2.Id), nullptr);
    EXPECT_THAT(model->chat->ChangingRoomIds(), IsEmpty());
    EXPECT_EQ(DescriptorIds(), c.descriptors);
    const auto raised = Events();
    EXPECT_EQ(std::count(raised.begin(), raised.end(),
                         "ChatWrapper.OnDescriptorsChanged(IGameplayModelReadonly)"),
              c.descriptorsEvent ? 1 : 0);
  }
}

TEST_F(ChatCommandsTest, SavingTheCurrentRoomRaisesTheDescriptorsEventOnly) {
  bool ok = false;
  auto cmd = std::make_shared<ChatSaveCurrentRoomIdCmd>(kEnglish2);
  cmd->IfOk([&ok] { ok = true; });
  cmd->Execute();
  moduleEvents.Drain();
  events->Drain();
  EXPECT_TRUE(ok);
  EXPECT_EQ(model->chat->GetCurrentRoomId(), kEnglish2);
  // ElementsAre demands exactly this one event, so an additional OnChanged would fail the test.
  EXPECT_THAT(Events(), ElementsAre("ChatWrapper.OnDescriptorsChanged(IGameplayModelReadonly)"));
}

TEST_F(ChatCommandsTest, TheServersRoomsAreTakenOnlyWhenTheyDiffer) {
  // The hash of the starting state, compared at the end once the same rooms and flag have been put
  // back.
  const int32_t before = data->ChatData->CalcHash();
  struct Case {
    const char* name;
    std::optional<std::vector<RoomId>> rooms;
    bool changed;
  };
  // The order of the rooms does not count as a difference. A missing list does, and it replaces
  // the player's list, which is then unset.
  for (const Case& c : {Case{"same rooms, other order", std::vector{kEnglish1, kMapRoom}, false},
                        Case{"one room replaced", std::vector{kMapRoom, kEnglish2}, true},
                        Case{"no list", std::nullopt, true}}) {
    SCOPED_TRACE(c.name);
    // Each case starts from the same two rooms, since the one before may have replaced them.
    data->ChatData->AvailableRooms = std::vector<RoomId>{kMapRoom, kEnglish1};
    (void)Events();
    UserChatData server;
    server.AvailableRooms = c.rooms;
    server.IsModerator = true;
    data->ChatData->Update(*user, server);
    EXPECT_TRUE(data->ChatData->IsModerator);
    // The moderator flag is taken over in the same update but adds no event of its own; the event
    // follows the rooms.
    EXPECT_EQ(Events().size(), c.changed ? 1u : 0u);
    if (c.changed) {
      EXPECT_EQ(data->ChatData->AvailableRooms, c.rooms);
    }
  }
  data->ChatData->AvailableRooms = std::vector<RoomId>{kMapRoom, kEnglish1};
  data->ChatData->IsModerator = false;
  // The rooms were replaced and put back in between, so the hash depends on the present content
  // and not on its history.
  EXPECT_EQ(data->ChatData->CalcHash(), before);
  data->ChatData->IsModerator = true;
  EXPECT_NE(data->ChatData->CalcHash(), before) << "the moderator flag is hashed";
}

TEST(ChatRoomTest, AnAppendKeepsTheNewestFiftyAndARoomMadeFromAListKeepsItWhole) {
  std::vector<ChatMessage> eighty;
  for (int64_t i = 1; i <= 80; ++i) eighty.push_back(Message(i, 7, ""));
  // The limit of fifty is applied when messages are added, not when a room is made, so all 80 stay
  // for now.
  ChatRoom made(1, ChatRoomType::en_US, eighty);
  EXPECT_EQ(made.Messages().size(), 80u);
  EXPECT_EQ(made.LastMessage()->Id, 80);
  // One more message makes 81, and the newest fifty of them are 32 to 81.
  made.AddMessages({Message(81, 7, "")});
  EXPECT_EQ(made.Messages().size(), 50u);
  EXPECT_EQ(made.Messages().front().Id, 32);

  ChatRoom room(2, ChatRoomType::en_US,
                std::vector<ChatMessage>(eighty.begin(), eighty.begin() + 30));
  // 30 and 30 make 60 messages, of which 11 to 60 are kept. The trim can take messages from the
  // old part of the list, not just from those being added.
  room.AddMessages(std::vector<ChatMessage>(eighty.begin() + 30, eighty.begin() + 60));
  EXPECT_EQ(room.Messages().size(), 50u);
  EXPECT_EQ(room.Messages().front().Id, 11);
  EXPECT_EQ(room.LastMessage()->Id, 60);
  // The last message is held apart from the list, so it can still be read when the list is empty.
  room.Clear();
  EXPECT_TRUE(room.Messages().empty());
  EXPECT_EQ(room.LastMessage()->Id, 60) << "clearing keeps the last message";
}

}  // namespace
}  // namespace game
