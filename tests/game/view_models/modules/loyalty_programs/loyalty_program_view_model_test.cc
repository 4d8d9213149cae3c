// The paid loyalty program's screen over a signed-in player: its day rows with their reward cells
// (a chest or its goods, keys and blueprints), the rows' countdown, the information panel's day,
// selected cell and completed states, the takes from a cell, a row and the panel (one request per
// tap), the premium track's marks and the panel's jump when it is bought, and the store price.

#include "game/view_models/modules/loyalty_programs/loyalty_program_view_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/user_bank_storage_data.h"
#include "game/models/gameplay/modules/loyalty_programs/commands/loyalty_reward_cmds.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/models/protocol/cmd_family.h"
#include "game/models/protocol/user_envelope.h"
#include "json/json_main.h"
#include "support/recorded_game_cmds.h"
#include "support/served_static_data.h"
#include "support/view_models/loaded_store.h"
#include "support/view_models/recording_tooltip_service.h"
#include "support/view_models/social_screens_fixture.h"

namespace game {
namespace {

using TakeNetwork = core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, LoyaltyRewardIn>,
                                               FamilyCmdOutput<UserCmdFamily, LoyaltyRewardOut>>;

// Goods: 1 the axe item 3, 2 crystals, 3 the key item 801, 4 the blueprint item 5. Chests: 20
// static of one axe; 21 static of 5 axes and 50 crystals; 22 static of three goods; 23 random
// blueprints of 2 + 3 rolls; 24 static of a key. The paid program: day 1 after 1 day played (20
// free, 21 paid), day 2 after 2 (20, 22), day 3 after 3 (23, 24); the store's price 1 by default,
// price 9 (not in the store) for the second run.
constexpr std::string_view kPaidScreenStatics =
    R"({"d":{"i":[{"i":1,"n":{"c":"Axe"},"d":{"c":"Sharp"},"v":{"i":3}},)"
    R"({"i":2,"n":{"c":"Crystals"},"r":{"r":{"g":1}}},{"i":3,"n":{"c":"Key"},"v":{"i":801}},)"
    R"({"i":4,"n":{"c":"Plan"},"v":{"i":5}}]},)"
    R"("i":{"i":[{"i":3},{"i":801,"k":{}},{"i":5,"b":{}}],"s":[]},)"
    R"("ru":{"i":[{"i":20,"s":true,"r":[{"r":1,"c":[{"i":1,"c":1}]}]},)"
    R"({"i":21,"s":true,"r":[{"r":1,"c":[{"i":1,"c":5},{"i":2,"c":50}]}]},)"
    R"({"i":22,"s":true,"n":{"c":"Big box"},"r":[{"r":1,"c":[{"i":1,"c":1},{"i":2,"c":1},{"i":3,"c":1}]}]},)"
    R"({"i":23,"d":{"c":"Random"},"r":[{"r":2,"c":[{"i":4,"c":1}]},{"r":3,"c":[{"i":4,"c":1}]}]},)"
    R"({"i":24,"s":true,"n":{"c":"Key box"},"r":[{"r":1,"c":[{"i":3,"c":1}]}]}]},)"
    R"("lp":{"t":[{"i":3,"d":1,"p":{"2":9},"s":[)"
    R"({"d":{"x":1},"r":{"c":{"r":20},"p":{"r":21}}},)"
    R"({"d":{"x":2},"r":{"c":{"r":20},"p":{"r":22}}},)"
    R"({"d":{"x":3},"r":{"c":{"r":23},"p":{"r":24}}}]}]}})";

// Signs a player in over the statics above, opens the screen and records the take requests in
// takes, where a test answers them by hand. SignInWith comes before Open, and Open before Row or
// Panel, which dereference the screen.
class LoyaltyProgramScreenTest : public test::SocialScreensFixture {
 protected:
  void SetUp() override {
    // The base comes first, because the factory, the statics and the localization used below
    // belong to it.
    SocialScreensFixture::SetUp();
    // An optional, so that the store is created after the base's set-up and destroyed before its
    // tear-down instead of living as long as the fixture object.
    store.emplace();
    factory->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      // A take request is recorded and left open until the test answers it; any other command
      // fails the test with its tag.
      if (auto made = test::RecordGameCmd(order, takes)) return made;
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return nullptr;
    };
    statics->Set(test::ReadStaticData(kPaidScreenStatics));
    auto settings = std::make_shared<LoyaltyProgramSettings>();
    settings->Enabled = true;
    core::PullRequired<ServerSettingsService>()->Put(settings);
    // Only these templates have texts. A key without one comes out in square brackets, which is
    // why the tests expect names such as "[Axe]" beside headers such as "Day 2".
    localization->texts[std::string(LoyaltyProgramRewardInfo::HeaderUsualKey)] = "Day {0}";
    localization->texts[std::string(LoyaltyProgramRewardInfo::HeaderPremiumKey)] =
        "Premium day {0}";
    localization->texts[std::string(LoyaltyProgramRewardInfo::LoyaltyCompletedKey)] = "Done";
    localization->texts[std::string(LoyaltyRewardItemViewModel::BlueprintChestKey)] =
        "{0} blueprints";
    localization->texts[std::string(LoyaltyRewardItemViewModel::ItemsChestKey)] = "{0} items";
  }
  void TearDown() override {
    // Refuses the takes still open, so that none outlives the test. Answer skips those that were
    // already answered.
    for (auto& network : takes) Answer(*network, false);
    if (screen) {
      // Undone in the reverse of Open: the rows first, while the screen that holds them is still
      // there, then the screen.
      for (const auto& row : screen->LoyaltySteps) row->Disable();
      screen->Disable();
    }
    // The screen goes before the store it takes its price from, and both before the base's
    // services.
    screen.reset();
    store.reset();
    SocialScreensFixture::TearDown();
  }

