// The client's normalizer and the local server's advance bring one player's data forward over
// the same gap and must end with the same records: the hero, its effects, the map's energy and
// the deaths counted.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/hero_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/time_rules.h"
#include "base/date_time.h"
#include "base/dictionary.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/stats/user_stats_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"
#include "support/kept_player_sign_in.h"

namespace game {
namespace {

constexpr int64_t kAgreementAccount = 11;
constexpr int64_t kAgreementSignIn = 1'800'000'000'000;  // on the 100 ms grid
// Effects meant to cover the whole gap start here. A target counted from this point may lie a
// different distance from the sign-in than one counted from kAgreementSignIn.
constexpr int64_t kAgreementKept = kAgreementSignIn - local_server::kFirstSignInGapMs;
constexpr int64_t kAgreementSecond = 1000;
constexpr int64_t kAgreementMinute = 60 * kAgreementSecond;

base::DateTime AgreementTime(int64_t ms) {
  return base::DateTime::UnixEpoch() + base::TimeSpan::FromMilliseconds(ms);
}

// What both sides must agree on, in the stand-in's records.
struct AgreedRecords {
  local_server::HeroSection Hero;
  local_server::EffectsSection Effects;
  double Energy = 0;
  base::Dictionary<int32_t, int32_t> Deaths;
  // The two flags are never both true: without a player object, dying stays false and only gone is
  // set.
  bool PlayerObjectDying = false;
  bool PlayerObjectGone = false;
};

class StandInAgreementTest : public ::testing::Test {
 protected:
  UserGameData& Data() { return clientPlayer.Data(); }

  // The client's records after its normalizer brought `kept` to `target`.
  AgreedRecords ClientAdvance(const local_server::PlayerState& kept, int64_t target) {
    // A failed sign-in returns default records before any client data is dereferenced. A function
    // that returns a value cannot use ASSERT_TRUE, hence the expectation and the separate return.
    const bool signedIn = clientPlayer.SignIn(kAgreementAccount, kept);
    EXPECT_TRUE(signedIn);
    if (!signedIn) return {};
    clientPlayer.NormalizeTo(target);
    // Equal records mean little if the normalizer stopped short, so the time it reached must be
    // exactly the target.
    EXPECT_EQ(Data().NormalizationTime, AgreementTime(target));

    AgreedRecords records;
    // The conversion goes through the client's own JSON, so this also depends on both sides using
    // the same field names and value formats.
    records.Hero = *json::FromJsonStr<local_server::HeroSection>(json::ToJsonStr(*Data().HeroData));
    // The client writes a position never changed as the zero time; the stand-in leaves it out.
    std::optional<int64_t>& moved = records.Hero.BattleParameters.LastPositionChangedAt;
    if (moved == base::DateTime().ToUnixTimeMilliseconds()) moved.reset();
    records.Effects =
        *json::FromJsonStr<local_server::EffectsSection>(json::ToJsonStr(*Data().EffectData));
    records.Energy = Data().MapData->Energy;
    // Without stats the deaths stay empty, which agrees only with a server that counted none.
    if (Data().StatsData) {
      const std::string stats = json::ToJsonStr(*Data().StatsData);
      records.Deaths = json::FromJsonStr<local_server::StatsSection>(stats)->Deaths;
    }
    // Object 1 is the player on both sides. A missing sector scene counts as the player being
    // gone, the same as a sector without that object.
    const auto& sector = Data().SceneData->SectorScene;
    const std::shared_ptr<SceneObject> player = sector ? sector->Object(1) : nullptr;
    records.PlayerObjectGone = !player;
    records.PlayerObjectDying =
        player && player->StateInfo && player->StateInfo->Is(&SceneObjectState::DyingState);
    return records;
  }

  // The stand-in's records after its advance brought `kept` to `target`.
  static AgreedRecords StandInAdvance(local_server::PlayerState kept, int64_t target) {
    // The state was passed by value, so this advances a copy and the caller can still hand the
    // unadvanced state to the client.
    local_server::AdvanceTo(kept, kAgreementAccount, target);
    AgreedRecords records;
    records.Hero = kept.Hero;
    records.Effects = kept.Effects;
    records.Energy = kept.Map.Energy;
    records.Deaths = kept.Stats.Deaths;
    const local_server::SceneObject* player = kept.Scenes.Sector.Find(1);
    records.PlayerObjectGone = !player;
    records.PlayerObjectDying = player && player->State.Current.Dying.has_value();
    return records;
  }

