// The one popup that greets the player after the first scene opened: a raid report before all,
// then, for a player the rule lets through, the weekly loyalty reward, else the first best offer.

#include "game/view_models/modules/loading/first_popup_opener.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/guards/guard_service.h"
#include "game/models/gameplay/composite_model.h"
#include "game/models/gameplay/modules/loyalty_programs/loyalty_program_settings.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"
#include "game/view_models/modules/loading/first_popup_opener_settings.h"
#include "json/json_main.h"
#include "support/offer_and_loyalty_records.h"
#include "support/static_data_copy.h"
#include "support/view_models/scene_switch_fixture.h"

namespace game {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// SetUpWorld writes the same number as "i":70 into the static offer type. The two must stay equal,
// because the player's offer carries only this id and the reward type is found through it.
constexpr int32_t kFirstOfferType = 70;

// The weekly program's type: steps of 1 and 3 play days, and iteration 1 of days 1 and 2.
constexpr const char* kWeeklyType =
    R"({"i":4,"s":[{"d":{"x":1}},{"d":{"x":3}}],"r":[{"i":1,"s":[{"d":{"a":1}},{"d":{"a":2}}]}]})";

// What one case changes in the world. The defaults give raids on without a report, no weekly
// program and an offer of reward type 0, so an old player gets the GuaranteedOfferPopup and a case
// names only the fields that turn it away from that.
struct FirstWorld {
  bool raidsEnabled = true;
  bool report = false;
  bool weeklyEnabled = true;
  // The player's weekly program (null: no program).
  const char* weekly = nullptr;
  // The reward type of the bank's first best offer (none: no offer).
  std::optional<int32_t> bestOffer = 0;
};

// A case builds its world with SetUpWorld, then calls Ask and compares the names of the opened
// popups. The stamp of the daily rule lives in the local settings, not in the world, so SetUpWorld
// does not reset it; Store and Stored reach it directly.
class FirstPopupOpenerTest : public test::SceneSwitchFixture {
 protected:
  // Can run once per case within a test: it replaces the lists it fills, puts both settings anew
  // and signs the player in again.
  void SetUpWorld(const FirstWorld& world) {
    // The copy is taken of the data now in use, which from the second call on is the result of the
    // previous call.
    auto data = test::CopyStaticData(*statics->Data());
    if (!data->LoyaltyPrograms) data->LoyaltyPrograms.emplace();
    // Drops the program added by a previous call. Without it a table of eight cases would end with
    // eight programs of type 4.
    data->LoyaltyPrograms->All.emplace();
    data->LoyaltyPrograms->All->push_back(test::ReadLoyaltyProgramType(kWeeklyType));
    if (!data->Offers) data->Offers.emplace();
    data->Offers->All.emplace();
    // Featured in line 0 of the best tab's bestsellers.
    data->Offers->All->push_back(test::ReadOfferType(R"({"i":70,"t":)" +
                                                     std::to_string(world.bestOffer.value_or(0)) +
                                                     R"(,"v":{"t":[{"t":0,"s":0,"l":0,"i":0}]}})"));
    statics->Set(data);
    auto raids = std::make_shared<RaidsSettings>();
    raids->Enabled = world.raidsEnabled;
    serverSettings->Put(raids);
    auto loyalty = std::make_shared<LoyaltyProgramSettings>();
    loyalty->NewWeeklyProgramEnabled = world.weeklyEnabled;
    serverSettings->Put(loyalty);
    SignInWorld([&world](UserGameData& player) {
      // Without a report the raids data is present but read from an empty object, so that case
      // covers a missing report and not missing raids data.
      player.RaidsData = json::FromJsonStr<std::shared_ptr<UserRaidsData>>(
          world.report ? R"({"b":{"i":12}})" : "{}");
      player.LoyaltyProgramData = std::make_shared<UserLoyaltyProgramData>();
      player.LoyaltyProgramData->Programs.emplace();
      if (world.weekly) {
        // The key 4 matches "i":4 in kWeeklyType and "t":4 in the programs of the cases; change
        // one and the others must follow.
        player.LoyaltyProgramData->Programs->Set(4, test::ReadLoyaltyProgram(world.weekly));
      }
      player.OffersData = std::make_shared<UserOffersData>();
      player.OffersData->Offers.emplace();
      if (world.bestOffer) {
        auto offer = std::make_shared<Offer>();
        offer->TypeId = OfferTypeId(kFirstOfferType);
        player.OffersData->Offers->push_back(offer);
      }
    });
  }

