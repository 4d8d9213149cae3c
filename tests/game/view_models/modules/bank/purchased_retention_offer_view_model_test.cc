// A purchased retention offer of the bank storage over the new player: one cell per day, the
// countdown of the first closed day after an open one (to the next midnight UTC, the day read
// again when it ends), a take per press, the day popup of a closed day (closing itself once its
// offer is gone) and the learnt blueprints of a taken day.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/commands/take_progressive_prize_cmd.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/purchased_retention_offer_view_model.h"
#include "json/json_main.h"
#include "support/player_world.h"
#include "support/scene_cmd_fixture.h"
#include "support/served_static_data.h"
#include "support/view_models/bank_screen_records.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

// Purchased offer 5 of type 20 ("Daily pack") with days 1 .. 4, each a prize of one good 1;
// days 1 and 2 open at level 1 (day 1 taken), days 3 and 4 at level 99.
constexpr std::string_view kStorage =
    R"({"o":[{"i":5,"t":20,"rt":2,"r":{"r":{"d":{)"
    R"("1":{"d":1,"p":{"p":{"p":{"i":{"1":1}}}}},"2":{"d":2,"p":{"p":{"p":{"i":{"1":1}}}}},)"
    R"("3":{"d":3,"p":{"p":{"p":{"i":{"1":1}}}}},"4":{"d":4,"p":{"p":{"p":{"i":{"1":1}}}}}}}},)"
    R"("rp":{"d":{"1":{"d":1,"t":true,"l":1},"2":{"d":2,"l":1},"3":{"d":3,"l":99},)"
    R"("4":{"d":4,"l":99}}}},{"i":6,"t":20,"rt":2,"r":{}}]})";

// `player` points into the signed-in data and is edited inside Edit, `server` answers the take
// command, and `row` owns the day cells that the tests press.
class RetentionOfferTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    SocialScreensFixture::SetUp();
    statics->Set(test::ReadStaticData(
        R"({"d":{"i":[{"i":1,"n":{"c":"good 1"},"r":{"r":{"g":1}}}]},"t":{"i":[)"
        R"({"i":20,"t":2,"v":{"n":{"c":"Daily pack"},"d":{"c":"A gift a day"}}}]}})"));
    // Gives the countdown a known format, so 3600 seconds left read "in 3600s".
    localization->texts[RetentionDayProgressViewModel::AvailableInLocalizationKey] = "in {0}";
    // Whether a day is open depends on its required level, so the data is that of a complete new
    // player and not an empty object.
    auto data = test::NewPlayerWorldData();
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(kStorage);
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }
  void TearDown() override {
    // Ends a take that a test left unanswered, before the row and the base fixture go.
    if (server.Sent()) server.Reject();
    row.reset();
    SocialScreensFixture::TearDown();
  }

  core::Guard<IGameplayModelReadonly> Read() {
    return static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  }
  void ShowRow(int64_t id = 5) {
    row = std::make_shared<PurchasedRetentionOfferViewModel>();
    row->Enable();
    {
      // The inner block ends the read guard before the days are enabled and the frame runs.
      auto guard = Read();
      row->Set(guard, core::ModelRef<PurchasedOffer>(
                          guard, guard.Model()->User().BankStorage()->PurchasedOffer(id)));
    }
    // The day cells are the roots of their views, which enable them.
    for (const auto& day : row->Days) day->Enable();
    Frame();
  }
  // Days count from 1 and the collection from 0, so Day(3) reads index 2.
  std::shared_ptr<RetentionDayProgressViewModel> Day(int32_t day) const {
    return row->Days.At(day - 1);
  }
  size_t Takes() const { return test::OrdersTagged(*factory, "TakeProgressivePrize"); }

  UserGameData* player = nullptr;
  test::SceneCmdServer<TakeProgressivePrizeIn, TakeProgressivePrizeOut> server{*factory};
  std::shared_ptr<PurchasedRetentionOfferViewModel> row;
};