  // The paid program with `taken` steps taken after `days` days played, in its run `run`.
  void SignInWith(const std::string& taken, int32_t days, bool bought = false, int32_t run = 0) {
    auto data = std::make_shared<UserGameData>();
    // The arguments are pasted into the JSON: SignInWith("0", 2) gives
    // {"l":{"3":{"t":3,"s":[0],"d":{"d":2},"p":false,"i":0}}}. Steps count from 0, so "0" means
    // that day 1 is taken, while days is a plain count.
    data->LoyaltyProgramData = json::FromJsonStr<std::shared_ptr<UserLoyaltyProgramData>>(
        R"({"l":{"3":{"t":3,"s":[)" + taken + R"(],"d":{"d":)" + std::to_string(days) +
        R"(},"p":)" + (bought ? "true" : "false") + R"(,"i":)" + std::to_string(run) + "}}}");
    data->BankStorageData = json::FromJsonStr<std::shared_ptr<UserBankStorageData>>(R"({"b":[]})");
    // Kept so that SetPurchased can change the signed-in player's data later. It doesn't own the
    // data, so it is good only while the model holds it.
    player = data.get();
    SignIn(data);
    ConnectCluster();
    Frame();
  }
  // The screen enabled with its rows, as their views enable them.
  void Open() {
    // The rows come from the screen's Enable and the frame after it, so they can't be enabled any
    // earlier; the second frame lets them fill.
    screen = std::make_shared<LoyaltyProgramViewModel>();
    screen->Enable();
    Frame();
    for (const auto& row : screen->LoyaltySteps) row->Enable();
    Frame();
  }
  // Takes a zero-based index in spite of its name: Row(0) is day 1 and Row(2) is day 3.
  LoyaltyDayStepViewModel& Row(int32_t day) { return *screen->LoyaltySteps.At(day); }
  LoyaltyProgramRewardInfo& Panel() { return *screen->LoyaltyRewardInfo; }

  static void Answer(TakeNetwork& network, bool ok) {
    // A request that was never sent, or was answered before, is left alone, which lets TearDown
    // call this for every recorded take.
    if (!network.input || network.calls.empty()) return;
    if (ok) {
      UserResponseDto<LoyaltyRewardOut> reply;
      reply.UserRevision = 5;
      network.Ok(std::make_shared<FamilyCmdOutput<UserCmdFamily, LoyaltyRewardOut>>(reply));
    } else {
      network.Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
    }
    // Finished follows the outcome in both branches. Clearing the input afterwards marks the
    // request as answered, so it isn't completed twice.
    network.Finished();
    network.input.reset();  // answered
  }
  // Changes the purchase mark inside a model edit and announces it, as the screen follows the
  // change signal and not the data itself. Two frames then let the signal and the updates it
  // causes run.
  void SetPurchased(bool bought) {
    Edit([this, bought](CompositeModel& model) {
      (*player->LoyaltyProgramData->Programs)[3]->IsPurchased = bought;
      model.User().LoyaltyPrograms()->OnChanged.Enqueue();
    });
    Frame();
    Frame();
  }

  std::optional<test::LoadedStore> store;
  std::vector<std::shared_ptr<TakeNetwork>> takes;
  std::shared_ptr<LoyaltyProgramViewModel> screen;
  // Not owned; set by SignInWith and null until then.
  UserGameData* player = nullptr;

