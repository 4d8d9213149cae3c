// The player's effects: the records and their parts as they travel, the lookups, the applying,
// adding and removing rules, the merge and the hash.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "json/json_main.h"
#include "support/error_text.h"
#include "support/hero_fixture.h"
#include "support/log_capture.h"

namespace game {
namespace {

using base::TimeSpan;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Loads effect lists into the player's record as JSON, acts on them through the wrapper, the
// effect types or the record itself, and compares the resulting ids, parts, counters and queued
// events. The clock is pinned to one moment, so start and finish times can be checked exactly.
// Effects applied through the wrapper depend on a row for their type in the static data and take
// their id from the record's counter. Reading the events also drains them, so each event check
// covers just the steps since the previous one.
constexpr const char* kEffectsChanged = "EffectsWrapper.OnChanged(IGameplayModelReadonly)";

// 2026-12-28 10:00:00 UTC, in the records' milliseconds.
const base::DateTime kEffectsNow = base::DateTime(2026, 12, 28, 10, 0, 0);
// Gives Unix milliseconds as text, ready to be pasted into a record's start or finish; an offset
// of 2 h adds 7,200,000.
std::string EffectsMs(TimeSpan offset = {}) {
  return std::to_string((kEffectsNow + offset).ToUnixTimeMilliseconds());
}

// The fourteen types: HealthRegen ticks every 10 s; a type 40 ticking every 0 s.
constexpr const char* kEffectTypes =
    R"({"t":{"1":{"i":1},"2":{"i":2},"3":{"i":3,"t":{"p":10}},"4":{"i":4},"5":{"i":5},)"
    R"("6":{"i":6},"7":{"i":7},"8":{"i":8},"9":{"i":9},"10":{"i":10},"11":{"i":11},)"
    R"("12":{"i":12,"d":{"n":"free chest"}},"10001":{"i":10001},"10002":{"i":10002}}})";

// Each test starts with the effect types loaded, the model clock at kEffectsNow and an empty list
// whose next id is 1.
class EffectsWrapperTest : public test::HeroFixture {
 protected:
  EffectsWrapperTest() {
    SetStatic(std::string(R"({"h":)") + test::kHeroLevels + R"(,"ef":)" + kEffectTypes + "}");
    // Effects applied without an explicit time start at this clock, so it must be set before a
    // test applies one.
    data->NormalizationTime = kEffectsNow;
    SetEffects(R"({"n":1,"e":[]})");
  }

