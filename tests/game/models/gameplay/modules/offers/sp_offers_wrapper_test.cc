// The player's shop offers: the bank shop's line layout and sub-tabs, the merge with its trigger
// notices, expiry, progressive steps and the offers section's lookups.

#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/game_settings/user_game_settings_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/offers/events/n_event_offer_expired.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/offers/trigger_offer_added_notification.h"
#include "game/models/gameplay/modules/offers/user_offers_data.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/modules_user.h"
#include "support/scoped_service.h"
#include "support/served_static_data.h"

namespace game {
namespace {

// Exercises the player's offers from their static shop placement to what a bank tab shows, and
// from a server update or expiry to the held list. Static types say where an offer may appear,
// with which template and weight, while the held offers say which types the player has and how
// many purchases are left. The wrapper joins the two on each call, so tests change either side and
// ask again. The static data service must be in place before the player is built, and the helpers
// replace whole records rather than patching them.
const base::DateTime kOffersNow = base::DateTime::FromUnixTimeMilliseconds(1767225600000);

// A static offer type placed in the best tab's bestsellers, `line`, with the template; with a
// weight unless negative.
std::string ShopOfferType(int32_t id, int32_t templateId, int32_t weight, int32_t line = 0,
                          const std::string& extra = "") {
  // ShopOfferType(1, 2, 5) gives {"i":1,"v":{"t":[{"t":0,"s":0,"l":0,"i":2}]},"pr":5}; extra goes
  // in just before the last brace and so needs its own leading comma.
  std::string text = R"({"i":)" + std::to_string(id) + R"(,"v":{"t":[{"t":0,"s":0,"l":)" +
                     std::to_string(line) + R"(,"i":)" + std::to_string(templateId) + "}]}";
  if (weight >= 0) text += R"(,"pr":)" + std::to_string(weight);
  return text + extra + "}";
}

// Members are built in declaration order: the service, its slot, then the player that reads from
// it. Moving the player above the slot would build its wrappers too early.
class SpOffersWrapperTest : public ::testing::Test, protected test::ModulesUserBed {
 protected:
  // The player is built once the static data service is in place: its wrappers pull it then.
  SpOffersWrapperTest() : player(std::make_shared<test::ModulesUser>(model, data)) {
    // The model now answers with this player instead of the one from the base fixture, which stays
    // alive until the destructor.
    model.player = player;
    data->GameSettingsData = std::make_shared<UserGameSettingsData>();
    data->GameSettingsData->InGameNotificationsEnabled = true;
  }
  // Both players are disposed in the destructor's body, while the static data service is still in
  // its slot, since members are destroyed only afterwards.
  ~SpOffersWrapperTest() override {
    player->Dispose();
    user->Dispose();
  }

  SpOffersWrapper& Offers() { return *player->Offers(); }
  // Replaces all static data, so types from an earlier call are gone unless they are listed again.
  void SetTypes(const std::vector<std::string>& types) {
    std::string list;
    for (const auto& type : types) list += (list.empty() ? "" : ",") + type;
    statics->Set(test::ReadStaticData(R"({"t":{"i":[)" + list + "]}}"));
  }
  // The player's offers of the types, each with the given purchases left (-1: unlimited).
  void SetOffers(const std::vector<std::pair<int32_t, int32_t>>& offers) {
    // Makes a new offers part with new Offer objects, so a reference to the earlier list must not
    // be used after this call.
    data->OffersData = std::make_shared<UserOffersData>();
    // An empty list is present, which is not the same as an absent one: an update or a lookup
    // treats the two differently.
    data->OffersData->Offers.emplace();
    for (const auto& [type, left] : offers) {
      auto offer = std::make_shared<Offer>();
      offer->TypeId = static_cast<OfferTypeId>(type);
      if (left >= 0) offer->PurchasesLeft = left;
      data->OffersData->Offers->push_back(offer);
    }
  }
  static std::vector<int32_t> TypesOf(const std::vector<std::shared_ptr<Offer>>& offers) {
    std::vector<int32_t> types;
    for (const auto& offer : offers) types.push_back(static_cast<int32_t>(offer->TypeId));
    return types;
  }
  size_t OffersChanges() const {
    size_t count = 0;
    // Recorded names continue with the argument type, so they are matched by their start; each
    // match adds 1.
    for (const auto& name : events->Recorded())
      count += name.starts_with("OffersWrapper.OnChanged");
    return count;
  }
  // Empties the player's notification queue and keeps the trigger offers' types in order. Other
  // notifications are dropped, so a second call sees only newer ones.
  std::vector<OfferTypeId> TriggerNotices() {
    std::vector<OfferTypeId> types;
    while (auto notification = player->Notifications()->Dequeue()) {
      if (auto trigger =
              std::dynamic_pointer_cast<const TriggerOfferAddedNotification>(notification))
        types.push_back(trigger->TypeId());
    }
    return types;
  }

