// The session chest screen over the local server's new player: its status and countdown, the
// cards' cells and names, the pick, one claim at a time and the free opening's guard.

#include "game/view_models/modules/session_chest/session_chest_view_model.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/common/localized_text.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/bank_storage/bank_item_type.h"
#include "game/models/gameplay/modules/bank_storage/static_bank_data.h"
#include "game/models/gameplay/modules/session_chests/commands/session_chest_cmds.h"
#include "game/models/gameplay/modules/session_chests/session_chests_settings.h"
#include "game/models/gameplay/modules/session_chests/static_session_chests_data.h"
#include "game/models/gameplay/modules/session_chests/user_session_chests_data.h"
#include "game/models/gameplay/modules/user_normalization/sp_user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "support/recorded_game_cmds.h"
#include "support/static_data_copy.h"
#include "support/view_models/rewarded_video_fixture.h"

namespace game {
namespace {

using ClaimRewardNetwork =
    core::test::FakeNetworkCmd<FamilyCmdInput<UserCmdFamily, ClaimSessionChestRewardIn>,
                               FamilyCmdOutput<UserCmdFamily, ClaimSessionChestRewardOut>>;

// The defaults describe a player who was never given a chest, and a case names what differs.
// Designated initialisers must follow the declaration order, so reordering these fields breaks the
// cases.
struct ChestWorld {
  bool currentChest = false;
  int32_t givenToday = 0;                                      // of 3 a day
  std::optional<int32_t> chestGivenMinutesAgo = std::nullopt;  // the period is an hour
};

// An empty list leaves its part of the prize unset instead of present and empty, while the prize
// itself is always made. ChestReward({}, {{chestB, 2}, {chestA, 1}}) has no Items, and chestB is
// set before chestA.
std::shared_ptr<SessionChest::Reward> ChestReward(
    const std::vector<std::pair<BankItemTypeId, int32_t>>& items,
    const std::vector<std::pair<RewardChestTypeId, int32_t>>& chests,
    std::optional<RewardChestTypeId> chest = std::nullopt) {
  auto reward = std::make_shared<SessionChest::Reward>();
  reward->Prize = std::make_shared<Prize>();
  if (!items.empty()) {
    reward->Prize->Items.emplace();
    for (const auto& [id, count] : items) reward->Prize->Items->Set(id, count);
  }
  if (!chests.empty()) {
    reward->Prize->Chests.emplace();
    for (const auto& [id, count] : chests) reward->Prize->Chests->Set(id, count);
  }
  reward->Chest = chest;
  return reward;
}

class SessionChestViewModelTest : public test::RewardedVideoFixture {
 protected:
  SessionChestViewModelTest() {
    // The recorders are tried in turn, and a null result means the order is of another kind. What
    // neither takes fails the test, which is how an unwanted request is noticed.
    network->answerWith =
        [this](const NetworkCmdOrder& order) -> std::shared_ptr<core::INetworkCmd> {
      if (auto made = test::RecordGameCmd(order, claims)) return made;
      if (auto made = test::RecordGameCmd(order, rewardClaims)) {
        // Held back so that a claim stays pending across frames until the test ends it.
        rewardClaims.back()->startOnExecute = false;  // started by the test
        return made;
      }
      ADD_FAILURE() << "an unexpected request: " << order.Cmd()->Tag();
      return nullptr;
    };
  }
  void TearDown() override {
    for (const auto& claim : rewardClaims) {
      // A set input marks a claim that was started but not yet ended. Those are refused and
      // finished here; a test that ends its own claim clears the input to be skipped.
      if (!claim->input) continue;
      claim->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
      claim->Finished();
    }
    // The screen is released before the base fixture takes down what it runs on.
    screen.reset();
    RewardedVideoFixture::TearDown();
  }

