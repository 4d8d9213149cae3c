/*
 * Checks one row of the room list: its name, its selected state, whether it counts as full, and
 * what pressing it does. Each test builds a descriptor and parameters, passes them to Set on the
 * same row and reads the result. The Select callback records the picked room ids, so a test can
 * tell a press that handed over its room from one that did nothing.
 */
#include "game/view_models/modules/chat/room_select_item.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/view_models/to_view_model_queue.h"
#include "core/view_models/to_view_queue.h"
#include "game/models/gameplay/modules/chat/chat_room_descriptor.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "support/scoped_service.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class RoomSelectItemTest : public ::testing::Test {
 protected:
  static ChatRoomDescriptor Room(int64_t id, ChatRoomStatus status) {
    ChatRoomDescriptor descriptor;
    descriptor.Id = id;
    descriptor.Type = ChatRoomType::en_US;
    descriptor.Status = status;
    return descriptor;
  }

  // The current room has the same type as the rooms built by Room, so a row's room matches it
  // exactly when the ids are equal.
  RoomSelectItem::Params ParamsFor(const ChatRoomDescriptor& descriptor, int64_t currentId,
                                   bool moderator) {
    RoomSelectItem::Params params;
    params.Descriptor = descriptor;
    params.CurrentRoom = RoomId{currentId, ChatRoomType::en_US};
    params.IsModerator = moderator;
    // The callback writes into the fixture's own list, which is declared before the row and so
    // outlives it.
    params.Select = [this](const ChatRoomDescriptor& picked) { selected.push_back(picked.Id); };
    return params;
  }

  std::vector<int64_t> selected;

 private:
  core::test::ScopedService<core::ToViewQueue> _toView{std::make_shared<core::ToViewQueue>()};
  core::test::ScopedService<core::ToViewModelQueue> _toViewModel{
      std::make_shared<core::ToViewModelQueue>()};

 protected:
  // Declared after the two queue slots, so the queues are in place when the row is built and are
  // still there when it is destroyed.
  std::shared_ptr<RoomSelectItem> row = std::make_shared<RoomSelectItem>();
};

TEST_F(RoomSelectItemTest, ARowShowsItsNumberAndIsSelectedForTheCurrentRoom) {
  row->Set(ParamsFor(Room(7, ChatRoomStatus::OpenForAuto), 7, false));
  EXPECT_EQ(row->Name.Value(), "7");
  EXPECT_TRUE(row->Selected());
  EXPECT_FALSE(row->IsFull.Value());

  // The current room is still 7, so the reused row for room 8 must drop the selection it had a
  // moment ago.
  row->Set(ParamsFor(Room(8, ChatRoomStatus::OpenForAuto), 7, false));
  EXPECT_EQ(row->Name.Value(), "8");
  EXPECT_FALSE(row->Selected()) << "a reused row forgets the previous room's selection";
  EXPECT_EQ(row->Descriptor().Id, 8);
  // A selectable row of the popup's list: told apart by its room, its selectable id is 0.
  const core::ISelectable& selectable = *row;
  EXPECT_EQ(selectable.Id(), 0);
  EXPECT_EQ(row->RoomId(), 8);
}

TEST_F(RoomSelectItemTest, AModeratorMayEnterARoomOpenForModerators) {
  struct Case {
    ChatRoomStatus status;
    bool fullForPlayer;
    bool fullForModerator;
  };
  // The two flags differ only for OpenForModerators: there a player sees a full room and a
  // moderator does not. Full and Overloaded shut out both.
  const Case cases[] = {
      {ChatRoomStatus::Empty, false, false},
      {ChatRoomStatus::OpenForManual, false, false},
      {ChatRoomStatus::OpenForModerators, true, false},
      {ChatRoomStatus::Full, true, true},
      {ChatRoomStatus::Overloaded, true, true},
  };
  for (const Case& c : cases) {
    // Room 3 is never the current room 1, so the selected state plays no part here.
    row->Set(ParamsFor(Room(3, c.status), 1, false));
    EXPECT_EQ(row->IsFull.Value(), c.fullForPlayer) << static_cast<int>(c.status);
    row->Set(ParamsFor(Room(3, c.status), 1, true));
    EXPECT_EQ(row->IsFull.Value(), c.fullForModerator) << static_cast<int>(c.status);
  }
}

TEST_F(RoomSelectItemTest, PressingAnUnselectedRowHandsOverItsRoomOnce) {
  row->Set(ParamsFor(Room(4, ChatRoomStatus::OpenForAuto), 1, false));
  // The first press calls Select with room 4 and marks the row selected, although the current room
  // passed to Set is still 1.
  row->SelectRoom();
  EXPECT_THAT(selected, ElementsAre(4));
  EXPECT_TRUE(row->Selected());
  row->SelectRoom();
  EXPECT_THAT(selected, ElementsAre(4)) << "a selected row does nothing";

  // Here selection comes from Set, not from a press, and it blocks the callback just the same.
  row->Set(ParamsFor(Room(1, ChatRoomStatus::OpenForAuto), 1, false));
  selected.clear();
  row->SelectRoom();
  EXPECT_THAT(selected, IsEmpty()) << "the current room is selected already";
}

}  // namespace
}  // namespace game
