// The chat room select popup over the real composite model: its rows follow the chat's joinable
// rooms of the current room's kind, a pressed row becomes the chosen room, and applying moves the
// player there, storing the current room when the move starts and the old one when it is refused.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/chat/chat_wrapper.h"
#include "game/models/gameplay/modules/chat/commands/chat_change_room_cmd.h"
#include "game/models/gameplay/modules/chat/user_chat_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/view_models/modules/popups/chat_room_select_popup_view_model.h"
#include "game/view_models/modules/popups/navigation/chat_room_select_popup_navigation.h"
#include "support/fake_network_cmd.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

using ChangeRoomInput = FamilyCmdInput<GameCmdFamily, ChatChangeRoomIn>;
using ChangeRoomOutput = FamilyCmdOutput<GameCmdFamily, ChatChangeRoomOut>;
using ChangeRoomNetwork = core::test::FakeNetworkCmd<ChangeRoomInput, ChangeRoomOutput>;

// The room handed to the navigation. Its id and kind match the first descriptor in Show, which is
// why row 11 starts out selected.
constexpr RoomId kCurrent{.Id = 11, .Type = ChatRoomType::en_US};

ChatRoomDescriptor Room(int64_t id, ChatRoomType type, ChatRoomStatus status) {
  ChatRoomDescriptor descriptor;
  descriptor.Id = id;
  descriptor.Type = type;
  descriptor.Status = status;
  return descriptor;
}

// The navigation and the view model are null until Show runs, so each test calls it first.
class ChatRoomSelectPopupTest : public test::SceneSwitchFixture {
 protected:
  void Show(bool moderator) {
    SignInWorld([moderator](UserGameData& player) {
      player.ChatData = std::make_shared<UserChatData>();
      player.ChatData->AvailableRooms = std::vector<RoomId>{kCurrent};
      player.ChatData->IsModerator = moderator;
    });
    // One room for each outcome: 11 is the current one, 12 depends on the moderator flag, 30 is of
    // another kind and gets no row, and 13 is full.
    Descriptors({Room(11, ChatRoomType::en_US, ChatRoomStatus::OpenForAuto),
                 Room(12, ChatRoomType::en_US, ChatRoomStatus::OpenForModerators),
                 Room(30, ChatRoomType::de_DE, ChatRoomStatus::Empty),
                 Room(13, ChatRoomType::en_US, ChatRoomStatus::Full)});
    // The game server's address, for the room change.
    ConnectSegment();
    // Set after the sign-in and the connection, so orders placed before this point don't land in
    // changes and a test can count room changes from zero.
    network->answerWith = [this](const NetworkCmdOrder& order) {
      auto change =
          std::make_shared<ChangeRoomNetwork>(order.CmdAs<ChangeRoomInput, ChangeRoomOutput>());
      change->startOnExecute = true;
      changes.push_back(change);
      return change;
    };
    navigation = std::make_shared<ChatRoomSelectPopupNavigation>(kCurrent);
    navigation->Open();
    viewModel = std::make_shared<ChatRoomSelectPopupViewModel>();
    Frame();
    viewModel->SetNavigation(navigation);
    viewModel->Enable();
    Frame();
  }

  // An update adds to the known rooms: those missing from the list stay, so an empty list works as
  // a plain refresh.
  void Descriptors(const std::vector<ChatRoomDescriptor>& descriptors) {
    Edit([descriptors](CompositeModel& model) { model.Chat().UpdateDescriptors(descriptors); });
  }

  // Each row as "id", with "*" when selected and "!" when full.
  std::vector<std::string> Rows() const {
    // The selection mark comes before the full mark, so a selected full room would read "13*!".
    std::vector<std::string> rows;
    for (int32_t i = 0; i < viewModel->Items.Count(); ++i) {
      const auto& row = viewModel->Items.At(i);
      rows.push_back(row->Name.Value().value_or("") + (row->IsSelected.Value() ? "*" : "") +
                     (row->IsFull.Value() ? "!" : ""));
    }
    return rows;
  }

  // The result is captured by reference and returned right after, so this relies on Edit running
  // the function before it returns.
  std::optional<RoomId> CurrentRoom() {
    std::optional<RoomId> current;
    Edit([&current](CompositeModel& model) { current = model.Chat().GetCurrentRoomId(); });
    return current;
  }