  // The popups opened by one call at `now`.
  std::vector<std::string> Ask(bool isNewUser, bool firstLoginOnly,
                               base::DateTime now = kFirstDay) {
    // Set before the call, since the daily rule compares the clock's day with the stored stamp.
    clock->Set(now);
    // The records pile up over a test, so only those from this index on belong to this call.
    const size_t before = popups->Records().size();
    {
      // The guard lives in this block only and is gone before the frame runs.
      auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
      opener.TryShowPopup(guard, isNewUser, firstLoginOnly);
    }
    Frame();
    std::vector<std::string> names;
    const auto records = popups->Records();
    for (size_t i = before; i < records.size(); ++i) {
      // Other operations on popups are recorded too; they are skipped here.
      if (records[i].op == "Open") names.push_back(records[i].name);
    }
    // Empties the chain, so that a popup of this call does not stay open into the next case. A
    // test that wants to look at the popup itself has to call the opener directly.
    for (const auto& request : popups->Chain()) popups->Close(request);
    Frame();
    return names;
  }
  static core::Dep<IDynamicLocalSettingsService> Settings() {
    return core::PullRequired<IDynamicLocalSettingsService>();
  }
  // Keeps "no record" apart from any stored date: nullopt means the daily rule has not written a
  // stamp.
  std::optional<base::DateTime> Stored() {
    const auto record = Settings()->Get<FirstPopupOpenerSettings>();
    if (!record) return std::nullopt;
    return record->LastShowDate;
  }
  void Store(base::DateTime lastShowDate) {
    auto record = std::make_shared<FirstPopupOpenerSettings>();
    record->LastShowDate = lastShowDate;
    // Passed as a pointer to const, the same type with which the daily test saves a null to begin
    // a case without a record.
    Settings()->Save(std::shared_ptr<const FirstPopupOpenerSettings>(record));
  }