TEST_F(RetentionOfferTest, TheFirstClosedDayAfterAnOpenOneCountsDownToMidnight) {
  ShowRow();
  EXPECT_EQ(row->Name.Value(), "[Daily pack]");
  ASSERT_EQ(row->Days.Count(), 4);
  // Day 1 is stored as taken. Day 2 has the same required level, 1, but is not taken, so it can be
  // claimed.
  EXPECT_TRUE(Day(1)->IsTaken.Value());
  EXPECT_TRUE(Day(2)->IsAvailable.Value());
  EXPECT_FALSE(Day(3)->IsAvailable.Value());
  EXPECT_EQ(Day(3)->StaticInfo->Items.Count(), 1);

  clock->SetUtcNow(base::DateTime(2026, 1, 1, 23, 0, 0, base::DateTimeKind::Utc));
  TickAfter(0);
  // From 23:00 to midnight UTC is one hour, 3600 seconds. Day 3 shows it because it is closed and
  // day 2 before it is open.
  EXPECT_EQ(Day(3)->AvailableIn.Value(), "in 3600s");
  // Day 4 is closed too, but so is the day before it, so it shows no countdown.
  EXPECT_EQ(Day(4)->AvailableIn.Value(), "");

  // Less than a second left: no text, and the day is read again.
  clock->SetUtcNow(base::DateTime(2026, 1, 1, 23, 59, 59, base::DateTimeKind::Utc) +
                   base::TimeSpan::FromMilliseconds(500));
  // Half a second is left on the clock. Lowering the required level of day 3 to 1 makes the second
  // reading visible: a cell that kept its old state would still be closed after the tick.
  Edit([this](CompositeModel&) {
    (*player->BankStorageData->PurchasedOffers)[0]->Progress->Steps->operator[](3)->RequiredLevel =
        1;
  });
  TickAfter(0);
  EXPECT_EQ(Day(3)->AvailableIn.Value(), "");
  EXPECT_TRUE(Day(3)->IsAvailable.Value());
}

TEST_F(RetentionOfferTest, NoCellCountsDownWhenTheFirstDayIsClosed) {
  // The keys are day numbers, so steps[1] is day 1. Days 3 and 4 are closed from the start;
  // closing 1 and 2 as well leaves no open day for a countdown to follow.
  Edit([this](CompositeModel&) {
    auto& steps = *(*player->BankStorageData->PurchasedOffers)[0]->Progress->Steps;
    // Day 1 is stored as taken, so this is cleared along with raising its level.
    steps[1]->IsTaken = false;
    steps[1]->RequiredLevel = 99;
    steps[2]->RequiredLevel = 99;
  });
  ShowRow();
  clock->SetUtcNow(base::DateTime(2026, 1, 1, 23, 0, 0, base::DateTimeKind::Utc));
  TickAfter(0);
  for (int32_t day = 1; day <= 4; ++day) EXPECT_EQ(Day(day)->AvailableIn.Value(), "") << day;
}

TEST_F(RetentionOfferTest, AnOpenDayIsTakenOncePerPressAndATakenOneNotAtAll) {
  ShowRow();
  // A taken day ignores the press. The single command counted below therefore belongs to day 2,
  // whose second press is dropped while the first is in progress.
  Day(1)->OnClick();
  Day(2)->OnClick();
  Day(2)->OnClick();
  Frame();
  EXPECT_EQ(Takes(), 1u);
  EXPECT_EQ(server.Method(), "Bank.TakeProgressivePrize");
  // Neither the taken day nor the open one shows the popup that a closed day opens.
  EXPECT_EQ(popups->Current(), nullptr);
}