 private:
  // Puts a recording tooltip service in place for the fixture's lifetime, since the cells' clicks
  // may ask for a tooltip.
  core::test::ScopedService<core::ITooltipService> _tooltipsSlot{
      std::make_shared<core::test::RecordingTooltipService>()};
};

using RewardKind = LoyaltyRewardType;

TEST_F(LoyaltyProgramScreenTest, TheRowsShowEachDaysRewardsAsChestsOrAsTheirGoods) {
  SignInWith("", 1);
  Open();
  ASSERT_EQ(screen->LoyaltySteps.Count(), 3);
  EXPECT_EQ(Row(0).Day.Value(), "1");
  EXPECT_EQ(Row(2).Day.Value(), "3");
  EXPECT_EQ(screen->Price.Value(), "1,99 €");

  // A static free chest of one good shows the good, named alone for a count of 1.
  const auto& usual = *Row(0).UsualReward;
  EXPECT_EQ(usual.RewardType.Value(), static_cast<int32_t>(RewardKind::BankItemReward));
  EXPECT_EQ(usual.Name.Value(), "[Axe]");
  // The id of the item, 3, and not the id of the goods row that leads to it, which is 1.
  EXPECT_EQ(usual.ItemTypeId->TypeId.Value(), 3);
  EXPECT_TRUE(usual.IsUsual.Value());

  // A static paid chest of two goods gives a cell per good; one of three goods a chest cell.
  ASSERT_EQ(Row(0).PremiumRewards.Count(), 2);
  // The count is put before the name when it is above 1, so chest 21's 5 axes read "5x [Axe]" and
  // chest 20's single axe just "[Axe]".
  EXPECT_EQ(Row(0).PremiumRewards.At(0)->Name.Value(), "5x [Axe]");
  EXPECT_EQ(Row(0).PremiumRewards.At(1)->Name.Value(), "50x [Crystals]");
  EXPECT_EQ(Row(0).PremiumRewards.At(1)->RewardType.Value(),
            static_cast<int32_t>(RewardKind::Resource));
  ASSERT_EQ(Row(1).PremiumRewards.Count(), 1);
  EXPECT_EQ(Row(1).PremiumRewards.At(0)->RewardType.Value(),
            static_cast<int32_t>(RewardKind::ChestReward));
  // A chest cell keeps the chest's own type and counts its goods: chest 22 holds axe, crystals and
  // key, hence "3 items".
  EXPECT_EQ(Row(1).PremiumRewards.At(0)->ChestTypeId.Value(), 22);
  EXPECT_EQ(Row(1).PremiumRewards.At(0)->ShortDescription.Value(), "3 items");

  // A random chest of blueprints counts its rolls; a static chest of a key stays a chest.
  const auto& random = *Row(2).UsualReward;
  EXPECT_EQ(random.RewardType.Value(), static_cast<int32_t>(RewardKind::ChestReward));
  // The two roll groups of chest 23 add up, 2 + 3 = 5, and the number goes into the "{0}
  // blueprints" template.
  EXPECT_EQ(random.Description.Value(), "5 blueprints");
  EXPECT_EQ(random.ShortDescription.Value(), "5 blueprints");
  ASSERT_EQ(Row(2).PremiumRewards.Count(), 1);
  EXPECT_EQ(Row(2).PremiumRewards.At(0)->RewardType.Value(),
            static_cast<int32_t>(RewardKind::ChestReward));
  EXPECT_EQ(Row(2).PremiumRewards.At(0)->Name.Value(), "[Key box]");
}

TEST_F(LoyaltyProgramScreenTest, TheMarksFollowTheGoalsTheTakesAndThePremiumTrack) {
  // Step 0 is taken and two days are played, which puts the three rows in three states: reached
  // and taken, reached and open, not reached.
  SignInWith("0", 2);
  Open();
  struct Expect {
    bool completed, canClaimAll, allClaimed, canClaimUsual, usualClaimed;
  };
  // Takes one entry per day in row order and compares the row's own marks together with those of
  // its free cell; the trace names the zero-based row that failed.
  const auto check = [&](const std::vector<Expect>& rows) {
    for (int32_t day = 0; day < 3; ++day) {
      SCOPED_TRACE(day);
      const auto& e = rows[static_cast<size_t>(day)];
      EXPECT_EQ(Row(day).StepCompleted.Value(), e.completed);
      EXPECT_EQ(Row(day).CanClaimAll.Value(), e.canClaimAll);
      EXPECT_EQ(Row(day).AllRewardClaimed.Value(), e.allClaimed);
      EXPECT_EQ(Row(day).UsualReward->CanClaimeUsual.Value(), e.canClaimUsual);
      EXPECT_EQ(Row(day).UsualReward->UsualClaimed.Value(), e.usualClaimed);
    }
  };
  // Without the premium track the free cells claim; the rows never do.
  check({{true, false, false, false, true},
         {true, false, false, true, false},
         {false, false, false, false, false}});
  EXPECT_FALSE(screen->IsPremiumProgramActive.Value());

  // Buying the track hands the marks over from the cells to the rows. Day 1 goes from usualClaimed
  // to allClaimed, and day 2 from canClaimUsual to canClaimAll; day 3 isn't reached and stays
  // unmarked.
  SetPurchased(true);
  EXPECT_TRUE(screen->IsPremiumProgramActive.Value());
  check({{true, false, true, false, false},
         {true, true, false, false, false},
         {false, false, false, false, false}});
}

TEST_F(LoyaltyProgramScreenTest, OnlyTheNextDayToReachCountsDown) {
  // No day is played yet, so day 1, which needs one, is the next to reach, and day 2 has to wait
  // for it.
  SignInWith("", 0);
  Open();
  // The countdown texts are filled by the tick, so they are read only after one.
  TickAfter(1);
  // The text may be unset as well as empty, and both count as no countdown.
  EXPECT_NE(Row(0).UsualReward->TimeToClaim.Value().value_or(""), "") << "day 1's goal is not met";
  EXPECT_EQ(Row(1).UsualReward->TimeToClaim.Value().value_or(""), "") << "day 1's goal comes first";
  EXPECT_NE(Panel().TimeToClaim.Value().value_or(""), "");
}

TEST_F(LoyaltyProgramScreenTest, ThePanelShowsTheCurrentDayACellOrTheCompletedProgram) {
  SignInWith("0", 2);
  Open();
  EXPECT_EQ(Panel().InfoState.Value(), static_cast<int32_t>(RewardInfoState::RewardDayInfo));
  // Step 0 is taken and day 2 is reached, so the panel opens on step 1, which it shows as day 2.
  EXPECT_EQ(Panel().Header.Value(), "Day 2") << "the day after the taken one";
  EXPECT_TRUE(Panel().CanClaimeReward.Value());
  // Day 2's paid chest has three goods and so takes a single chest cell; day 1's chest of two
  // goods gives the two cells counted further down.
  EXPECT_EQ(Panel().PremiumRewards.Count(), 1);

  // Held apart from the row so that its mark can be read again after the second cell is selected.
  auto first = Row(0).PremiumRewards.At(0);
  first->OnClick();
  EXPECT_TRUE(first->IsSelected.Value());
  EXPECT_EQ(Panel().InfoState.Value(), static_cast<int32_t>(RewardInfoState::ItemInfo));
  EXPECT_EQ(Panel().Header.Value(), "Premium day 1");
  EXPECT_EQ(Panel().SelectedRewardItem->Name.Value(), "5x [Axe]");
  EXPECT_EQ(Panel().PremiumRewards.Count(), 2) << "the cell's day";
  auto second = Row(0).PremiumRewards.At(1);
  second->OnClick();
  EXPECT_FALSE(first->IsSelected.Value()) << "a second cell deselects the first";
  EXPECT_TRUE(second->IsSelected.Value());

  // Buying the track moves the panel back to the current day.
  SetPurchased(true);
  EXPECT_EQ(Panel().InfoState.Value(), static_cast<int32_t>(RewardInfoState::RewardDayInfo));
  // The same day as at the start, but headed from the premium template now that the track is
  // bought.
  EXPECT_EQ(Panel().Header.Value(), "Premium day 2");
  EXPECT_TRUE(Panel().ShowPremiumInClaime.Value());

  {
    // The panel reads through this guard. The block releases it before the checks go on, so that
    // it isn't held longer than the call needs.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    // The steps are 0 to 2, so 3 is one past the last, and that is what stands for a completed
    // program.
    Panel().ShowDayRewardInfo(guard, 3);
  }
  EXPECT_EQ(Panel().InfoState.Value(), static_cast<int32_t>(RewardInfoState::LoyaltyCompleted));
  EXPECT_TRUE(Panel().AllStepsCompleted.Value());
  EXPECT_EQ(Panel().Header.Value(), "Done");
}

TEST_F(LoyaltyProgramScreenTest, EachTakeSendsOneRequestAndMovesThePanelOnItsSuccess) {
  SignInWith("", 3);
  Open();
  Row(0).UsualReward->ClaimUsualReward();
  // The first take is still unanswered, so this tap must be dropped.
  Row(0).UsualReward->ClaimUsualReward();
  ASSERT_EQ(takes.size(), 1u) << "a second tap while the take runs";
  EXPECT_EQ(takes[0]->input->ServerMethod, "LoyaltyProgram.TakeLoyaltyReward");
  EXPECT_EQ(takes[0]->input->Value.Value.Step, 0);
  // Ends the running take, after which the next tap can send again; no step has been taken by it.
  Answer(*takes[0], false);
  Frame();
  EXPECT_EQ(Panel().Header.Value(), "Day 1") << "a refused take leaves the panel";

  Row(1).ClaimPremiumReward();
  ASSERT_EQ(takes.size(), 2u);
  // The request names the zero-based step, so the second row sends 1.
  EXPECT_EQ(takes[1]->input->Value.Value.Step, 1);
  Answer(*takes[1], true);
  Frame();
  Frame();
  // The panel goes on to the day after the one just taken, 2 to 3, and not back to day 1, whose
  // take was refused and is still open.
  EXPECT_EQ(Panel().Header.Value(), "Day 3");

  Panel().ClaimReward();
  ASSERT_EQ(takes.size(), 3u);
  // The panel claims the day it shows, day 3, which is step 2.
  EXPECT_EQ(takes[2]->input->Value.Value.Step, 2);
  Answer(*takes[2], true);
  Frame();
  Frame();
  {
    // Released at the end of the block, before ClaimReward sends or changes anything.
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    // Step 1 was taken above, so the panel now shows a day with nothing left to claim.
    Panel().ShowDayRewardInfo(guard, 1);
  }
  Panel().ClaimReward();
  EXPECT_EQ(takes.size(), 3u) << "a taken day sends nothing";
}

TEST_F(LoyaltyProgramScreenTest, ARunWithoutAStorePriceShowsThePricesErrorAndBuysNothing) {
  // In run 2 the statics' price table {"2":9} replaces the default price with 9, which the loaded
  // store doesn't have.
  SignInWith("", 1, false, 2);
  Open();
  EXPECT_EQ(screen->Price.Value(),
            "[" + std::string(LoyaltyProgramViewModel::LoyaltyProgramHasNoPricesKey) + "]");
  screen->BuyPremiumProgram();
  Frame();
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Error, "Invalid price."));
  // No block of the UI means that the purchase was stopped at the price check and never got under
  // way.
  EXPECT_TRUE(blockUi->Calls().empty());
}

