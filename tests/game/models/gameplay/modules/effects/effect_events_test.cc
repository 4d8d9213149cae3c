// The effects' timed events: which tick or expiry comes next, and what the real normalizer makes
// of them over the signed-in player's model.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/models/gameplay/modules/effects/n_event_effect_expired.h"
#include "game/models/gameplay/modules/effects/n_event_effect_tick.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/normalization/user_normalization_target_fixture.h"
#include "json/json_main.h"
#include "support/served_static_data.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The sign-in statics with a health cap of 100 at level 1, and the effect types: HealthRegen
// ticks every 10 s, ExperienceIncrease every 25 s (a tick that changes nothing but its time),
// type 40 every 0 s, the curse type without a period; type 50 has no row.
constexpr const char* kEffectEventStatics = R"({
  "h":{"li":[{"e":100,"m":50,"d":10,"y":2,"p":{"h":100}}],"i":3.55},
  "tr":{"t":[{"i":1,"e":{"e":20,"p":3}}]},
  "i":{"i":[{"i":500,"t":{"m":50}},{"i":501,"t":{"m":50}}],"s":[{"i":1,"r":[{"i":0,"s":0,"e":3}]}]},
  "cr":{"r":[{"d":10,"r":500,"a":1,"c":5,"x":7},{"d":11,"r":501,"a":1,"c":0,"x":0}]},
  "ef":{"t":{"1":{"i":1,"t":{"p":25}},"3":{"i":3,"t":{"p":10}},"10":{"i":10},
             "40":{"i":40,"t":{"p":0}},"10001":{"i":10001}}}})";

// A record at `start` seconds from the origin, ending at `finish` (none when negative).
std::string EffectAt(int32_t id, int32_t type, double start, double finish,
                     const std::string& parts = "") {
  std::string json = R"({"i":)" + std::to_string(id) + R"(,"p":)" + std::to_string(type) +
                     R"(,"s":)" + std::to_string(Sec(start).ToUnixTimeMilliseconds());
  if (finish >= 0) json += R"(,"f":)" + std::to_string(Sec(finish).ToUnixTimeMilliseconds());
  if (!parts.empty()) json += "," + parts;
  return json + "}";
}

// The tick state of a record last ticked at `seconds`.
std::string TickedAt(double seconds) {
  return R"("c":{"c":)" + std::to_string(Sec(seconds).ToUnixTimeMilliseconds()) + "}";
}

class EffectEventsTest : public UserNormalizationTargetTest {
 protected:
  EffectEventsTest() { staticData->Set(test::ReadStaticData(kEffectEventStatics)); }

  // Signs in with the effects given, a healthy hero at `health` and no form open.
  void SignInWith(const std::string& effects, double health = 20) {
    SignIn([&](SignInResult& result) {
      auto& game = *result.User.GameData;
      game.EffectData =
          json::FromJsonStr<std::shared_ptr<UserEffectData>>(R"({"n":100,"e":[)" + effects + "]}");
      game.HeroData->IsDying = false;
      game.HeroData->Hunger = 50;
      game.HeroData->Thirst = 50;
      game.HeroData->BattleParameters->Health = health;
    });
  }
  SpEffectsWrapper& Effects() { return *model.player->Effects(); }
  // The next effect event up to `seconds`: "tick 3@10" or "expired 3@60"; "none".
  std::string Next(double seconds) {
    auto event = Data().EffectData->GetNextEvent(model, Sec(seconds));
    if (!event) return "none";
    const double at = (event->Time() - kOrigin).TotalSeconds();
    if (auto* tick = dynamic_cast<NEventEffectTick*>(event.get())) {
      return "tick " + std::to_string(tick->TickingEffect()->Id) + "@" + base::Format("{0}", at);
    }
    auto* expired = dynamic_cast<NEventEffectExpired*>(event.get());
    if (!expired) return "other";
    return "expired " + std::to_string(expired->ExpiringEffect()->Id) + "@" +
           base::Format("{0}", at);
  }
  std::vector<int32_t> Ids() {
    std::vector<int32_t> ids;
    for (const auto& effect : Effects().All()) ids.push_back(effect->Id);
    return ids;
  }
};