TEST_F(RetentionOfferTest, AClosedDayOpensItsPopupWhichClosesItselfOnceTheOfferIsGone) {
  ShowRow();
  // Day 3 is closed, so the press leads to its popup and sends no take.
  Day(3)->OnClick();
  Frame();
  const auto navigation = TopPopup<RetentionOfferDayPopupNvigation>();
  ASSERT_NE(navigation, nullptr);
  auto popup = std::make_shared<RetentionOfferDayPopupViewModel>();
  popup->SetNavigation(navigation);
  popup->Enable();
  EXPECT_EQ(popup->OfferName.Value(), "[Daily pack]");
  EXPECT_EQ(popup->OfferDescription.Value(), "[A gift a day]");
  // The popup repeats the contents of the day, here its one good.
  EXPECT_EQ(popup->StaticInfo->Items.Count(), 1);
  // The first way out: the player confirms and the popup closes.
  popup->OnOk();
  Frame();
  EXPECT_EQ(popups->Current(), nullptr);

  Day(4)->OnClick();
  Frame();
  // The second way out: the storage is emptied after the popup was opened but before its view
  // model is enabled. The view model finds no offer and closes the popup itself, with no press.
  Edit([this](CompositeModel&) { player->BankStorageData->PurchasedOffers->clear(); });
  auto gone = std::make_shared<RetentionOfferDayPopupViewModel>();
  gone->SetNavigation(TopPopup<RetentionOfferDayPopupNvigation>());
  gone->Enable();
  Frame();
  EXPECT_EQ(popups->Current(), nullptr);
}

TEST_F(RetentionOfferTest, AnOfferWithoutProgressIsNotShown) {
  // Offer 6 has neither reward days nor progress, so the row logs an error and builds no cells.
  ShowRow(6);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Reward info not valid."));
  EXPECT_EQ(row->Days.Count(), 0);
}

TEST_F(RetentionOfferTest, ATakenDayPassesTheLearntBlueprintsOfEitherResult) {
  UnitedPrizeClaimResult result;
  // With neither result present the answer is no value at all, which differs from an empty list.
  EXPECT_FALSE(RetentionDayRewardViewModel::GetLearnedBlueprints(result).has_value());
  // One of the two results is enough; the secondary one stays null here.
  result.Primary = std::make_shared<PrizeClaimResult>();
  result.Primary->LearntBlueprints = std::vector<BlueprintId>{static_cast<BlueprintId>(7)};
  const auto learnt = RetentionDayRewardViewModel::GetLearnedBlueprints(result);
  ASSERT_TRUE(learnt.has_value());
  EXPECT_EQ(*learnt, std::vector<BlueprintId>{static_cast<BlueprintId>(7)});

  // The popup is given the prize and the day directly. The null in the middle means that it must
  // also cope without a claim result.
  auto navigation = std::make_shared<RetentionOfferDayTakenPopupNavigation>(
      RetentionDayRewardViewModel::RewardDayData{
          json::FromJsonStr<std::shared_ptr<UnitedPrize>>(R"({"p":{"i":{"1":2}}})"), nullptr, 3});
  auto popup = std::make_shared<RetentionOfferDayTakenPopupViewModel>();
  popup->SetNavigation(navigation);
  popup->Enable();
  // No text was registered for this label, so its key comes back in brackets; the registered "in
  // {0}" is used without them.
  EXPECT_EQ(popup->StaticInfo->Name.Value(), "[l10n:bank-from/retention-offer/day#label]");
  EXPECT_EQ(popup->StaticInfo->Items.Count(), 1);
}

TEST_F(RetentionOfferTest, ATakeFinishingAfterItsRowWentTouchesNothingOfIt) {
  // The failing pass comes first because it leaves day 2 open to be taken again; success marks it
  // as taken for good.
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    ShowRow();
    Day(2)->OnClick();
    Frame();
    ASSERT_TRUE(server.Sent());
    // ShowRow enables the cells one by one, so they are disabled the same way and not left to the
    // row.
    for (const auto& day : row->Days) day->Disable();
    row->Disable();
    row.reset();
    if (ok) {
      server.Reply(TakeProgressivePrizeOut{});
    } else {
      server.Reject();
    }
    server.network.reset();
    Frame();
    // The first row is gone, so a new one is built to read what the model made of the answer.
    ShowRow();
    EXPECT_EQ(Day(2)->IsTaken.Value(), ok) << "the model's own outcome";
  }
}

}  // namespace
}  // namespace game
