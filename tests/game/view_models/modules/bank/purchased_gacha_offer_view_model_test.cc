// A purchased gacha offer of the bank storage over a signed-in player: its row in the list and
// in its popup's detailed view, the scroll limit, one opening per press (also after an offer
// that had gone), the popup closing once its offer is opened, and the reward popup's rows.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/format.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/commands/open_purchased_offer_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/prizes/prize_claim_result.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/purchased_gacha_offer_view_model.h"
#include "json/json_main.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"
#include "support/view_models/bank_screen_records.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// Goods 1 .. 120 named "good N"; offer type 12 a gacha, 13 a guaranteed pack.
std::string GachaStatics() {
  std::string goods;
  for (int32_t id = 1; id <= 120; ++id) {
    // The comma is left out before the first good, since this list starts empty.
    goods += base::Format(R"({0}{{"i":{1},"n":{{"c":"good {1}"}},"r":{{"r":{{"g":1}}}}}})",
                          id == 1 ? "" : ",", id);
  }
  // Type 12 has both a plain and an additional description, so a test can tell which one the view
  // picked. Type 13 has neither.
  return R"({"d":{"i":[)" + goods +
         R"(]},"t":{"i":[)"
         R"({"i":12,"t":1,"v":{"n":{"c":"Gacha"},"d":{"c":"Plain"},"a":{"c":"Many goods"}}},)"
         R"({"i":13,"t":0,"v":{"n":{"c":"Pack"}}}]}})";
}

// A pool of goods first .. first + count - 1.
std::string GachaPoolJson(int32_t first, int32_t count) {
  std::string items;
  // Starting at `first` lets a secondary pool continue after the primary one without sharing ids:
  // first 3 and count 1 give good 3 alone.
  for (int32_t id = first; id < first + count; ++id) {
    items += base::Format(R"({0}{{"i":{1},"c":1}})", id == first ? "" : ",", id);
  }
  return R"({"i":[)" + items + R"(],"c":1})";
}

// Purchased offer 3 of type 12 with `primary` and `secondary` goods; 4 of type 13 without any
// gacha or guaranteed prize.
std::string Storage(int32_t primary, int32_t secondary) {
  // Storage(2, 1) gives offer 3 the primary goods 1 and 2 and the secondary good 3. The two counts
  // together must stay within the 120 goods of the static data.
  return R"({"o":[{"i":3,"t":12,"rt":1,"r":{"g":{"p":)" + GachaPoolJson(1, primary) + R"(,"s":)" +
         GachaPoolJson(primary + 1, secondary) + R"(}}},{"i":4,"t":13,"rt":0,"r":{}}]})";
}

// Tests drive the views by presses, run queued work with Frame, and answer the opening command
// through `server`. They change the player's data inside Edit, reaching it through `player`.
class PurchasedGachaOfferTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(GachaStatics()));
    auto data = std::make_shared<UserGameData>();
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(Storage(2, 1));
    // A plain pointer to the object handed to SignIn below, kept so that tests can edit the
    // storage later. It owns nothing and is valid as long as the signed-in model keeps that
    // object.
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }
  void TearDown() override {
    // A command still waiting for its answer is ended first, before the views and the base fixture
    // go.
    if (server.Sent()) server.Reject();
    row.reset();
    popup.reset();
    SocialScreensFixture::TearDown();
  }

  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  core::ModelRef<PurchasedOffer> Ref(int64_t id) {
    auto guard = Read();
    return core::ModelRef<PurchasedOffer>(guard,
                                          guard.Model()->User().BankStorage()->PurchasedOffer(id));
  }
  // Shows an offer in its list form, the `false` passed to Set. Ref takes a read guard of its own
  // while the one here is held, so the two reads are nested.
  void ShowRow(int64_t id = 3) {
    row = std::make_shared<PurchasedGachaOfferViewModel>();
    row->Enable();
    auto guard = Read();
    row->Set(guard, {Ref(id), false, nullptr});
  }
  // The order matters: the navigation is opened and a frame run so that it becomes the current
  // popup, and then the view model is bound to it and enabled. It shows offer 3 in the detailed
  // form.
  void ShowPopup() {
    auto navigation = std::make_shared<PurchasedGachaOfferPopupNavigation>(Ref(3));
    navigation->Open();
    Frame();
    popup = std::make_shared<PurchasedGachaOfferPopupViewModel>();
    popup->SetNavigation(navigation);
    popup->Enable();
    Frame();
  }
  // Counts the commands sent since the test began, so the number grows over several presses.
  size_t Opens() const { return test::OrdersTagged(*factory, "OpenPurchasedOffer"); }

  UserGameData* player = nullptr;
  // Takes *factory when the fixture is constructed, which is before SetUp runs.
  test::SceneCmdServer<OpenPurchasedOfferIn, OpenPurchasedOfferOut> server{*factory};
  std::shared_ptr<PurchasedGachaOfferViewModel> row;
  std::shared_ptr<PurchasedGachaOfferPopupViewModel> popup;
};