TEST_F(LoyaltyProgramScreenTest, AChestTypeTheStaticDataLacksShowsAnEmptyCellAndTheOthersFill) {
  SignInWith("", 1);
  // The second day's paid chest names a type no row holds.
  std::string changed(kPaidScreenStatics);
  // The pattern is 12 characters long, so exactly the day 2 entry is swapped for type 77. If the
  // statics above lose this text, find returns npos and replace throws std::out_of_range.
  changed.replace(changed.find(R"("p":{"r":22})"), 12, R"("p":{"r":77})");
  statics->Set(test::ReadStaticData(changed));
  // The changed data is set before the screen is opened, as the rows are built from it at that
  // point.
  Open();
  ASSERT_EQ(Row(1).PremiumRewards.Count(), 1);
  // The cell stays in the row, cleared to type 0 and an empty name, so one bad entry takes neither
  // the row nor the later days with it.
  EXPECT_EQ(Row(1).PremiumRewards.At(0)->ChestTypeId.Value(), 0);
  EXPECT_EQ(Row(1).PremiumRewards.At(0)->Name.Value(), "");
  EXPECT_EQ(Row(2).PremiumRewards.Count(), 1);
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Reward chest type 77 is not in the static data."));
}

TEST_F(LoyaltyProgramScreenTest, ATakeFinishingAfterTheScreenClosedTouchesNothingOfIt) {
  SignInWith("", 1);
  Open();
  Panel().ClaimReward();
  ASSERT_EQ(takes.size(), 1u);
  // The screen is closed as in TearDown but with the take still open. Resetting the pointer also
  // makes TearDown pass over it.
  for (const auto& row : screen->LoyaltySteps) row->Disable();
  screen->Disable();
  screen.reset();
  // The success arrives with no screen left, and the two frames let whatever it sets off run to
  // its end.
  Answer(*takes[0], true);
  Frame();
  Frame();
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  EXPECT_TRUE(guard.Model()->User().LoyaltyPrograms()->One(LoyaltyProgramTypeId::Paid)->TakenSteps);
}

}  // namespace
}  // namespace game