TEST_F(EffectEventsTest, TheEarliestExpiryLowersTheBoundAndATickAtItsTimeComesFirst) {
  struct Case {
    const char* name;
    std::string effects;
    double asked;
    const char* next;
  };
  const Case cases[] = {
      {"nothing due", EffectAt(1, 10, 0, 100), 99, "none"},
      {"the earliest expiry", EffectAt(1, 10, 0, 80) + "," + EffectAt(2, 10, 0, 50), 100,
       "expired 2@50"},
      {"equal expiries in list order", EffectAt(1, 10, 0, 50) + "," + EffectAt(2, 10, 0, 50), 100,
       "expired 1@50"},
      {"a tick at the expiry first", EffectAt(1, 3, 0, 60, TickedAt(50)), 100, "tick 1@60"},
      {"a tick after the expiry waits",
       EffectAt(1, 10, 0, 5) + "," + EffectAt(2, 3, 0, -1, R"("c":{})"), 100, "expired 1@5"},
      {"equal ticks in list order",
       EffectAt(1, 3, 0, -1, R"("c":{})") + "," + EffectAt(2, 3, 0, -1, R"("c":{})"), 100,
       "tick 1@10"},
      {"the earliest tick",
       EffectAt(1, 1, 0, -1, R"("c":{})") + "," + EffectAt(2, 3, 0, -1, R"("c":{})"), 100,
       "tick 2@10"},
      {"from the last tick", EffectAt(1, 3, 0, -1, TickedAt(30)), 100, "tick 1@40"},
      {"a tick after the asked time", EffectAt(1, 3, 0, -1, R"("c":{})"), 9.9, "none"},
      // No period, a zero period, no row: no ticks, but the finish still comes.
      {"never ticking",
       EffectAt(1, 10001, 0, -1, R"("c":{})") + "," + EffectAt(2, 40, 0, -1, R"("c":{})") + "," +
           EffectAt(3, 50, 0, 70, R"("c":{})"),
       100, "expired 3@70"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SignInWith(c.effects);
    EXPECT_EQ(Next(c.asked), c.next);
    model.player->Dispose();
  }
}

// The search keeps each record's next tick between calls: every change of the effects between
// normalizations (in place, by the wrapper's edits, by a merge, by a new record or new static
// data) must show in the next answer.
TEST_F(EffectEventsTest, TheNextTickFollowsEveryChangeOfTheEffectsBetweenCalls) {
  SignInWith(EffectAt(1, 3, 0, -1, R"("c":{})") + "," + EffectAt(2, 1, 0, -1, R"("c":{})"));
  EXPECT_EQ(Next(100), "tick 1@10");
  normalizer->Normalize(model, Sec(24), /*lite=*/false);
  EXPECT_EQ(Effects().One(1)->TickableInfo->LastTickTime, Sec(20));
  EXPECT_EQ(Effects().One(2)->TickableInfo->LastTickTime, std::nullopt);
  EXPECT_EQ(Next(100), "tick 2@25");

  {
    SCOPED_TRACE("a last tick and a type changed in place");
    Effects().One(2)->TickableInfo->LastTickTime = Sec(40);
    EXPECT_EQ(Next(100), "tick 1@30");
    Effects().One(1)->TypeId = EffectTypeId::ExperienceIncrease;
    EXPECT_EQ(Next(100), "tick 1@45");
    Effects().One(1)->TypeId = EffectTypeId::HealthRegen;
  }
  {
    SCOPED_TRACE("a record added, then removed so that the next one moves up");
    Effects().Apply(EffectTypeId::HealthRegen, 10, base::TimeSpan::FromSeconds(60), Sec(15));
    EXPECT_EQ(Next(100), "tick 100@25");
    Effects().Remove(*Effects().One(1));
    EXPECT_EQ(Next(100), "tick 100@25");
    Effects().Remove(*Effects().One(100));
    EXPECT_EQ(Next(100), "tick 2@65");
  }
  {
    SCOPED_TRACE("a merge of the server's list");
    auto other = json::FromJsonStr<std::shared_ptr<UserEffectData>>(
        R"({"n":7,"e":[)" + EffectAt(5, 1, 0, -1, TickedAt(50)) + "," +
        EffectAt(6, 3, 0, -1, TickedAt(50)) + "]}");
    ASSERT_TRUE(other);
    Data().EffectData->Update(*model.player, *other);
    EXPECT_EQ(Next(100), "tick 6@60");
    normalizer->Normalize(model, Sec(70), /*lite=*/false);
    EXPECT_THAT(Ids(), ElementsAre(5, 6));
    EXPECT_EQ(Effects().One(6)->TickableInfo->LastTickTime, Sec(70));
    EXPECT_EQ(Next(100), "tick 5@75");
  }
  {
    SCOPED_TRACE("a refresh replacing the record");
    Data().EffectData = json::FromJsonStr<std::shared_ptr<UserEffectData>>(
        R"({"n":9,"e":[)" + EffectAt(8, 3, 0, -1, TickedAt(72)) + "]}");
    EXPECT_EQ(Next(100), "tick 8@82");
  }
  {
    SCOPED_TRACE("new static data with another period");
    std::string statics = kEffectEventStatics;
    const std::string period = R"("3":{"i":3,"t":{"p":10}})";
    statics.replace(statics.find(period), period.size(), R"("3":{"i":3,"t":{"p":20}})");
    staticData->Set(test::ReadStaticData(statics));
    EXPECT_EQ(Next(100), "tick 8@92");
    staticData->Set(nullptr);
    EXPECT_EQ(Next(100), "none");
  }
}

TEST_F(EffectEventsTest, ARegenerationHealsEachTickAndExpiresAfterItsLastTick) {
  // Power 60 over 60 s ticking every 10 s: 10 a tick; 6 ticks, the last one at the finish.
  SignInWith(EffectAt(1, 3, 0, 60, R"("c":{},"h":{"v":10})") + "," + EffectAt(2, 10, 0, -1),
             /*health=*/20);
  EXPECT_EQ(normalizer->Normalize(model, Sec(59), /*lite=*/false), Sec(59));
  EXPECT_NEAR(Hero().BattleParameters().Health, 70, 1e-9);
  ASSERT_EQ(Effects().One(1)->TickableInfo->LastTickTime, Sec(50));
  events->Deliver();

  EXPECT_EQ(normalizer->Normalize(model, Sec(90), /*lite=*/false), Sec(90));
  EXPECT_NEAR(Hero().BattleParameters().Health, 80, 1e-9);
  EXPECT_THAT(Ids(), ElementsAre(2));
  const auto recorded = events->Recorded();
  EXPECT_EQ(std::count(recorded.begin(), recorded.end(),
                       "EffectsWrapper.OnChanged(IGameplayModelReadonly)"),
            1);
}

TEST_F(EffectEventsTest, TheTicksPassThroughTheHealthRecoveryPartAndStopAtTheCap) {
  SignInWith(EffectAt(1, 3, 0, 60, R"("c":{},"h":{"v":10})") + "," +
                 EffectAt(2, 10, 0, -1, R"("a":{"v":0.5})"),
             /*health=*/20);
  normalizer->Normalize(model, Sec(30), /*lite=*/false);
  EXPECT_NEAR(Hero().BattleParameters().Health, 65, 1e-9);
  normalizer->Normalize(model, Sec(60), /*lite=*/false);
  EXPECT_NEAR(Hero().BattleParameters().Health, 100, 1e-9);
  EXPECT_THAT(Ids(), ElementsAre(2));
}

TEST_F(EffectEventsTest, OneCallAndStepsOfOneSecondEndInTheSameState) {
  const std::string effects = EffectAt(1, 3, 0, 60, R"("c":{},"h":{"v":10})") + "," +
                              EffectAt(2, 3, 5, 25, R"("c":{},"h":{"v":2})") + "," +
                              EffectAt(3, 1, 0, 50, R"("c":{})") + "," +
                              EffectAt(4, 10001, 0, 30, R"("n":{"c":2})");
  SignInWith(effects);
  normalizer->Normalize(model, Sec(75), /*lite=*/false);
  const double health = Hero().BattleParameters().Health;
  const std::string left = json::ToJsonStr(*Data().EffectData);
  model.player->Dispose();

  SignInWith(effects);
  for (int second = 1; second <= 75; ++second) {
    normalizer->Normalize(model, Sec(second), /*lite=*/false);
  }
  EXPECT_NEAR(Hero().BattleParameters().Health, health, 1e-6);
  EXPECT_EQ(json::ToJsonStr(*Data().EffectData), left);
  EXPECT_NEAR(health, 20 + 60 + 4, 1e-9);
  EXPECT_THAT(Ids(), IsEmpty());
}

}  // namespace
}  // namespace game::test