  // The fatal assertion returns from this function only, and it needs a void function, which is
  // why the constructor calls this instead of asserting itself. The text is printed on failure to
  // show which list did not parse.
  void SetEffects(const std::string& json) {
    data->EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(json);
    ASSERT_NE(data->EffectData, nullptr) << json;
  }
  SpEffectsWrapper& Effects() { return *user->Effects(); }
  // Ids come in list order, so the ElementsAre checks fix the order as well as the membership.
  std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (const auto& effect : Effects().All()) ids.push_back(effect->Id);
    return ids;
  }
  // The events queued since the last call.
  std::vector<std::string> TakeEvents() {
    // The events are copied out before delivery, because delivering empties the queue.
    auto recorded = modelEvents->Recorded();
    modelEvents->Deliver();
    return recorded;
  }
};

TEST_F(EffectsWrapperTest, EachPartAdjustsItsValueAsItsTypeSays) {
  using Select = std::function<const IEffect&(const IEffectsWrapperReadonly&)>;
  struct Case {
    const char* part;  // the part as the record carries it
    Select select;
    double in;
    double out;
  };
  const Case cases[] = {
      {R"("e":{"v":0.5})", [](auto& e) -> auto& {return e.One(&Effect::Experience);
}
, 10, 15
}  // namespace
, {R"("r":{"v":0.25})", [](auto& e) -> auto& {return e.One(&Effect::EnergyConsumption);
}  // namespace game
, 8, 6
}
, {R"("y":{"v":0.2})", [](auto& e) -> auto& {return e.One(&Effect::Repair);
}
, 10, 12
}
, {R"("x":{"v":0.5})", [](auto& e) -> auto& {return e.One(&Effect::ChallengePoints);
}
, 10, 15
}
, {R"("d":{"v":1})", [](auto& e) -> auto& {return e.One(&Effect::HungerRecovery);
}
, 10, 20
}
, {R"("w":{"v":1})", [](auto& e) -> auto& {return e.One(&Effect::ThirstRecovery);
}
, 10, 20
}
, {R"("a":{"v":1})", [](auto& e) -> auto& {return e.One(&Effect::HealthRecovery);
}
, 10, 20
}
, {R"("l":{"v":0.1})", [](auto& e) -> auto& {return e.One(&Effect::ReputationIncrease);
}
, 10, 11
}
,
    // No 1 added.
    {R"("n":{"c":1.5})", [](auto& e) -> auto& {return e.One(&Effect::CurseIncomeIncrease);
}
, 10, 15
}
, {R"("z":{"x":2})", [](auto& e) -> auto& {return e.One(&Effect::ThirstCostIncrease);
}
, 10, 20
}
,
}
;
for (const Case& c : cases) {
  SCOPED_TRACE(c.part);
  // Effect 1 lacks the part and comes first, so the lookup has to walk past it. Effect 2 has type
  // 1 in every case, whatever part it carries, which shows that the lookup goes by the part and
  // not by the type.
  SetEffects(R"({"n":3,"e":[{"i":1,"p":2,"s":0},{"i":2,"p":1,"s":0,)" + std::string(c.part) +
             "}]}");
  // Most parts scale by one plus their value: repair 0.2 turns 10 into 10 * 1.2 = 12. Energy
  // consumption scales down, 8 * (1 - 0.25) = 6, and the curse and thirst cost parts multiply
  // directly, 10 * 1.5 = 15. The tolerance absorbs rounding in these products.
  EXPECT_NEAR(Affected(c.select(Effects()), c.in), c.out, 1e-9);
  // Without the part the value stays.
  SetEffects(R"({"n":3,"e":[{"i":1,"p":2,"s":0}]})");
  // The comparison is exact here, since a value that no effect touches must come back as it went
  // in.
  EXPECT_EQ(Affected(c.select(Effects()), c.in), c.in);
}
}

TEST_F(EffectsWrapperTest, OnlyTheFirstEffectWithThePartCountsAndLookupsFollowTheList) {
  SetEffects(R"({"n":9,"e":[{"i":4,"p":5,"s":0,"y":{"v":1}},{"i":7,"p":5,"s":0,"y":{"v":3}},)"
             R"({"i":8,"p":7,"s":0,"v":{"v":0.4}}]})");
  // Only effect 4 counts: 10 * (1 + 1) = 20. Adding in effect 7 would give 50, and compounding the
  // two would give 80.
  EXPECT_EQ(Affected(Effects().One(&Effect::Repair), 10), 20);
  EXPECT_EQ(Effects().One(EffectTypeId::RepairIncrease)->Id, 4);
  EXPECT_EQ(Effects().One(8)->Visibility->Value, 0.4);
  // One answers null for an unknown id, while Required throws, so callers of One must check the
  // result.
  EXPECT_EQ(Effects().One(5), nullptr);
  EXPECT_EQ(Effects().Of(EffectTypeId::RepairIncrease).size(), 2u);
  EXPECT_TRUE(Effects().Have(EffectTypeId::VisibilityReduce));
  EXPECT_FALSE(Effects().Have(EffectTypeId::HealthRegen));
  EXPECT_EQ(Effects().Required(7)->Id, 7);
  EXPECT_EQ(test_support::ErrorText<core::LogicException>([&] { (void)Effects().Required(5); }),
            "Effect with id '5' was not found.");
  EXPECT_EQ(test_support::ErrorText<core::LogicException>(
                [&] { (void)Effects().Required(EffectTypeId::FreeSessionChest); }),
            "Effect of type 'FreeSessionChest' was not found.");
  // ErrorText yields only the message, so the exception is caught a second time to read its code.
  try {
    (void)Effects().Required(5);
  } catch (const core::LogicException& e) {
    EXPECT_EQ(e.Code(), 0);
  }
  // Without the part every lookup answers nothing.
  data->EffectData = nullptr;
  EXPECT_THAT(Effects().All(), IsEmpty());
  // Even with no effect data at all, the lookup by part gives something that Affected can use, and
  // it leaves the 10 alone.
  EXPECT_EQ(Affected(Effects().One(&Effect::Repair), 10), 10);
}

TEST_F(EffectsWrapperTest, ApplyingStacksTicksAndExtendsTheRestAndQueuesAChangeEachTime) {
  // A repair effect with 2 h left, a visibility effect without a finish.
  SetEffects(R"({"n":3,"e":[{"i":1,"p":5,"s":)" + EffectsMs() + R"(,"f":)" +
             EffectsMs(TimeSpan::FromHours(2)) + R"(,"y":{"v":0.3}},)" +
             R"({"i":2,"p":7,"s":0,"v":{"v":0.1}}]})");

  // Extended by the duration, the first power kept.
  Effects().Apply(EffectTypeId::RepairIncrease, 0.9, TimeSpan::FromHours(1));
  // The repair type is already in the list, so applying it again adds no record.
  EXPECT_THAT(Ids(), ElementsAre(1, 2));
  // The hour is added to the old finish, 2 h + 1 h = 3 h from the clock; counting from the moment
  // of applying would have given 1 h.
  EXPECT_EQ(Effects().One(1)->FinishTime, kEffectsNow + TimeSpan::FromHours(3));
  EXPECT_EQ(Effects().One(1)->Repair->Multiplier, 0.3);
  // Without a finish, or without a duration: unchanged.
  Effects().Apply(EffectTypeId::VisibilityReduce, 0.5, TimeSpan::FromHours(1));
  EXPECT_FALSE(Effects().One(2)->FinishTime);
  EXPECT_EQ(Effects().One(2)->Visibility->Value, 0.1);
  Effects().Apply(EffectTypeId::RepairIncrease, 0.9, std::nullopt);
  EXPECT_EQ(Effects().One(1)->FinishTime, kEffectsNow + TimeSpan::FromHours(3));
  // Three calls queue three events, although the last two altered nothing in the records.
  EXPECT_THAT(TakeEvents(), ElementsAre(kEffectsChanged, kEffectsChanged, kEffectsChanged));

  // A new type is a new record at the model clock with the next id.
  Effects().Apply(EffectTypeId::CurseIncomeIncrease, 1.5, std::nullopt);
  const auto curse = Effects().One(EffectTypeId::CurseIncomeIncrease);
  // The new record takes the counter's value, 3, and the counter then moves on to 4.
  EXPECT_EQ(curse->Id, 3);
  EXPECT_EQ(curse->StartTime, kEffectsNow);
  EXPECT_FALSE(curse->FinishTime);
  // Type 10001 has no period in the static data, so its record gets no tick state.
  EXPECT_FALSE(curse->IsTickable());
  EXPECT_EQ(curse->CurseIncomeIncrease->Multiplier, 1.5);
  EXPECT_EQ(data->EffectData->NextId, 4);

  // A ticking type stacks: each record has its own id and tick state, and the power is spread
  // over the ticks of the duration (60 / (60 s / 10 s)).
  const auto later = kEffectsNow + TimeSpan::FromSeconds(5);
  // An explicit time replaces the model clock, so the finish below is measured from `later` and
  // not from kEffectsNow.
  Effects().Apply(EffectTypeId::HealthRegen, 60, TimeSpan::FromSeconds(60), later);
  Effects().Apply(EffectTypeId::HealthRegen, 30, TimeSpan::FromSeconds(20), later);
  const auto regens = Effects().Of(EffectTypeId::HealthRegen);
  ASSERT_EQ(regens.size(), 2u);
  EXPECT_EQ(regens[0]->Id, 4);
  EXPECT_EQ(regens[1]->Id, 5);
  EXPECT_EQ(regens[0]->Health->Value, 10);
  // 20 s at one tick every 10 s is 2 ticks, so a power of 30 becomes 15 a tick.
  EXPECT_EQ(regens[1]->Health->Value, 15);
  EXPECT_EQ(regens[0]->FinishTime, later + TimeSpan::FromSeconds(60));
  ASSERT_TRUE(regens[0]->IsTickable());
  // The tick states must be separate objects: with a shared one, a tick of the first record would
  // also move the last tick time of the second.
  EXPECT_NE(regens[0]->TickableInfo, regens[1]->TickableInfo);
  EXPECT_FALSE(regens[0]->TickableInfo->LastTickTime);
  // The earlier events were already taken, so these three belong to the curse and the two
  // regenerations.
  EXPECT_THAT(TakeEvents(), ElementsAre(kEffectsChanged, kEffectsChanged, kEffectsChanged));
}

// HealthRegen is left out of the table because it cannot be built without a duration; the next
// test covers it.
TEST_F(EffectsWrapperTest, EveryTypeBuildsItsOwnPartAndTwoBuildNone) {
  struct Case {
    EffectTypeId type;
    std::string json;  // the record's parts as written
  };
  const Case cases[] = {
      {EffectTypeId::ExperienceIncrease, R"("e":{"v":0.5})"},
      {EffectTypeId::AttackIncrease, ""},
      {EffectTypeId::EnergyConsumptionReduce, R"("r":{"v":0.5})"},
      {EffectTypeId::RepairIncrease, R"("y":{"v":0.5})"},
      {EffectTypeId::ChallengePointsIncrease, R"("x":{"v":0.5})"},
      {EffectTypeId::VisibilityReduce, R"("v":{"v":0.5})"},
      {EffectTypeId::HungerRecovery, R"("d":{"v":0.5})"},
      {EffectTypeId::ThirstRecovery, R"("w":{"v":0.5})"},
      {EffectTypeId::HealthRecovery, R"("a":{"v":0.5})"},
      {EffectTypeId::ReputationIncrease, R"("l":{"v":0.5})"},
      {EffectTypeId::FreeSessionChest, ""},
      {EffectTypeId::CurseIncomeIncrease, R"("n":{"c":0.5})"},
      {EffectTypeId::ThirstCostIncrease, R"("z":{"x":0.5})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.type));
    // Setting the id alone is enough: New picks the part from the type id and needs no row from
    // the static data.
    EffectType type;
    type.Id = c.type;
    const auto effect = type.New(kEffectsNow, std::nullopt, 0.5);
    std::string expected = R"({"i":0,"p":)" + std::to_string(static_cast<int32_t>(c.type)) +
                           R"(,"u":0,"s":)" + EffectsMs();
    if (!c.json.empty()) expected += "," + c.json;
    // The whole text is compared, so a stray extra part, a finish written without a duration or a
    // changed member order would fail too. The id is still 0, since New does not number the
    // record.
    EXPECT_EQ(json::ToJsonStr(*effect), expected + "}");
  }
}

TEST_F(EffectsWrapperTest, AHealthRegenerationNeedsADurationAndStoresNothingForNoTicks) {
  EffectType regen = *json::FromJsonStr<EffectType>(R"({"i":3,"t":{"p":10}})");
  // The power is spread over the ticks of the duration, so without a duration there is nothing to
  // divide by and New throws.
  EXPECT_THROW((void)regen.New(kEffectsNow, std::nullopt, 60), base::ArgumentException);
  // A zero or negative duration holds no ticks; the stored value is then 0 instead of the result
  // of a division by zero.
  EXPECT_EQ(regen.New(kEffectsNow, TimeSpan(), 60)->Health->Value, 0);
  EXPECT_EQ(regen.New(kEffectsNow, TimeSpan::FromSeconds(-5), 60)->Health->Value, 0);
  // A period below a millisecond never ticks: its records still expire.
  regen.TickableInfo->PeriodSeconds = 0;
  EXPECT_FALSE(regen.TickPeriod());
  const auto still = regen.New(kEffectsNow, TimeSpan::FromSeconds(60), 60);
  // The row still has its tick information, so the record counts as tickable although no tick will
  // ever come.
  EXPECT_TRUE(still->IsTickable());
  EXPECT_EQ(still->Health->Value, 0);
  EXPECT_EQ(still->FinishTime, kEffectsNow + TimeSpan::FromSeconds(60));
  // A row without a period keeps the power.
  regen.TickableInfo = nullptr;
  EXPECT_EQ(regen.New(kEffectsNow, TimeSpan::FromSeconds(60), 60)->Health->Value, 60);
  // Periods in whole milliseconds, halves away from zero.
  EXPECT_EQ(json::FromJsonStr<TickableEffectTypeInfo>(R"({"p":0.0125})")->Period(),
            TimeSpan::FromMilliseconds(13));
}

TEST_F(EffectsWrapperTest, ATypeWithoutARowAddsNothingAndACounterBehindItsListChangesNothing) {
  // The capture has to exist before Apply runs, or the warning would be missed.
  test_support::LogCapture logs;
  // The static data is replaced by one without any effect types, so the lookup of the repair row
  // fails.
  SetStatic(std::string(R"({"h":)") + test::kHeroLevels + "}");
  Effects().Apply(EffectTypeId::RepairIncrease, 0.5, std::nullopt);
  EXPECT_THAT(Ids(), IsEmpty());
  EXPECT_TRUE(logs.Contains(logging::LoggingLevel::Warn,
                            "Effect type 'RepairIncrease' was not found: nothing applied."));

  // The counter says 2 while the list already holds id 2, so the next effect added would duplicate
  // an id.
  SetEffects(R"({"n":2,"e":[{"i":2,"p":5,"s":0}]})");
  auto effect = std::make_shared<Effect>();
  EXPECT_EQ(
      test_support::ErrorText<base::InvalidOperationException>([&] { Effects().Add(effect); }),
      "The effects already hold an effect with id '2'.");
  EXPECT_THAT(Ids(), ElementsAre(2));
  // The failed Add leaves the counter where it was, so trying again fails in the same way.
  EXPECT_EQ(data->EffectData->NextId, 2);
  // No events were taken before this, so it covers both the Apply without a row and the refused
  // Add.
  EXPECT_THAT(TakeEvents(), IsEmpty());
  data->EffectData = nullptr;
  // Add does not create a missing effects part; it throws.
  EXPECT_THROW(Effects().Add(effect), base::InvalidOperationException);
}

TEST_F(EffectsWrapperTest, RemovingByTypeTakesEveryRecordOfItAndByRecordThatOne) {
  SetEffects(R"({"n":5,"e":[{"i":1,"p":3,"s":0},{"i":2,"p":5,"s":0},{"i":3,"p":3,"s":0},)"
             R"({"i":4,"p":5,"s":0}]})");
  Effects().Remove(EffectTypeId::HealthRegen);
  EXPECT_THAT(Ids(), ElementsAre(2, 4));
  Effects().Remove(*Effects().One(4));
  EXPECT_THAT(Ids(), ElementsAre(2));
  // The removal by type took two records but queued one event, and the removal by record queued
  // the other.
  EXPECT_THAT(TakeEvents(), ElementsAre(kEffectsChanged, kEffectsChanged));
}

TEST_F(EffectsWrapperTest, AServerUpdateReplacesTheListAndTheCounterAndQueuesAChange) {
  SetEffects(R"({"n":3,"e":[{"i":1,"p":3,"s":0},{"i":2,"p":5,"s":0}]})");
  // The pointer is kept to show that the update fills the existing object in place, so whoever
  // holds it sees the new list.
  const auto held = data->EffectData;
  auto incoming = json::FromJsonStr<UserEffectData>(R"({"n":8,"e":[{"i":7,"p":1,"s":0}]})");
  held->Update(*user, *incoming);
  EXPECT_EQ(data->EffectData, held);
  // The counter is taken from the incoming data, 8 instead of 3, along with the list; records 1
  // and 2 are dropped, not merged.
  EXPECT_EQ(held->NextId, 8);
  EXPECT_THAT(Ids(), ElementsAre(7));
  EXPECT_THAT(TakeEvents(), ElementsAre(kEffectsChanged));
}

TEST_F(EffectsWrapperTest, TheHashTakesEveryMemberOfTheRecordsAndTheirParts) {
  // Every optional part is present, so each change below edits or clears something that exists;
  // most set a 1 to 2.
  const std::string full =
      R"({"i":1,"p":3,"u":1,"s":1000,"f":2000,"c":{"c":1500},"h":{"v":1},"e":{"v":1},)"
      R"("r":{"v":1},"y":{"v":1},"x":{"v":1},"v":{"v":1},"d":{"v":1},"w":{"v":1},"a":{"v":1},)"
      R"("n":{"c":1},"z":{"x":1},"l":{"v":1}})";
  const int32_t base = json::FromJsonStr<Effect>(full)->CalcHash();
  // Each member changed in turn.
  const std::vector<std::function<void(Effect&)>> changes = {
      [](Effect& e) { e.Id = 2; },
      [](Effect& e) { e.TypeId = EffectTypeId::HealthRecovery; },
      [](Effect& e) { e.Source = EffectSource::Unknown; },
      [](Effect& e) { e.StartTime = e.StartTime + TimeSpan::FromSeconds(1); },
      [](Effect& e) { e.FinishTime.reset(); },
      [](Effect& e) { e.TickableInfo->LastTickTime.reset(); },
      [](Effect& e) { e.Health->Value = 2; },
      [](Effect& e) { e.Experience->Multiplier = 2; },
      [](Effect& e) { e.EnergyConsumption->Value = 2; },
      [](Effect& e) { e.Repair->Multiplier = 2; },
      [](Effect& e) { e.ChallengePoints->Value = 2; },
      [](Effect& e) { e.Visibility->Value = 2; },
      [](Effect& e) { e.HungerRecovery->Multiplier = 2; },
      [](Effect& e) { e.ThirstRecovery->Multiplier = 2; },
      [](Effect& e) { e.HealthRecovery->Multiplier = 2; },
      [](Effect& e) { e.CurseIncomeIncrease->Multiplier = 2; },
      [](Effect& e) { e.ThirstCostIncrease->Multiplier = 2; },
      [](Effect& e) { e.ReputationIncrease->Multiplier = 2; },
  };
  for (size_t i = 0; i < changes.size(); ++i) {
    // The record is parsed afresh for each change, so changes do not pile up and a hash that stays
    // equal points to exactly one member.
    auto effect = json::FromJsonStr<Effect>(full);
    changes[i](*effect);
    EXPECT_NE(effect->CalcHash(), base) << "member " << i;
  }
  // The part hashes its counter, then its list.
  UserEffectData a;
  a.NextId = 4;
  UserEffectData b = a;
  EXPECT_EQ(a.CalcHash(), b.CalcHash());
  b.NextId = 5;
  EXPECT_NE(a.CalcHash(), b.CalcHash());
  // The counter is put back first, so the list is the only difference left for the last check.
  b.NextId = 4;
  b.All.emplace().push_back(json::FromJsonStr<std::shared_ptr<Effect>>(full));
  EXPECT_NE(a.CalcHash(), b.CalcHash());
}

}  // namespace
}  // namespace game