  void Show(const ChestWorld& world) {
    // The first static data seen is kept, so each later call copies the original and not a version
    // already edited here.
    if (!_served) _served = statics->Data();
    auto data = test::CopyStaticData(*_served);
    StaticSessionChestsData chests;
    // These two values are what the comments on ChestWorld and the expected times in the cases
    // rely on.
    chests.Period = base::TimeSpan::FromHours(1);
    chests.MaxPerDay = 3;
    data->SessionChests = chests;
    statics->Set(data);
    auto switchOn = std::make_shared<SessionChestsSettings>();
    switchOn->Enabled = true;
    serverSettings->Put(switchOn);
    UserGameData* stored = nullptr;
    // The address is kept because the player is filled in later, inside the Edit, once the model's
    // time is known.
    SignInWorld([&](UserGameData& player) { stored = &player; });
    ConnectSegment();
    Edit([&](CompositeModel& model) {
      // Chest times are counted back from the model's own clock, so the expected seconds don't
      // depend on when the test runs.
      now = model.User().Normalization()->Time();
      UserGameData& player = *stored;
      // Replaced on each call, so no chest or given time is left from the previous case.
      player.SessionChestsData = std::make_shared<UserSessionChestsData>();
      if (world.currentChest) {
        player.SessionChestsData->Current = std::make_shared<SessionChest>();
        player.SessionChestsData->Current->Rewards.emplace();
        // The two rewards differ in count alone, 1 and 2, which lets the card test tell the plain
        // name from the quantity format.
        player.SessionChestsData->Current->Rewards->push_back(ChestReward({{firstGood, 1}}, {}));
        player.SessionChestsData->Current->Rewards->push_back(ChestReward({{firstGood, 2}}, {}));
      }
      player.SessionChestsData->TodayGivenTimes = world.givenToday;
      if (world.chestGivenMinutesAgo) {
        player.SessionChestsData->LastGivenTime =
            now - base::TimeSpan::FromMinutes(*world.chestGivenMinutesAgo);
      }
    });
    // Built after the world is in place, so its first refresh already sees the chest data; the
    // Frame lets that refresh settle.
    screen = std::make_shared<SessionChestViewModel>();
    screen->Enable();
    Frame();
  }
  SessionStatus Status() const {
    return static_cast<SessionStatus>(screen->CurrentSessionStatus.Value());
  }
  // The served bank's first good of inventory data, and its name.
  void SetUp() override {
    RewardedVideoFixture::SetUp();
    // Takes the first good having both inventory data and a name, since the cards' names are
    // compared with it.
    for (const auto& good : statics->Data()->Bank->Items) {
      if (good && good->InventoryData && good->Name) {
        firstGood = good->Id;
        firstGoodName = LocalizedText::ToText(good->Name).value_or("");
        break;
      }
    }
  }

  std::vector<std::shared_ptr<ClaimRewardNetwork>> rewardClaims;
  std::shared_ptr<SessionChestViewModel> screen;
  base::DateTime now;
  BankItemTypeId firstGood{};
  std::string firstGoodName;