  std::vector<std::shared_ptr<ChangeRoomNetwork>> changes;
  std::shared_ptr<ChatRoomSelectPopupNavigation> navigation;
  std::shared_ptr<ChatRoomSelectPopupViewModel> viewModel;
};

// For an ordinary player, room 12, open to moderators, is marked just like the full room 13; with
// the moderator flag only 13 keeps the mark.
TEST_F(ChatRoomSelectPopupTest, TheRowsAreTheRoomsOfTheCurrentKindWithTheCurrentOneAndFullOnes) {
  Show(false);
  EXPECT_EQ(viewModel->Title.Value(), "[l10n:chat-change-room-popup/header#title]");
  EXPECT_THAT(Rows(), ElementsAre("11*", "12!", "13!"));

  // A moderator may enter a room open to moderators; the next descriptors refresh the rows.
  Edit([](CompositeModel& model) { model.User().Data()->ChatData->IsModerator = true; });
  Descriptors({});
  Frame();
  EXPECT_THAT(Rows(), ElementsAre("11*", "12", "13!"));
}

TEST_F(ChatRoomSelectPopupTest, APressedRowIsChosenAndALaterRefreshMarksTheCurrentRoomAgain) {
  Show(true);
  // Row 1 is room 12. The mark moves from 11 to 12 within the call, with no Frame needed.
  viewModel->Items.At(1)->SelectRoom();
  EXPECT_THAT(Rows(), ElementsAre("11", "12*", "13!"));
  EXPECT_EQ(viewModel->ChosenRoom(), (RoomId{.Id = 12, .Type = ChatRoomType::en_US}));

  // After a refresh the mark and the choice can differ: the mark goes back to 11 while ChosenRoom
  // still gives 12.
  Descriptors({Room(14, ChatRoomType::en_US, ChatRoomStatus::Empty)});
  Frame();
  EXPECT_THAT(Rows(), ElementsAre("11*", "12", "13!", "14"));
  EXPECT_EQ(viewModel->ChosenRoom()->Id, 12) << "the chosen room stays as chosen";
}

TEST_F(ChatRoomSelectPopupTest,
       ApplyingMovesThePlayerStoringTheNewRoomAtTheStartAndTheOldOnRefusal) {
  Show(false);
  // Row 2 is room 13, which is marked full. The mark doesn't stop the room from being chosen or
  // the change from being sent.
  viewModel->Items.At(2)->SelectRoom();
  viewModel->ApplyChangeRoom();
  Frame();
  // Stops the test here if no command went out, as the lines below index the list.
  ASSERT_EQ(changes.size(), 1u);
  EXPECT_EQ(changes[0]->input->ServerMethod, "Chat.ChangeRoom");
  EXPECT_EQ(changes[0]->input->Value.OldRoomId, kCurrent);
  EXPECT_EQ(changes[0]->input->Value.NewRoomId, (RoomId{.Id = 13, .Type = ChatRoomType::en_US}));
  EXPECT_TRUE(navigation->IsClosed()) << "closed without waiting for the reply";
  // No reply has been given yet, so the new room is stored on sending and not on success.
  EXPECT_EQ(CurrentRoom(), (RoomId{.Id = 13, .Type = ChatRoomType::en_US}));

  // The refusal must undo that early store. The room put back is the one sent as OldRoomId, which
  // came from the navigation.
  changes[0]->Error(std::make_exception_ptr(core::LogicException(2003, "Cannot add")));
  changes[0]->Finished();
  Frame();
  EXPECT_EQ(CurrentRoom(), kCurrent) << "the old room is put back";
}

// No row is pressed, so the choice is still the room the popup opened with. No command goes out
// and the model's current room stays unset, as the navigation's room isn't written into it.
TEST_F(ChatRoomSelectPopupTest, ApplyingTheCurrentRoomOnlyCloses) {
  Show(false);
  viewModel->ApplyChangeRoom();
  Frame();
  EXPECT_THAT(changes, IsEmpty());
  EXPECT_TRUE(navigation->IsClosed());
  EXPECT_EQ(CurrentRoom(), std::nullopt);
}

}  // namespace
}  // namespace game