TEST_F(PurchasedGachaOfferTest, TheListRowShowsTheNameOnlyAndThePopupTheRewards) {
  ShowRow();
  EXPECT_EQ(row->Name.Value(), "[Gacha]");
  EXPECT_FALSE(row->Description.Value().has_value());
  // The same offer reads 0 here and 1 in the popup below: the list form leaves the gacha type, the
  // description and the rows unset.
  EXPECT_EQ(row->GachaType.Value(), 0);
  EXPECT_EQ(row->Items.Count(), 0);
  EXPECT_FALSE(row->IsOpened.Value());

  ShowPopup();
  const auto& offer = *popup->Offer;
  EXPECT_EQ(offer.Description.Value(), "[Many goods]");  // a gacha shows its additional text
  EXPECT_EQ(offer.GachaType.Value(), 1);
  ASSERT_EQ(offer.Items.Count(), 3);  // the primary pool, then the secondary
  EXPECT_TRUE(offer.Items.At(0)->IsPrimary.Value());
  EXPECT_FALSE(offer.Items.At(2)->IsPrimary.Value());
  EXPECT_TRUE(offer.ShowItemsScroll.Value());
  popup->Close();
  Frame();
}

// The limit counts both pools together: 100 primary and 10 secondary goods make 110 rows, which
// scroll, while 11 secondary ones make 111, which do not.
TEST_F(PurchasedGachaOfferTest, ThePopupScrollsUpToTheLimitOfRows) {
  for (const auto& [secondary, scrolls] :
       std::vector<std::pair<int32_t, bool>>{{10, true}, {11, false}}) {
    SCOPED_TRACE(secondary);
    // `secondary` is copied by name because it is a structured binding, which a lambda could not
    // capture directly before C++20.
    Edit([this, secondary = secondary](CompositeModel&) {
      player->BankStorageData =
          json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(Storage(100, secondary));
    });
    Frame();
    ShowPopup();
    EXPECT_EQ(popup->Offer->ShowItemsScroll.Value(), scrolls);
    // Closed here so that the next pass opens its popup with no other one on screen.
    popup->Close();
    Frame();
  }
}

TEST_F(PurchasedGachaOfferTest, AnOfferWithoutAGachaOrGuaranteedPrizeShowsNothing) {
  // Offer 4 has an empty reward. The view logs an error and stops before it sets even the name.
  ShowRow(4);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Reward info not valid."));
  EXPECT_FALSE(row->Name.Value().has_value());
}

TEST_F(PurchasedGachaOfferTest, TwoQuickOpensSendOneCommandAndAFailureAllowsAnother) {
  ShowRow();
  row->Open();
  // The second press comes before any frame has run, so the view itself has to remember that an
  // opening is under way.
  row->Open();
  Frame();
  EXPECT_EQ(Opens(), 1u);
  // The command names the purchased offer, id 3, and not its type 12.
  EXPECT_EQ(server.SentJson(), R"({"i":3})");
  // A failed answer must release the row, or the press below would be ignored and the count would
  // stay at 1.
  server.Reject();
  server.network.reset();
  Frame();
  row->Open();
  Frame();
  EXPECT_EQ(Opens(), 2u);
}