 private:
  std::shared_ptr<const StaticData> _served;
};

TEST_F(SessionChestViewModelTest, TheStatusAndTheCountdownFollowTheChestsTimes) {
  struct Case {
    std::string name;
    ChestWorld world;
    SessionStatus status;
    std::optional<double> seconds;  // to the next chest; none: to the next day's start
  };
  // With a period of 60 minutes, a chest given 20 minutes ago leaves 60 - 20 = 40 minutes, and one
  // given 70 minutes ago gives -10, which is not raised to 0. In the last case the period is still
  // running too, but 3 of 3 given takes precedence and the wait is for the next day.
  const std::vector<Case> cases = {
      {"never given: watch", {}, SessionStatus::CanWatch, 0},
      {"a current chest: select", {.currentChest = true}, SessionStatus::CanSelect, 0},
      {"in the period: wait",
       {.givenToday = 1, .chestGivenMinutesAgo = 20},
       SessionStatus::WaitForNext,
       40 * 60},
      {"the period over: watch",
       {.givenToday = 1, .chestGivenMinutesAgo = 70},
       SessionStatus::CanWatch,
       -10 * 60},
      {"the daily maximum: the next day",
       {.givenToday = 3, .chestGivenMinutesAgo = 20},
       SessionStatus::WaitForNextDay,
       std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Show(c.world);
    EXPECT_EQ(Status(), c.status);
    EXPECT_EQ(screen->HasCurrentSessionCards.Value(), c.world.currentChest);
    EXPECT_TRUE(screen->NeedToWatchAds.Value()) << "no free-session-chest effect";
    const auto guard = core::PullRequired<core::IGuardService<IGameplayModelReadonly>>()->Read();
    // Date drops the time of day, so this is the span to the next midnight: at 18:00 it is 6
    // hours, or 21600 seconds.
    const double expected =
        c.seconds ? *c.seconds : ((now + base::TimeSpan::FromDays(1)).Date() - now).TotalSeconds();
    EXPECT_NEAR(screen->SecondsToNextChest(*guard.Model()), expected, 0.001);
    // The timer runs for a positive wait only; at 0 or -600 seconds it stays off.
    EXPECT_EQ(screen->NextSessionTimer->IsEnabled.Value(), expected > 0.001) << "the countdown";
    // Stops this screen before the next Show replaces it.
    screen->Disable();
  }
}

TEST_F(SessionChestViewModelTest, CardsShowTheirFirstRewardAndTheirName) {
  struct Case {
    std::string name;
    std::shared_ptr<SessionChest::Reward> reward;
    std::optional<BankItemTypeId> good;
    std::optional<RewardChestTypeId> chest;
    int32_t count;
  };
  const auto chestA = static_cast<RewardChestTypeId>(1);
  const auto chestB = static_cast<RewardChestTypeId>(2);
  // Items come before chests, and chests before the reward's own chest type. "First" means first
  // set, not lowest id: chestB has id 2 and still wins over chestA with id 1.
  const std::vector<Case> cases = {
      {"items and chests: the first item", ChestReward({{firstGood, 4}}, {{chestA, 2}}), firstGood,
       std::nullopt, 4},
      {"only chests: the first chest and its count", ChestReward({}, {{chestB, 2}, {chestA, 1}}),
       std::nullopt, chestB, 2},
      {"no prize entries, a chest type: count 1", ChestReward({}, {}, chestA), std::nullopt, chestA,
       1},
      {"nothing: an empty cell", ChestReward({}, {}), std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cell is worked out from the reward alone, so these cases need no screen or signed-in
    // player.
    const RewardSimpleItemData cell = SessionCardViewModel::CellOf(c.reward.get());
    EXPECT_EQ(cell.BankItemTypeId, c.good);
    EXPECT_EQ(cell.RewardChestTypeId, c.chest);
    EXPECT_EQ(cell.Count, c.count);
  }

  Show({.currentChest = true});
  ASSERT_EQ(screen->SessionCards.Count(), 2);
  EXPECT_EQ(screen->SessionCards.At(0)->Name.Value(), firstGoodName) << "count 1: the name";
  // The expected text is the format's key in brackets, so it proves which format was chosen, not
  // how the final name reads.
  EXPECT_EQ(screen->SessionCards.At(1)->Name.Value(),
            "[" + std::string(SessionCardViewModel::ItemNameQuantityFormatKey) + "]")
      << "count 2: the quantity format";
  EXPECT_EQ(screen->SessionCards.At(1)->Count.Value(), 2);
  // Ids are zero-based positions; the claim sends this number as its index.
  EXPECT_EQ(screen->SessionCards.At(1)->Id(), 1);
}

TEST_F(SessionChestViewModelTest, APickDeselectsTheLastAndOneClaimRunsAtATime) {
  Show({.currentChest = true});
  ASSERT_EQ(screen->SessionCards.Count(), 2);
  const auto first = screen->SessionCards.At(0);
  const auto second = screen->SessionCards.At(1);
  EXPECT_FALSE(screen->AvailableToClaim.Value());
  first->OnClick();
  Frame();
  EXPECT_TRUE(first->IsSelected.Value());
  EXPECT_EQ(Status(), SessionStatus::CanClaim);
  // Picking another card moves the selection, and the status stays at CanClaim throughout.
  second->OnClick();
  Frame();
  EXPECT_FALSE(first->IsSelected.Value());
  EXPECT_TRUE(second->IsSelected.Value());
  EXPECT_EQ(Status(), SessionStatus::CanClaim);
  EXPECT_TRUE(screen->AvailableToClaim.Value());

  // Both clicks come before a Frame, so the second one meets a claim that is still on its way.
  screen->OnClaimClick();
  screen->OnClaimClick();
  Frame();
  ASSERT_EQ(rewardClaims.size(), 1u) << "one claim";
  EXPECT_FALSE(second->IsSelected.Value()) << "deselected when sent";
  EXPECT_FALSE(screen->AvailableToClaim.Value());
  // Starts the held claim by hand and stores its input. Should an assertion stop the test after
  // this, TearDown sees the input and ends the claim.
  rewardClaims[0]->input = rewardClaims[0]->Starting();
  EXPECT_EQ(rewardClaims[0]->input->Value.Value.Index, 1);
  rewardClaims[0]->Error(std::make_exception_ptr(core::LogicException(40, "Rejected")));
  rewardClaims[0]->Finished();
  // The claim has already been refused and finished, so clearing the input keeps TearDown from
  // ending it twice.
  rewardClaims[0]->input = nullptr;
  Frame();
  EXPECT_TRUE(screen->AvailableToClaim.Value()) << "the claim button back after the refusal";
  // The refusal brings the button back but not the pick, which was dropped on sending, so this
  // click has nothing to claim.
  screen->OnClaimClick();
  Frame();
  EXPECT_EQ(rewardClaims.size(), 1u) << "nothing picked";
}

TEST_F(SessionChestViewModelTest, TheFreeOpeningRunsOnlyWhenTheLastRefreshOfferedIt) {
  Show({});
  // The starting point has to hold first: the player may watch an ad, so the refresh has offered
  // no free opening.
  ASSERT_EQ(Status(), SessionStatus::CanWatch);
  // A request would reach the recording network as an unexpected one.
  screen->OnOpenFreeClick();
  // Gives a request made by the click the chance to go out before the unchanged status is checked.
  Frame();
  EXPECT_EQ(Status(), SessionStatus::CanWatch);
}

}  // namespace
}  // namespace game