  test::KeptPlayerSignIn clientPlayer;
};

// A regeneration of `power` over `seconds`, started at `start`.
void AddRegeneration(local_server::PlayerState& state, double power, int64_t seconds,
                     int64_t start) {
  local_server::ApplyEffect(state.Effects, local_server::effect_types::kHealthRegen, power,
                            seconds * kAgreementSecond, start);
}

// Sets low health, empty hunger and the dying flag together, since the flag is stored in the
// record and not worked out here from the other two.
void MakeDying(local_server::PlayerState& state, double health) {
  state.Hero.BattleParameters.Health = health;
  state.Hero.Hunger = 0;
  state.Hero.IsDying = true;
}

TEST_F(StandInAgreementTest, BothSidesBringOnePlayerForwardToTheSameRecords) {
  struct Case {
    const char* name;
    std::function<void(local_server::PlayerState&)> prepare;
    int64_t target;
    // Agreement alone would pass if both sides were wrong in the same way; this fixed figure rules
    // that out for health.
    double health;  // where both must have brought the hero
  };
  const std::vector<Case> cases = {
      {"the new player past its sign-in with its experience and regeneration effects",
       [](local_server::PlayerState& state) {
         // Started at the kept time, this length puts the end exactly 120 minutes after the
         // sign-in, so the effect is still running at the target 5 minutes after it.
         local_server::ApplyEffect(state.Effects, local_server::effect_types::kExperienceIncrease,
                                   0.5, kAgreementSignIn + 120 * kAgreementMinute - kAgreementKept,
                                   kAgreementKept);
         AddRegeneration(state, 30, 60, kAgreementSignIn);
       },
       kAgreementSignIn + 5 * kAgreementMinute, 120},
      {"a dying hero healed by regenerations and raised recovery",
       [](local_server::PlayerState& state) {
         MakeDying(state, 60);
         AddRegeneration(state, 60, 60, kAgreementKept);
         // Runs from 30 min 0.3 s to 40 min 0.3 s after the kept time, wholly inside the 45
         // minutes of raised recovery.
         AddRegeneration(state, 30, 600, kAgreementKept + 30 * kAgreementMinute + 300);
         local_server::ApplyEffect(state.Effects, local_server::effect_types::kHealthRecovery, 0.5,
                                   45 * kAgreementMinute, kAgreementKept);
       },
       kAgreementSignIn, 100.005},
      {"a dying hero with a form open",
       [](local_server::PlayerState& state) {
         MakeDying(state, 60);
         AddRegeneration(state, 20, 40, kAgreementKept + 700);
         // With a form listed as open, the expected 80 is the starting 60 plus the regeneration's
         // 20, with no net loss from dying.
         state.OpenedForms.Forms = std::vector<int32_t>{1};
       },
       kAgreementSignIn, 80},
      {"a dying hero past the active hour",
       [](local_server::PlayerState& state) {
         MakeDying(state, 110);
         // The regeneration is over 11 minutes after the sign-in, well before the target at 30.
         // Starting 110 plus 30 would be 140, so the expected 80 means a net loss of 60.
         AddRegeneration(state, 30, 60, kAgreementSignIn + 10 * kAgreementMinute);
       },
       kAgreementSignIn + 30 * kAgreementMinute, 80},
      {"a hero starving to death and its object dying away",
       [](local_server::PlayerState& state) {
         MakeDying(state, 7.5);
         // Thirst is emptied on top of hunger, and no effect is added to heal the 7.5 health. This
         // is the case that expects zero health, so it gives the death count and the object flags
         // something to compare.
         state.Hero.Thirst = 0;
       },
       kAgreementKept + 20 * kAgreementMinute, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Built anew for each case, so effects and forms added by one never reach the next.
    local_server::PlayerState kept =
        local_server::NewPlayerState(kAgreementAccount, kAgreementSignIn);
    c.prepare(kept);
    const AgreedRecords server = StandInAdvance(kept, c.target);
    const AgreedRecords client = ClientAdvance(kept, c.target);
    // Only the server is held to the figure directly; the client is tied to it by the hero
    // comparison that follows.
    EXPECT_NEAR(server.Hero.BattleParameters.Health, c.health, 1e-9);
    // Comparing the JSON text covers every field written and allows no tolerance, so even the last
    // printed digit of a fraction must match.
    EXPECT_EQ(json::ToJsonStr(client.Hero), json::ToJsonStr(server.Hero));
    EXPECT_EQ(json::ToJsonStr(client.Effects), json::ToJsonStr(server.Effects));
    EXPECT_NEAR(client.Energy, server.Energy, 1e-9);
    EXPECT_EQ(json::ToJsonStr(client.Deaths), json::ToJsonStr(server.Deaths));
    EXPECT_EQ(client.PlayerObjectDying, server.PlayerObjectDying);
    EXPECT_EQ(client.PlayerObjectGone, server.PlayerObjectGone);
    // The cases share one client, so it must be signed out before the next sign-in. The checks
    // above are non-fatal, which lets this run after a mismatch too.
    clientPlayer.SignOut();
  }
}

}  // namespace
}  // namespace game