  std::shared_ptr<StaticDataService> statics = std::make_shared<StaticDataService>();
  core::test::ScopedService<IStaticDataService> staticsSlot{statics};
  std::shared_ptr<test::ModulesUser> player;
};

TEST_F(SpOffersWrapperTest, ALineShowsTheFirstTemplateWithEnoughValidOffersHeaviestFirst) {
  struct Case {
    const char* name;
    std::vector<std::string> types;
    std::vector<std::pair<int32_t, int32_t>> offers;
    OfferTemplateId shown;
    std::vector<int32_t> expected;
  };
  // Template 0 is Featured and needs one offer, 1 is Regular and needs two, 2 is Small and needs
  // three; they are tried in that order. In the second case the lone regular offer is not enough,
  // and of the small weights 1, 4, 3, 2 the top three belong to offers 3, 4 and 5.
  const std::vector<Case> cases = {
      {"a featured offer wins over two regular ones",
       {ShopOfferType(1, 1, 9), ShopOfferType(2, 0, 1), ShopOfferType(3, 1, 9)},
       {{1, -1}, {2, -1}, {3, -1}},
       OfferTemplateId::Featured,
       {2}},
      {"one regular is too few: the three heaviest small ones",
       {ShopOfferType(1, 1, 9), ShopOfferType(2, 2, 1), ShopOfferType(3, 2, 4),
        ShopOfferType(4, 2, 3), ShopOfferType(5, 2, 2)},
       {{1, -1}, {2, -1}, {3, -1}, {4, -1}, {5, -1}},
       OfferTemplateId::Small,
       {3, 4, 5}},
      {"equal weights keep the list order, absent weighs 0",
       {ShopOfferType(1, 2, 5), ShopOfferType(2, 2, -1), ShopOfferType(3, 2, 5)},
       {{1, -1}, {2, -1}, {3, -1}},
       OfferTemplateId::Small,
       {1, 3, 2}},
      {"two small offers fill no template",
       {ShopOfferType(1, 2, 5), ShopOfferType(2, 2, 5)},
       {{1, -1}, {2, -1}},
       OfferTemplateId::None,
       {}},
      {"no purchases left, another line or an unknown type: not shown",
       {ShopOfferType(1, 0, 5), ShopOfferType(2, 0, 5, /*line=*/1), ShopOfferType(4, 1, 0),
        ShopOfferType(5, 1, 0)},
       {{1, 0}, {2, -1}, {3, -1}, {4, 2}, {5, -1}},
       OfferTemplateId::Regular,
       {4, 5}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetTypes(c.types);
    SetOffers(c.offers);
    // Starts from a value that the None case must overwrite, which proves the out parameter is set
    // even when nothing is shown.
    OfferTemplateId shown = OfferTemplateId::Featured;
    const auto offers = Offers().GetTabLineOffers(BankTab::Best, BankSubTab::Bestsellers, 0, shown);
    EXPECT_EQ(shown, c.shown);
    // A line that fills no template gives no list at all, not an empty one.
    ASSERT_EQ(offers.has_value(), !c.expected.empty());
    if (offers) {
      EXPECT_EQ(TypesOf(*offers), c.expected);
    }
  }

  data->OffersData->Offers.reset();
  OfferTemplateId shown = OfferTemplateId::Small;
  EXPECT_FALSE(Offers().GetTabLineOffers(BankTab::Best, BankSubTab::Bestsellers, 0, shown));
  EXPECT_EQ(shown, OfferTemplateId::None);
}

TEST_F(SpOffersWrapperTest, ActiveOffersJoinLinesZeroAndOneAndSubTabsComeFromEveryPlacement) {
  const std::string both = R"({"i":7,"v":{"t":[{"t":0,"s":0,"l":0,"i":0},{"t":0,"s":0,"l":1,)"
                           R"("i":0},{"t":1,"s":2,"l":0,"i":0}]}})";
  SetTypes({both, ShopOfferType(8, 0, 0, /*line=*/1), ShopOfferType(9, 0, 0, /*line=*/2),
            R"({"i":10,"v":{"t":[{"t":1,"s":8,"l":0,"i":0}]}})"});
  SetOffers({{7, -1}, {8, -1}, {9, -1}, {10, -1}});
  EXPECT_EQ(TypesOf(Offers().GetTabActiveOffers(BankTab::Best, BankSubTab::Bestsellers)),
            (std::vector<int32_t>{7}))
      << "line 1 shows the same offer again";
  // Offer 7 has a place in this tab, so the sub-tabs of all its placements count, even armor from
  // the equipment tab. Offer 10 has no place here, so its weapon sub-tab is missing.
  EXPECT_EQ(Offers().GetSubTabs(BankTab::Best),
            (std::vector<BankSubTab>{BankSubTab::Bestsellers, BankSubTab::EquipArmor}));
  EXPECT_EQ(Offers().GetSubTabs(BankTab::Equipment),
            (std::vector<BankSubTab>{BankSubTab::Bestsellers, BankSubTab::EquipArmor,
                                     BankSubTab::EquipWeapon}));
  (*data->OffersData->Offers)[0]->PurchasesLeft = 0;
  // With 7 used up, offers 8 and 9 remain in this tab, and both are bestsellers.
  EXPECT_EQ(Offers().GetSubTabs(BankTab::Best), (std::vector<BankSubTab>{BankSubTab::Bestsellers}));
}

TEST_F(SpOffersWrapperTest, TheLinesFollowEveryChangeOfTheHeldOffersAndTheirTypes) {
  // The placements read once must not outlive what they were read from: records edited, added
  // and removed in place, a record's type changed, the static data replaced.
  SetTypes({ShopOfferType(1, 0, 5), ShopOfferType(2, 0, 9), ShopOfferType(3, 0, 1, /*line=*/1)});
  SetOffers({{1, -1}, {2, 1}});
  // Turns "nothing shown" into an empty list, so each step below can compare plain type ids.
  const auto line = [this](int32_t index) {
    OfferTemplateId shown = OfferTemplateId::None;
    const auto offers =
        Offers().GetTabLineOffers(BankTab::Best, BankSubTab::Bestsellers, index, shown);
    return offers ? TypesOf(*offers) : std::vector<int32_t>{};
  };
  // Refers to the live list, so the edits below reach the wrapper without any call that would
  // announce them.
  auto& held = *data->OffersData->Offers;
  EXPECT_EQ(line(0), (std::vector<int32_t>{2}));

  held[1]->PurchasesLeft = 0;
  EXPECT_EQ(line(0), (std::vector<int32_t>{1})) << "the last purchase used";
  held.erase(held.begin());
  // Offer 2 is still held but has no purchases left, so removing offer 1 empties the line and,
  // below, the tab.
  EXPECT_EQ(line(0), (std::vector<int32_t>{})) << "the record removed";
  EXPECT_EQ(Offers().GetSubTabs(BankTab::Best), (std::vector<BankSubTab>{}));

  auto added = std::make_shared<Offer>();
  added->TypeId = static_cast<OfferTypeId>(3);
  held.push_back(added);
  EXPECT_EQ(line(1), (std::vector<int32_t>{3})) << "a record added";
  added->TypeId = static_cast<OfferTypeId>(1);
  EXPECT_EQ(line(1), (std::vector<int32_t>{})) << "its type changed";
  EXPECT_EQ(line(0), (std::vector<int32_t>{1}));

  SetTypes({ShopOfferType(1, 0, 5, /*line=*/1)});
  EXPECT_EQ(line(0), (std::vector<int32_t>{})) << "the static data replaced";
  EXPECT_EQ(line(1), (std::vector<int32_t>{1}));
  EXPECT_EQ(Offers().GetSubTabs(BankTab::Best), (std::vector<BankSubTab>{BankSubTab::Bestsellers}));
}

TEST_F(SpOffersWrapperTest, TheMergeKeepsMatchedOffersAndAnnouncesAddedAndRemovedOnes) {
  // Only type 2 carries a "g" part, which makes it a trigger offer; the other two must not cause a
  // notice.
  SetTypes(
      {ShopOfferType(1, 0, 0), ShopOfferType(2, 0, 0, 0, R"(,"g":{})"), ShopOfferType(3, 0, 0)});
  SetOffers({{1, 3}, {3, -1}});
  // Taken before the merge, so the comparison below shows whether the held object survived it.
  const auto kept = Offers().One(OfferTypeId::AllInOnePack);

  // Lists 2 before 1 and leaves out 3. The held 1 keeps its place, 2 is added after it and 3 is
  // removed, giving 1, 2.
  UserOffersData incoming = *json::FromJsonStr<UserOffersData>(
      R"({"o":[{"i":2},{"i":1,"l":1,"e":1767225600000}],"d":1767225600000,"s":2})");
  data->OffersData->Update(*player, incoming);
  EXPECT_EQ(TypesOf(*data->OffersData->Offers), (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Offers().One(OfferTypeId::AllInOnePack), kept) << "the same object, updated";
  EXPECT_EQ(kept->PurchasesLeft, 1);
  EXPECT_EQ(kept->ExpireTime, kOffersNow);
  EXPECT_EQ(Offers().UltraShows(), 2);
  EXPECT_EQ(Offers().LastUltraShownTime(), kOffersNow);
  EXPECT_EQ(OffersChanges(), 2u) << "one removed, one added";
  EXPECT_EQ(TriggerNotices(), (std::vector<OfferTypeId>{OfferTypeId::WildlandsWarriorPack}));

  // Without "o" the list is left alone, but the other values are still taken over: the count
  // becomes 5, and the missing "d" clears the last shown time.
  UserOffersData counters = *json::FromJsonStr<UserOffersData>(R"({"s":5})");
  data->OffersData->Update(*player, counters);
  EXPECT_EQ(data->OffersData->Offers->size(), 2u) << "an absent list keeps the held offers";
  EXPECT_EQ(Offers().UltraShows(), 5);
  EXPECT_EQ(Offers().LastUltraShownTime(), std::nullopt);
}

TEST_F(SpOffersWrapperTest, AnOfferExpiresAtItsTimeTheEarliestFirst) {
  // Offer 1 ends in two hours, 2 and 3 both in one, and 4 has no end, so it can never be the one
  // that expires here.
  SetOffers({{1, -1}, {2, -1}, {3, -1}, {4, -1}});
  auto& offers = *data->OffersData->Offers;
  offers[0]->ExpireTime = kOffersNow + base::TimeSpan::FromHours(2);
  offers[1]->ExpireTime = kOffersNow + base::TimeSpan::FromHours(1);
  offers[2]->ExpireTime = kOffersNow + base::TimeSpan::FromHours(1);
  UserOffersData& part = *data->OffersData;
  const base::DateTime target = kOffersNow + base::TimeSpan::FromHours(1);
  // One tick before the earliest end there is no event yet.
  EXPECT_EQ(part.GetNextEvent(model, target - base::TimeSpan::FromTicks(1)), nullptr);

  auto first = part.GetNextEvent(model, target);
  ASSERT_TRUE(first) << "due exactly at the target";
  EXPECT_EQ(first->Time(), target);
  auto* expiry = dynamic_cast<NEventOfferExpired*>(first.get());
  ASSERT_TRUE(expiry);
  // Offers 2 and 3 end together, and the one earlier in the list comes first.
  EXPECT_EQ(expiry->Expired()->TypeId, static_cast<OfferTypeId>(2));
  // Processing the event removes offer 2 from the held list alone, and without raising the change
  // event.
  first->PostProcess(model, target);
  EXPECT_EQ(TypesOf(offers), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(OffersChanges(), 0u);
}

TEST_F(SpOffersWrapperTest, AStepIsJudgedByItsTimeBeforeTheHerosLevel) {
  data->HeroData = std::make_shared<UserHeroData>();
  data->HeroData->Level = 5;
  data->NormalizationTime = kOffersNow;
  struct Case {
    const char* step;
    bool available;
  };
  // The hero is at level 5. Step 0 opens exactly at the current time although level 99 is out of
  // reach, and step 1 stays shut one millisecond before its time although level 1 is met. The
  // level decides only when no time is given, and a step with neither is never open.
  const std::vector<Case> cases = {
      {R"({"d":0,"a":1767225600000,"l":99})", true},
      {R"({"d":1,"a":1767225600001,"l":1})", false},
      {R"({"d":2,"l":5})", true},
      {R"({"d":3,"l":6})", false},
      {R"({"d":4})", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.step);
    const auto step = json::FromJsonStr<OfferProgressStep>(c.step);
    EXPECT_EQ(step->IsAvailable(model), c.available);
    if (c.available) {
      EXPECT_NO_THROW(step->EnsureIsAvailable(model));
    } else {
      try {
        step->EnsureIsAvailable(model);
        // Reached only when nothing was thrown; without it, a check that lets a closed step
        // through would pass unnoticed.
        ADD_FAILURE() << "no failure";
      } catch (const core::LogicException& e) {
        EXPECT_EQ(e.Code(), 205);
        EXPECT_EQ(std::string(e.what()),
                  "Step '" + std::to_string(step->Index) + "' is not available.");
      }
    }
  }
  auto taken = json::FromJsonStr<OfferProgressStep>(R"({"d":6,"t":true})");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { taken->EnsureIsNotTaken(); }),
            "Step '6' is taken.");
}

TEST_F(SpOffersWrapperTest, LookupsNameTheMissingOfferAndTakeTheFirstRow) {
  // Id 3 has two rows, and the first has two prices for count 1. Both lookups take the first
  // match, so the weight 7 and the price id 3 must never show up.
  SetTypes({R"({"i":3,"p":[{"c":0,"p":{"r":{"g":5}}},{"c":1,"p":{"p":2}},{"c":1,"p":{"p":3}}]})",
            R"({"i":3,"pr":7})"});
  SetOffers({{3, -1}});
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { Offers().Required(OfferTypeId::Ultra30D); }),
            "Offer of type 'Ultra30D' was not found.");
  // A value without a name prints as its number.
  EXPECT_EQ(ToString(static_cast<OfferTypeId>(61)), "61");
  const auto type = AsType(OfferTypeId::ToolsPack, *statics);
  ASSERT_TRUE(type);
  EXPECT_FALSE(type->Weight) << "the first row of the id";
  EXPECT_EQ(type->Price(0)->Resources->Crystals, 5);
  EXPECT_EQ(type->Price(1)->PriceId, 2);
  // No price row has count 2, so the lookup gives null rather than the nearest one.
  EXPECT_EQ(type->Price(2), nullptr);

  const auto section = json::FromJsonStr<StaticOfferData>(
      R"({"d":[{"pi":1,"gm":100,"gb":10},{"pi":1,"gm":1}],"u":3})");
  // Payment 1 is listed twice as well; the bonus of 10 comes from the first entry.
  EXPECT_EQ(section->Payment(1)->CrystalsBonus, 10);
  EXPECT_EQ(section->Payment(2), nullptr);
  // This section holds no offer types, so the lookup gives null instead of throwing as Required
  // does.
  EXPECT_EQ(section->One(OfferTypeId::ToolsPack), nullptr);
}

}  // namespace
}  // namespace game
