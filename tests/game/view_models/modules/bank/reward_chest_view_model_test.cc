// A reward chest of the bank storage over a signed-in player: its contents by package in the
// detailed view (the main package apart when there are several), nothing in the list, and one
// opening per press, also after a chest that had gone.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_reward_chest_cmd.h"
#include "game/models/gameplay/modules/bank_storage/static_user_reward_chest_data.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/reward_chest_view_model.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"
#include "support/view_models/bank_screen_records.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// The storage holds one chest, id 7 of type 1. The static data has goods 1 to 3 but no chest
// types, so tests hand a type to the row directly.
class RewardChestTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(
        R"({"d":{"i":[{"i":1,"n":{"c":"good 1"},"r":{"r":{"g":1}}},)"
        R"({"i":2,"n":{"c":"good 2"},"r":{"r":{"g":1}}},{"i":3,"n":{"c":"good 3"},"r":{"r":{"g":1}}}]}})"));
    auto data = std::make_shared<UserGameData>();
    data->BankStorageData =
        json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"c":[{"i":7,"t":1}]})");
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }
  void TearDown() override {
    // Ends an unanswered opening before the row and the base fixture go.
    if (server.Sent()) server.Reject();
    row.reset();
    SocialScreensFixture::TearDown();
  }

  // A chest type of the packages (each a list of good ids, one of each).
  static std::shared_ptr<const RewardChestType> Chest(const std::string& packages) {
    // `packages` must be a complete JSON array, since it is placed as the value of "r".
    return json::FromJsonStr<std::shared_ptr<RewardChestType>>(R"({"i":1,"r":)" + packages + "}");
  }
  // Shows chest 7 whatever the type. `type` may be null when a test just opens the chest, because
  // the command needs nothing but the id.
  void Show(const std::shared_ptr<const RewardChestType>& type, bool detailed) {
    row = std::make_shared<RewardChestViewModel>();
    row->Enable();
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    row->Set(guard, {7, type, "Chest", detailed, false});
  }
  static std::vector<int32_t> Goods(const core::Collection<BankItemViewModel>& rows) {
    std::vector<int32_t> ids;
    // Ids are turned back into plain numbers so that tests can compare them with the JSON they
    // wrote.
    for (const auto& r : rows) ids.push_back(static_cast<int32_t>(r->TypeId()));
    return ids;
  }
  size_t Opens() const { return test::OrdersTagged(*factory, "RewardChest"); }

  UserGameData* player = nullptr;
  test::SceneCmdServer<OpenRewardChestIn, OpenRewardChestOut> server{*factory};
  std::shared_ptr<RewardChestViewModel> row;
};

TEST_F(RewardChestTest, TheDetailedViewListsTheMainPackageApartWhenThereAreSeveral) {
  // A single package is not split: both goods land in Items and the primary list stays empty.
  Show(Chest(R"([{"r":1,"c":[{"i":1,"c":1},{"i":2,"c":1}]}])"), true);
  EXPECT_EQ(Goods(row->Items), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(row->PrimaryItems.Count(), 0);

  // With three packages the first becomes the primary list, and the goods of the other two are
  // joined in order into Items.
  Show(Chest(R"([{"r":1,"c":[{"i":1,"c":1}]},{"r":1,"c":[{"i":2,"c":1}]},)"
             R"({"r":1,"c":[{"i":3,"c":1,"e":2}]}])"),
       true);
  EXPECT_EQ(Goods(row->PrimaryItems), (std::vector<int32_t>{1}));
  EXPECT_EQ(Goods(row->Items), (std::vector<int32_t>{2, 3}));  // a nested chest is a row too
  EXPECT_EQ(row->Name.Value(), "Chest");
  EXPECT_EQ(row->Description.Value(), "");

  // This type has two packages and would be split in the detailed view, but the list form fills
  // neither list.
  Show(Chest(R"([{"r":1,"c":[{"i":1,"c":1}]},{"r":1,"c":[{"i":2,"c":1}]}])"), false);
  EXPECT_EQ(row->Items.Count(), 0);
  EXPECT_EQ(row->PrimaryItems.Count(), 0);
}

TEST_F(RewardChestTest, TwoQuickOpensSendOneCommandAndAGoneChestLeavesTheRowFree) {
  Show(nullptr, false);
  // Keeps the chest so that it can return to the storage further down.
  auto kept = (*player->BankStorageData->Chests)[0];
  Edit([this](CompositeModel&) { player->BankStorageData->Chests->clear(); });
  // The chest is gone, so nothing is sent, and the row must be free again for the presses that
  // follow.
  row->OpenPopup();
  Frame();
  EXPECT_EQ(Opens(), 0u);

  Edit([this, kept](CompositeModel&) { player->BankStorageData->Chests->push_back(kept); });
  row->Open();
  // Open and OpenPopup share one guard against double presses, so together they send a single
  // command.
  row->OpenPopup();
  Frame();
  EXPECT_EQ(Opens(), 1u);
  EXPECT_EQ(server.SentJson(), R"({"i":7})");
  // The failure frees the row; the next press brings the total to 2.
  server.Reject();
  server.network.reset();
  Frame();
  row->Open();
  Frame();
  EXPECT_EQ(Opens(), 2u);
}

TEST_F(RewardChestTest, AnOpeningFinishingAfterItsRowWentTouchesNothingOfIt) {
  // Failure comes first, as it keeps chest 7 in the storage for the successful pass.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    Show(nullptr, false);
    row->Open();
    Frame();
    ASSERT_TRUE(server.Sent());
    // The row is disabled and released while its command is unanswered, so the answer has to
    // finish without it.
    row->Disable();
    row.reset();
    if (ok) {
      server.Reply(OpenRewardChestOut{});
    } else {
      server.Reject();
    }
    server.network.reset();
    Frame();
    // Success removes the only chest and leaves 0; a rejected opening leaves the 1.
    EXPECT_EQ(player->BankStorageData->Chests->size(), ok ? 0u : 1u) << "the model's own outcome";
  }
}

}  // namespace
}  // namespace game
