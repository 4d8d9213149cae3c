/*
 * Pins the JSON form of the auto-refresh records against fixed strings, so a changed key, member
 * order or number form fails here. One test writes a request, reads a reply and takes the settings
 * both ways; the three parts share no state.
 */
#include "game/models/gameplay/auto_refresh.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/models/gameplay/auto_refresh_settings.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"

namespace game {
namespace {

// Own members first, in the table's order, then the envelope's.
TEST(AutoRefreshRecordsTest, WireOrderOfTheRequestTheReplyAndTheSettings) {
  AutoRefreshInput input;
  // A part that is emplaced but not filled is still written, with its defaults: the map's empty
  // block list comes out as "b":[].
  input.MapRefresh.emplace();
  input.FailoverStatistics.emplace();
  input.ChatRefresh.emplace().RoomIds = {RoomId{.Id = 11, .Type = ChatRoomType::en_US}};
  input.AllianceRefresh.emplace().AllianceId = 5;
  input.FullRefreshRequired = true;
  std::string text = json::ToJsonStr(input);
  // Position 0 requires the text to start with the map part; a mere "found" check would let
  // envelope members come first.
  EXPECT_EQ(text.find(R"({"map":{"b":[]},"failstats":{)"), 0u) << text;
  EXPECT_NE(
      text.find(
          R"(},"chat":{"s":0,"i":0,"t":0,"r":[{"i":11,"t":3}]},"alliance":{"i":5,"r":0},"r":0,)"),
      std::string::npos)
      << text;

  std::optional<AutoRefreshOutput> read = json::FromJsonStr<AutoRefreshOutput>(
      R"({"v":3,"t":1700000000000,"map":{"b":[{"i":1,"m":2,"u":3}],"m":[{"u":9}]},"chat":{"s":2,)"
      R"("d":[]},"alliance":{"v":4}})");
  ASSERT_TRUE(read);
  const AutoRefreshOutput& output = *read;
  EXPECT_EQ(output.UserRevision, 3);
  ASSERT_TRUE(output.MapRefresh && output.ChatRefresh);
  ASSERT_TRUE(output.MapRefresh->Blocks && output.MapRefresh->MovingUserNotes);
  EXPECT_EQ(output.MapRefresh->Blocks->at(0), MapTrackingBlock(1, 2, 3));
  EXPECT_EQ(output.MapRefresh->MovingUserNotes->at(0)->UserId, 9);
  // A missing key leaves its optional empty, while the empty array under "d" still gives a value.
  EXPECT_FALSE(output.MapRefresh->UserNotes.has_value());
  EXPECT_EQ(output.ChatRefresh->SessionId, 2);
  EXPECT_FALSE(output.ChatRefresh->RoomUpdates.has_value());
  EXPECT_TRUE(output.ChatRefresh->RoomDescriptors.has_value());
  ASSERT_TRUE(output.AllianceRefresh);
  EXPECT_EQ(output.AllianceRefresh->AllianceRevision, 4);

  // Flags travel as 1 and 0, not as true and false.
  AutoRefreshSettings settings{true, 30, true};
  EXPECT_EQ(json::ToJsonStr(settings), R"({"e":1,"s":30,"f":1})");
  auto back = json::FromJsonStr<AutoRefreshSettings>(R"({"e":0,"s":12,"f":1})");
  ASSERT_TRUE(back);
  EXPECT_FALSE(back->UserChangesTimeoutEnabled);
  EXPECT_EQ(back->UserChangesTimeoutSec, 12);
  EXPECT_TRUE(back->FirebaseLogsEnabled);
}

}  // namespace
}  // namespace game
