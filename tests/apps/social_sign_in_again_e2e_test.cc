// A second sign-in over the same world through the assembled application: the player's own
// alliance, made in the first session, is kept on both sides and loaded again at the new
// session's first tick, with the membership part and the chat rooms the stand-in keeps; a stolen
// stack bought back and a room changed in the first session show in the second as the stand-in
// keeps them.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/chat_rules.h"
#include "base/exceptions.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/alliances/alliance_logo.h"
#include "game/models/gameplay/modules/alliances/commands/create_alliance_cmd.h"
#include "game/models/gameplay/modules/alliances/sp_alliance_wrapper.h"
#include "game/models/gameplay/modules/alliances/sp_user_alliance_wrapper.h"
#include "game/models/gameplay/modules/chat/chat_room_type.h"
#include "game/models/gameplay/modules/chat/commands/chat_change_room_cmd.h"
#include "game/models/gameplay/modules/chat/room_id.h"
#include "game/models/gameplay/modules/chat/user_chat_wrapper.h"
#include "game/models/gameplay/modules/raids/commands/redeem_stolen_item_cmd.h"
#include "game/models/gameplay/modules/raids/raid_stolen_items.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper.h"
#include "game/models/gameplay/modules/raids/sp_stolen_items_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "support/signed_in_assembly.h"

namespace game {
namespace {

using test::SignedInAssembly;

class SocialSignInAgainE2eTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* method :
         {"Alliance.Create", "Alliance.Get", "GetAllianceNotes", "GetUserNotes",
          "Raids.RedeemStolenItem", "Chat.ChangeRoom", "Notes.GetNotes"}) {
      run.game.Route(method);
    }
    ASSERT_TRUE(run.SignIn()) << base::ExceptionMessage(run.SignInError());
  }

  std::optional<int64_t> MembershipId() {
    std::optional<int64_t> id;
    run.ReadPlayer([&](const SpUserWrapper& user) { id = user.Alliance()->Id(); });
    return id;
  }
  // Whether the composite model holds the alliance loaded.
  bool Loaded(int64_t id) {
    bool loaded = false;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const ISpAllianceWrapperReadonly* alliance =
          dynamic_cast<const IGameplayModelReadonly&>(user.Model()).Alliance();
      loaded = alliance && alliance->Id() == id;
    });
    return loaded;
  }
  // The player's chat rooms; empty before the sign-in's rooms are merged.
  std::vector<RoomId> Rooms() {
    std::vector<RoomId> rooms;
    run.ReadPlayer([&](const SpUserWrapper& user) {
      const UserChatWrapperReadonly* chat = user.Chat();
      const std::optional<std::vector<RoomId>>* held = chat ? chat->Rooms() : nullptr;
      if (held && *held) rooms = **held;
    });
    return rooms;
  }
  void ExpectAgreement(const std::string& after) {
    SCOPED_TRACE(after);
    for (const char* section : {"ld", "z"}) {
      EXPECT_EQ(run.SectionDifference(section), "") << section;
    }
  }

  SignedInAssembly run;
};

TEST_F(SocialSignInAgainE2eTest, TheKeptAllianceIsLoadedAgainAtTheSecondSessionsFirstTick) {
  auto create =
      std::make_shared<CreateAllianceCmd>("Oak Guard", "OAK", "Ours", "en", AllianceLogo{});
  create->SetRequiredMemberLevel(1).SetNewMembersEnabled(true);
  const SignedInAssembly::Outcome created = run.Run(create);
  ASSERT_EQ(created.ok, 1) << created.message;
  ASSERT_TRUE(run.FullRefresh());
  const std::optional<int64_t> id = MembershipId();
  ASSERT_TRUE(id) << "the player is in the new alliance";
  run.Advance(std::chrono::seconds(1));
  ASSERT_TRUE(run.RunFramesUntil([&] { return Loaded(*id); })) << "the first session loads it";
  ExpectAgreement("the alliance made");

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  EXPECT_EQ(MembershipId(), id);
  ExpectAgreement("signed in again");
  run.Advance(std::chrono::seconds(1));
  EXPECT_TRUE(run.RunFramesUntil([&] { return Loaded(*id); }))
      << "the second session's first tick loads the kept alliance";
  ExpectAgreement("the alliance loaded again");
}

TEST_F(SocialSignInAgainE2eTest, TheBoughtBackStackAndTheChangedRoomShowInTheSecondSession) {
  // The new player lost three pine logs before the first sign-in; two are bought back.
  int32_t stolen = 0;
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto& all = user.Raids()->StolenItems().All();
    ASSERT_EQ(all.size(), 1u);
    stolen = all.front()->Id;
  });
  const SignedInAssembly::Outcome bought =
      run.Run(std::make_shared<RedeemStolenItemCmd>(stolen, 2));
  ASSERT_EQ(bought.ok, 1) << bought.message;

  // From the served English room to the German one.
  const RoomId english{local_server::kChatEnglishRoomId, ChatRoomType::en_US};
  const RoomId german{local_server::kChatGermanRoomId, ChatRoomType::de_DE};
  for (int step = 0; step < 10 && Rooms().empty(); ++step) run.Advance(std::chrono::seconds(1));
  const std::vector<RoomId> before = Rooms();
  ASSERT_NE(std::find(before.begin(), before.end(), english), before.end());
  const SignedInAssembly::Outcome changed =
      run.Run(std::make_shared<ChatChangeRoomCmd>(english, german));
  ASSERT_EQ(changed.ok, 1) << changed.message;
  const std::vector<RoomId> rooms = Rooms();
  EXPECT_NE(std::find(rooms.begin(), rooms.end(), german), rooms.end());
  for (const char* section : {"ra", "bs", "z"}) {
    EXPECT_EQ(run.SectionDifference(section), "") << section;
  }

  ASSERT_TRUE(run.SignInAgain()) << base::ExceptionMessage(run.SignInError());
  run.ReadPlayer([&](const SpUserWrapper& user) {
    const auto left = user.Raids()->StolenItems().One(stolen);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->Count, 1) << "one log of three is left to buy back";
  });
  EXPECT_EQ(Rooms(), rooms) << "the rooms the first session left";
  for (const char* section : {"ra", "bs", "z"}) {
    EXPECT_EQ(run.SectionDifference(section), "") << section << " signed in again";
  }
}

}  // namespace
}  // namespace game