TEST_F(PurchasedGachaOfferTest, AnOpeningOfAGoneOfferSendsNothingAndLeavesTheRowFree) {
  ShowRow();
  // Keeps the offer alive while it is out of the storage, so the same one can be put back.
  auto kept = (*player->BankStorageData->PurchasedOffers)[0];
  Edit([this](CompositeModel&) {
    player->BankStorageData->PurchasedOffers->erase(
        player->BankStorageData->PurchasedOffers->begin());
  });
  // The offer is no longer in the storage, so the press ends without a command. It must also
  // release the row, which the second press proves once the offer is back.
  row->Open();
  Frame();
  EXPECT_EQ(Opens(), 0u);
  Edit([this, kept](CompositeModel&) {
    player->BankStorageData->PurchasedOffers->insert(
        player->BankStorageData->PurchasedOffers->begin(), kept);
  });
  row->Open();
  Frame();
  EXPECT_EQ(Opens(), 1u);
}

TEST_F(PurchasedGachaOfferTest, ThePopupClosesOnceItsOfferIsOpened) {
  ShowPopup();
  ASSERT_NE(popups->Current(), nullptr);
  popup->Offer->Open();
  Frame();
  // A successful answer takes the offer out of the storage; the popup notices this and closes
  // without a call to Close.
  server.Reply(OpenPurchasedOfferOut{});
  server.network.reset();
  Frame();
  EXPECT_EQ(popups->Current(), nullptr);
}

TEST_F(PurchasedGachaOfferTest, TheRewardPopupListsBothPrizes) {
  auto navigation = std::make_shared<RewardGachaOfferNavigation>();
  navigation->Prize =
      json::FromJsonStr<std::shared_ptr<UnitedPrize>>(R"({"p":{"i":{"1":2}},"s":{"i":{"5":1}}})");
  auto result = std::make_shared<UnitedPrizeClaimResult>();
  result->Primary = std::make_shared<PrizeClaimResult>();
  // The list of learnt blueprints is present but empty. The secondary result is left null, which
  // the popup has to accept.
  result->Primary->LearntBlueprints.emplace();
  navigation->Result = result;
  auto reward = std::make_shared<RewardGachaOfferViewModel>();
  reward->SetNavigation(navigation);
  reward->Enable();
  // The rows come from the prize and not from the claim result: good 1 of the primary part, then
  // good 5 of the secondary.
  ASSERT_EQ(reward->Items.Count(), 2);
  EXPECT_TRUE(reward->Items.At(0)->IsPrimary.Value());
  EXPECT_FALSE(reward->Items.At(1)->IsPrimary.Value());
}

TEST_F(PurchasedGachaOfferTest, AnOpeningFinishingAfterItsPopupClosedTouchesNothingOfIt) {
  // Failure has to come first. It leaves offer 3 in the storage for the second pass, while success
  // removes it.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    ShowPopup();
    popup->Offer->Open();
    Frame();
    ASSERT_TRUE(server.Sent());
    // The popup is closed, disabled and released while the command is still unanswered, so the
    // answer arrives with no view left to report to.
    popup->Close();
    popup->Disable();
    popup.reset();
    Frame();
    if (ok) {
      server.Reply(OpenPurchasedOfferOut{});
    } else {
      server.Reject();
    }
    server.network.reset();
    Frame();
    EXPECT_EQ(popups->Current(), nullptr);
    auto guard = Read();
    // Offer 3 is gone exactly when the command succeeded, so the model finishes its work even
    // without the view.
    EXPECT_EQ(guard.Model()->User().BankStorage()->PurchasedOffer(3) == nullptr, ok)
        << "the model's own outcome";
  }
}

}  // namespace
}  // namespace game
