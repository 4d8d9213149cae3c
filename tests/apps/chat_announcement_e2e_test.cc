// The chat's alliance room under a news announcement, in the assembled client signed in to the
// stand-in: while the world's maintenance announcement stands, the room shows it and hides the
// mission line; once it has ended, the map room shows neither and the alliance room the line.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/view_models/modules/alliances/alliance_mission_announce_view_model.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "game/view_models/modules/chat/chat_view_model.h"
#include "game/view_models/modules/chat/navigation/chat_navigation.h"
#include "game/views/modules/chat/chat_form.h"
#include "support/chat_e2e_alliance_room.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

// A world whose maintenance announcement stands for the first minutes of the test.
class ChatAnnouncementE2eTest : public SignedInWindowsFixture {
 protected:
  static constexpr std::chrono::minutes kAnnounced{5};

  void SetUp() override {
    run.auth.World().Change([](local_server::World& w) {
      w.AnnouncementUntil =
          SignedInAssembly::kStartMs +
          std::chrono::duration_cast<std::chrono::milliseconds>(kAnnounced).count();
    });
    for (const char* method : {"Chat.ChangeRoom", "GetBanInfo", "Notes.GetNotes", "GetUserNotes",
                               "Alliance.Create", "Alliance.Get", "GetAllianceNotes"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }
};

TEST_F(ChatAnnouncementE2eTest, TheAnnouncementHidesTheMissionLineUntilItEnds) {
  ASSERT_NO_FATAL_FAILURE(CreateLoadedAlliance(run));
  const auto opened =
      Opened<ChatForm, ChatFormViewModel>(std::make_shared<ChatNavigation>(), "ChatForm");
  ASSERT_NE(opened.second, nullptr);
  ChatViewModel& chat = *opened.second->Chat;
  ASSERT_TRUE(ShowsAllianceRoom(run, *opened.second)) << Dump(*opened.first);
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return chat.AnnouncementTitle.Value().value_or("") == "Server maintenance";
  })) << Dump(*opened.first);
  EXPECT_FALSE(chat.AnnouncementText.Value().value_or("").empty());
  // The line refreshes a frame or two after its room: a few frames more, then it is read.
  int frames = 0;
  run.RunFramesUntil([&] { return ++frames > 20; });
  EXPECT_FALSE(chat.MissionAnnounce->ShowAnnouncement.Value()) << "the news stands in its place";
  EXPECT_EQ(chat.MissionAnnounce->MissionAnnounce.Value().value_or(""), "");

  // Past the announcement's end the map room shows neither; the alliance room the line again.
  run.Advance(kAnnounced);
  opened.second->OnGlobalChatSelected();
  // The line follows the room at its own refresh.
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return chat.CurrentRoomType.Value() == static_cast<int32_t>(ChatRoomType::Map) &&
           chat.AnnouncementTitle.Value().value_or("").empty() &&
           !chat.MissionAnnounce->ShowAnnouncement.Value();
  })) << "no news and no mission line in the map room: "
      << Dump(*opened.first);
  ASSERT_TRUE(ShowsAllianceRoom(run, *opened.second)) << Dump(*opened.first);
  EXPECT_TRUE(run.RunFramesUntil([&] { return MissionLineShown(chat); })) << Dump(*opened.first);
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