  // The calls come at 9:30, while the stamp is expected at midnight of that day: a date is stored,
  // not the time of the call.
  static inline const base::DateTime kFirstDay{2026, 1, 5, 9, 30, 0, base::DateTimeKind::Utc};
  static inline const base::DateTime kFirstDayStart{2026, 1, 5, base::DateTimeKind::Utc};
  FirstPopupOpener opener;
};

// The default world holds an offer, so the empty result for a new player without a report shows
// that the player was held back, not that there was nothing to show.
TEST_F(FirstPopupOpenerTest, ARaidReportWinsForEveryPlayerWhileRaidsAreOn) {
  struct RaidCase {
    const char* name;
    FirstWorld world;
    bool isNewUser;
    std::vector<std::string> opened;
  };
  const RaidCase cases[] = {
      {"a report, an old player", {.report = true}, false, {"RaidReportPopup"}},
      {"a report, a new player", {.report = true}, true, {"RaidReportPopup"}},
      {"raids off: the report waits",
       {.raidsEnabled = false, .report = true},
       false,
       {"GuaranteedOfferPopup"}},
      {"no report", {}, false, {"GuaranteedOfferPopup"}},
      {"no report, a new player", {}, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpWorld(c.world);
    // With firstLoginOnly false the stored stamp plays no part, and the check after the loop
    // confirms that these calls write none.
    EXPECT_EQ(Ask(c.isNewUser, false), c.opened);
  }
  EXPECT_EQ(Stored(), std::nullopt) << "without the rule nothing is stored";
}

// An offer is on hand in each case, so GuaranteedOfferPopup here means that the weekly program had
// nothing to claim and the opener went on to the offers.
TEST_F(FirstPopupOpenerTest, TheWeeklyRewardShowsWhileAStepOrADayIsLeftToClaim) {
  struct LoyaltyCase {
    const char* name;
    bool weeklyEnabled;
    const char* weekly;
    std::vector<std::string> opened;
  };
  // In these programs "s" lists the taken steps by index and the inner "d" counts play days. With
  // 3 days and step 0 taken, step 1 (3 days) is reached and open, so the reward shows; with 2 days
  // it is not reached, so the offer does. Iterations work alike: with "t":[0] and 2 days the
  // second day is open, with 1 day nothing is.
  const LoyaltyCase cases[] = {
      {"a completed step not taken", true, R"({"t":4,"d":{"d":1}})", {"LoyaltyProgramPopup"}},
      {"the second step completed, the first taken",
       true,
       R"({"t":4,"s":[0],"d":{"d":3}})",
       {"LoyaltyProgramPopup"}},
      {"every completed step taken, no iteration",
       true,
       R"({"t":4,"s":[0],"d":{"d":2}})",
       {"GuaranteedOfferPopup"}},
      {"a completed iteration day not claimed",
       true,
       R"({"t":4,"s":[0,1],"d":{"d":3},"a":{"i":1,"t":[0],"d":{"a":2}}})",
       {"LoyaltyProgramPopup"}},
      {"every completed iteration day claimed",
       true,
       R"({"t":4,"s":[0,1],"d":{"d":3},"a":{"i":1,"t":[0],"d":{"a":1}}})",
       {"GuaranteedOfferPopup"}},
      {"an iteration the type does not have",
       true,
       R"({"t":4,"s":[0,1],"d":{"d":3},"a":{"i":9,"d":{"a":2}}})",
       {"GuaranteedOfferPopup"}},
      {"the weekly program switched off",
       false,
       R"({"t":4,"d":{"d":1}})",
       {"GuaranteedOfferPopup"}},
      {"no weekly program", true, nullptr, {"GuaranteedOfferPopup"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetUpWorld({.weeklyEnabled = c.weeklyEnabled, .weekly = c.weekly});
    EXPECT_EQ(Ask(false, false), c.opened);
  }
}

// Reward types 0 to 3 have a popup each. Type 4 opens nothing, just as a player without an offer
// sees nothing.
TEST_F(FirstPopupOpenerTest, TheFirstBestOfferOpensThePopupOfItsRewardType) {
  struct OfferCase {
    std::optional<int32_t> rewardType;
    std::vector<std::string> opened;
  };
  const OfferCase cases[] = {
      {0, {"GuaranteedOfferPopup"}},
      {1, {"GachaOfferPopup"}},
      {2, {"RetentionOfferPopup"}},
      {3, {"SingleGachaOfferPopup"}},
      {4, {}},
      {std::nullopt, {}},
  };
  for (const auto& c : cases) {
    // The missing offer is traced as -1, which is no reward type in the table.
    SCOPED_TRACE(c.rewardType.value_or(-1));
    SetUpWorld({.bestOffer = c.rewardType});
    EXPECT_EQ(Ask(false, false), c.opened);
  }
  // The popup carries the offer under the guard, no tab and the daily-reward click.
  SetUpWorld({});
  clock->Set(kFirstDay);
  {
    auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
    // Called directly and not through Ask, which would close the popup before its contents could
    // be read.
    opener.TryShowPopup(guard, false, false);
  }
  Frame();
  ASSERT_EQ(popups->Chain().size(), 1u);
  const auto shown =
      std::dynamic_pointer_cast<GuaranteedOfferPopupNavigation>(popups->Chain()[0]->Navigation());
  // The cast gives null for a navigation of another type, so this also checks which popup was
  // opened.
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->Tab, std::nullopt);
  EXPECT_EQ(shown->Reason.BankClick, BankButtonClickFrom::ClaimedDailyReward);
  EXPECT_EQ(shown->Reason.WindowId, PurchaseWindowId::Bank);
  // The offer is read through a guard, and the one used for the call ended with its block.
  auto guard = static_cast<core::IGuardService<IGameplayModelReadonly>&>(*models).Read();
  ASSERT_NE(shown->Offer.Get(guard), nullptr);
  EXPECT_EQ(shown->Offer.Get(guard)->TypeId, OfferTypeId(kFirstOfferType));
}

// The new-player flag counts only while no stamp exists: a new player is refused on the first call
// ever but let through when a stamp of an earlier day is found.
TEST_F(FirstPopupOpenerTest, OnceADayTheFirstCallOfAUtcDayLetsAPlayerThrough) {
  SetUpWorld({});
  // One millisecond before the day's start is the last moment of the day before, which pins the
  // limit exactly at midnight UTC.
  const base::TimeSpan ms = base::TimeSpan::FromMilliseconds(1);
  struct DayCase {
    const char* name;
    std::optional<base::DateTime> stored;
    bool isNewUser;
    bool opens;
  };
  const DayCase cases[] = {
      {"the first call ever, an old player", std::nullopt, false, true},
      {"the first call ever, a new player", std::nullopt, true, false},
      {"stamped yesterday, a new player", kFirstDayStart - ms, true, true},
      {"stamped today", kFirstDayStart, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Saving a null clears the stamp that the previous case left; otherwise "the first call ever"
    // would find one.
    Settings()->Save(std::shared_ptr<const FirstPopupOpenerSettings>());
    if (c.stored) Store(*c.stored);
    EXPECT_EQ(Ask(c.isNewUser, true).size(), c.opens ? 1u : 0u);
    EXPECT_EQ(Stored(), kFirstDayStart) << "stamped also when it answers false";
    // Later the same day: nothing; the stamp stays.
    EXPECT_THAT(Ask(false, true, kFirstDay + base::TimeSpan::FromHours(14)), IsEmpty());
    EXPECT_EQ(Stored(), kFirstDayStart);
  }
  // The next UTC day lets the player through again.
  EXPECT_THAT(Ask(false, true, kFirstDayStart + base::TimeSpan::FromDays(1)),
              ElementsAre("GuaranteedOfferPopup"));
  EXPECT_EQ(Stored(), kFirstDayStart + base::TimeSpan::FromDays(1));
}

// The report is answered before the daily rule is asked, so the old stamp stays and the day's
// first call is not used up.
TEST_F(FirstPopupOpenerTest, ARaidReportNeverReachesTheDailyStamp) {
  SetUpWorld({.report = true});
  Store(kFirstDayStart - base::TimeSpan::FromDays(3));
  EXPECT_THAT(Ask(false, true), ElementsAre("RaidReportPopup"));
  EXPECT_EQ(Stored(), kFirstDayStart - base::TimeSpan::FromDays(3));
}

}  // namespace
}  // namespace game
