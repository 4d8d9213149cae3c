// Bans in the chat window of the assembled client signed in to the stand-in: a banned player's
// message is refused and the ban counts down to its end; a moderator blocks Ash through the ban
// popup and unblocks.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "apps/local_server/chat_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/world.h"
#include "apps/local_server/world_store.h"
#include "game/view_models/modules/chat/chat_form_view_model.h"
#include "game/view_models/modules/chat/chat_item_view_model.h"
#include "game/view_models/modules/chat/chat_messages_view_model.h"
#include "game/view_models/modules/chat/chat_view_model.h"
#include "game/view_models/modules/chat/navigation/chat_navigation.h"
#include "game/view_models/modules/popups/chat_ban_popup_view_model.h"
#include "game/views/modules/chat/chat_form.h"
#include "game/views/modules/popups/chat_ban_popup.h"
#include "platform/engine/game_object.h"
#include "support/chat_e2e_rows.h"
#include "support/signed_in_windows_fixture.h"

namespace game::test {
namespace {

// The refused message is looked for by this text, so the check works only while no other row of
// the map room carries it.
constexpr const char* kChatBansText = "Anyone trading stone?";

class ChatBansE2eTest : public SignedInWindowsFixture {
 protected:
  // The routes are added before the base SetUp runs, so they are already in place for any request
  // made during it.
  void SetUp() override {
    for (const char* method :
         {"ChatSendMessage", "GetBanInfo", "Notes.GetNotes", "GetUserNotes", "GetAllianceNotes",
          "BanManager.BanInChat", "BanManager.UnbanInChat", "GetBanInfoModerator"}) {
      run.game.Route(method);
    }
    SignedInWindowsFixture::SetUp();
  }

  // Whether the stand-in holds a running ban of `userId`.
  bool Banned(int64_t userId) {
    const int64_t now = run.NowMs();
    return run.auth.World().Read([&](const local_server::World& world) {
      for (const auto& ban : world.Chat.Bans) {
        // A ban without an end runs forever, and one whose end equals the current time is already
        // over: with an end of 1000 it runs at 999 but not at 1000.
        if (ban.AccountId == userId && (!ban.Until || *ban.Until > now)) return true;
      }
      return false;
    });
  }
};

TEST_F(ChatBansE2eTest, ABannedPlayersMessageIsRefusedAndTheBanCountsDownToItsEnd) {
  // The world's moderator bans the player in its public rooms for 30 minutes.
  const int64_t now = run.NowMs();
  const int64_t player = run.AccountId();
  const std::string banned = run.auth.World().Change([&](local_server::World& world) {
    local_server::Account& moderator = world.SecondAccount(now);
    // The body joins the player's id between two literals: for id 7 it reads
    // {"i":7,"m":30,"r":"Shouting"}, with the minutes in "m".
    return local_server::ApplyChatMethod(
        world, moderator, "BanManager.BanInChat",
        R"({"i":)" + std::to_string(player) + R"(,"m":30,"r":"Shouting"})", now);
  });
  ASSERT_EQ(banned, R"({"s":1})");

  const auto opened =
      Opened<ChatForm, ChatFormViewModel>(std::make_shared<ChatNavigation>(), "ChatForm");
  ASSERT_NE(opened.second, nullptr);
  ChatViewModel& chat = *opened.second->Chat;
  ChatMessagesViewModel* map = nullptr;
  // The predicate also stores the room's list, so once this assertion holds the pointer is not
  // null and can be used below.
  ASSERT_TRUE(run.RunFramesUntil(
      [&] { return (map = ChatRoomList(chat, local_server::kChatMapRoomId)) != nullptr; }));
  // Counted before sending, so that a row added under some other text would be noticed as well.
  const int32_t rows = map->Messages.Count();
  chat.Message.Set(std::string(kChatBansText));
  chat.OnSendMessage();
  // Waiting for the countdown's text as well as the flag ensures that the value kept as `early`
  // below is a filled one.
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return chat.IsBan.Value() && !chat.BanTimer.Value().value_or("").empty();
  })) << Dump(*opened.first);
  EXPECT_EQ(RowWithText(*map, kChatBansText), nullptr) << "the message is refused";
  EXPECT_EQ(map->Messages.Count(), rows);

  // The countdown ends with the ban.
  const std::string early = chat.BanTimer.Value().value_or("");
  // Ten of the 30 minutes pass: the ban still runs with about 20 left, so the countdown has to
  // show another text.
  run.Advance(std::chrono::minutes(10));
  EXPECT_TRUE(run.RunFramesUntil([&] { return chat.BanTimer.Value().value_or("") != early; }));
  // 10 + 21 = 31 minutes, one past the ban's end, so the flag has to clear without any unban
  // request.
  run.Advance(std::chrono::minutes(21));
  EXPECT_TRUE(run.RunFramesUntil([&] { return !chat.IsBan.Value(); }))
      << chat.BanTimer.Value().value_or("");
  CloseThrough(*opened.second, *opened.first);
}

TEST_F(ChatBansE2eTest, AModeratorBlocksAshThroughTheBanPopupAndUnblocks) {
  run.ChangeStandInPlayer([](local_server::PlayerState& state) { state.Chat.IsModerator = true; });
  ASSERT_TRUE(run.FullRefresh());

  const auto opened =
      Opened<ChatForm, ChatFormViewModel>(std::make_shared<ChatNavigation>(), "ChatForm");
  ASSERT_NE(opened.second, nullptr);
  ChatViewModel& chat = *opened.second->Chat;
  ChatMessagesViewModel* map = nullptr;
  // The room's list is found first and searched second: `&&` keeps LastRowBy from dereferencing a
  // null list on the frames before the room appears.
  ASSERT_TRUE(run.RunFramesUntil([&] {
    return (map = ChatRoomList(chat, local_server::kChatMapRoomId)) && LastRowBy(*map, "Ash");
  }));
  // The same row is held through the block and the unblock, so the checks below follow one row's
  // flag as it changes.
  ChatItemViewModel& ash = *LastRowBy(*map, "Ash");
  ash.Enable();
  ASSERT_TRUE(run.RunFramesUntil([&] { return ash.IsModerator.Value(); }));
  EXPECT_FALSE(ash.IsBan.Value());

  // The ban popup names Ash; its block bans Ash for a day and marks the row.
  ash.OnAvatarSelect();
  ASSERT_TRUE(ash.IsMessageSelect.Value());
  ash.OnBlockClick();
  const auto popup = Shown("ChatBanPopup");
  ASSERT_NE(popup, nullptr);
  ChatBanPopupViewModel* ban = ViewModelOf<ChatBanPopup, ChatBanPopupViewModel>(*popup);
  ASSERT_NE(ban, nullptr);
  EXPECT_EQ(ban->Name.Value(), std::string("Ash"));
  ban->OnHarassmentClick();
  ban->OnBlockClick();
  ASSERT_TRUE(run.RunFramesUntil([&] { return ash.IsBan.Value() && Banned(9001); }))
      << "row " << ash.IsBan.Value() << ", stand-in " << Banned(9001);

  // The row is selected again before unblocking, which is done from the row itself without the
  // popup.
  ash.OnAvatarSelect();
  ash.OnUnblockClick();
  EXPECT_TRUE(run.RunFramesUntil([&] { return !ash.IsBan.Value() && !Banned(9001); }))
      << "row " << ash.IsBan.Value() << ", stand-in " << Banned(9001);
  CloseThrough(*opened.second, *opened.first);
}

}  // namespace
}  // namespace game::test
