// The client's records read what the local server keeps and serves: the player's data with its
// home sector, and the static data set. The two sides are written apart, so a key one side
// misnames shows here.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "apps/local_server/effect_rules.h"
#include "apps/local_server/player_state.h"
#include "apps/local_server/static_set.h"
#include "game/models/gameplay/modules/account/user_account_data.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/effects/effect_type.h"
#include "game/models/gameplay/modules/effects/static_effect_data.h"
#include "game/models/gameplay/modules/effects/user_effect_data.h"
#include "game/models/gameplay/modules/opened_forms/user_opened_forms_data.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/static_user_scene_data.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/skills/skill_type.h"
#include "game/models/gameplay/modules/skills/static_skills_data.h"
#include "game/models/gameplay/modules/skills/user_skills_data.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/user_game_data.h"
#include "json/json_main.h"

namespace apps {
namespace {

// Builds a new player's state and the static tables with the local server's code, writes them as
// JSON, and parses that text into the client's own record types. What the client then holds is
// checked two ways: single values against known numbers, and whole sections by writing them out
// again and comparing the text with the server's. The static tables are looked up by the type ids
// that the kept state and the rules name. Each test builds its own state from this one sign-in
// time, so the tests do not depend on one another's order.
constexpr int64_t kWireSignIn = 1'800'000'000'000;

TEST(SceneWorldWireTest, TheClientReadsTheKeptSectorAndWritesItBackAlike) {
  const local_server::PlayerState kept = local_server::NewPlayerState(9, kWireSignIn);
  const std::string text = json::ToJsonStr(kept);
  const std::optional<game::UserGameData> data = json::FromJsonStr<game::UserGameData>(text);
  ASSERT_TRUE(data);
  ASSERT_TRUE(data->SceneData && data->SceneData->SectorScene);
  // The server keeps this time as Unix milliseconds and the client as a date and time, so the
  // client's value is turned back into milliseconds before the two are compared.
  EXPECT_EQ(data->NormalizationTime.ToUnixTimeMilliseconds(), kept.NormalizationTime);
  const game::Scene& sector = *data->SceneData->SectorScene;
  // Ids run one ahead of the 25 objects: the next object made takes 26, which is the id the replay
  // test finds on the hog's corpse.
  EXPECT_EQ(sector.NextObjectId, 26);
  ASSERT_TRUE(sector.SceneObjects);
  EXPECT_EQ(sector.SceneObjects->size(), 25u);
  const auto& wall = (*sector.SceneObjects)[8];
  ASSERT_TRUE(wall->SaleableInfo && wall->SaleableInfo->UpgradeInfo);
  const auto& hog = (*sector.SceneObjects)[12];
  // The hog is checked because its state nests deepest: a current state with its own part, and a
  // next state that wraps another state. Each pointer is asserted before the next line goes
  // through it.
  ASSERT_TRUE(hog->StateInfo->CurrentState->AttackEndState);
  ASSERT_TRUE(hog->StateInfo->NextState);
  EXPECT_TRUE(hog->StateInfo->NextState->State->NothingState);
  ASSERT_TRUE(data->SceneData->PveScenes);
  EXPECT_EQ(data->SceneData->PveScenes->Count(), 2);

  // Each side writes the scene section the same way.
  const std::string clientSide = json::ToJsonStr(*data->SceneData);
  // Comparing text is stricter than comparing fields. A key the client does not read is lost when
  // it writes the section again, and a different key order or number format also fails here.
  EXPECT_EQ(clientSide, json::ToJsonStr(kept.Scenes));
}

TEST(SceneWorldWireTest, TheClientReadsTheServedTablesAndFindsEveryRowTheSectorNames) {
  std::optional<game::StaticData> tables =
      json::FromJsonStr<game::StaticData>(local_server::StaticDataText());
  ASSERT_TRUE(tables);
  // The caches are built once, after parsing and before the scene lookups below; keep that order
  // when adding lookups.
  tables->BuildCaches();
  ASSERT_TRUE(tables->UserScene);
  const game::StaticUserSceneData& scenes = *tables->UserScene;
  const local_server::PlayerState kept = local_server::NewPlayerState(9, kWireSignIn);
  // Walks the objects the server really places, so a type newly added to the home sector is
  // covered without touching this test.
  for (const auto& [id, object] : kept.Scenes.Sector.Objects) {
    EXPECT_TRUE(scenes.Object(static_cast<game::SceneObjectTypeId>(object.TypeId)))
        << object.TypeId;
  }
  // These types are named by number because the loop above reaches only what a new sector holds.
  // The replay test sees 200007, 50031 and 25002 turn up as time passes.
  for (int32_t type : {200007, 50031, 25001, 25002, 25003, 500002, 500005}) {
    EXPECT_TRUE(scenes.Object(static_cast<game::SceneObjectTypeId>(type))) << type;
  }
  for (int32_t type : {700, 1, 500, 501}) {
    EXPECT_TRUE(scenes.Scene(static_cast<game::SceneTypeId>(type))) << type;
  }
  EXPECT_TRUE(scenes.Group(static_cast<game::ScenesGroupTypeId>(500)));
  ASSERT_TRUE(scenes.LoadingTipPool("user-sector"));
  EXPECT_EQ(scenes.LoadingTipPool("user-sector")->Tips.size(), 2u);
  // The switch screen's tip of the map and of every served scene type's pool.
  for (const char* pool : {"global-map", "location-lvl-1", "dungeon"}) {
    // The assertion guards the dereference on the next line. It also ends the whole test at the
    // first absent pool, so pools later in the list are then not looked at.
    ASSERT_TRUE(scenes.LoadingTipPool(pool)) << pool;
    EXPECT_FALSE(scenes.LoadingTipPool(pool)->Tips.empty()) << pool;
  }
  EXPECT_EQ(scenes.MaxInteractionDistance, 2);
  // A tick is 100 nanoseconds, so a second is 10,000,000 ticks and eight hours are
  // 288,000,000,000. The LL suffix keeps the product in 64 bits; it would overflow a 32-bit int.
  EXPECT_EQ(scenes.BedRefreshDuration.Ticks(), 8LL * 3600 * 10'000'000);
  EXPECT_EQ(scenes.BedUseTimeSeconds, 10);
  const auto wall = scenes.Object(static_cast<game::SceneObjectTypeId>(200006));
  ASSERT_TRUE(wall && wall->SaleableInfo && wall->SaleableInfo->UpgradeInfo);
  // Half an hour: 1800 seconds make 18,000,000,000 ticks.
  EXPECT_EQ(wall->SaleableInfo->UpgradeInfo->Duration.Ticks(), 1800LL * 10'000'000);
  ASSERT_TRUE(tables->PveScene);
}

TEST(SceneWorldWireTest, TheClientReadsTheKeptAccountSkillsCraftingAndFormsAndWritesThemBackAlike) {
  const local_server::PlayerState kept = local_server::NewPlayerState(9, kWireSignIn);
  const std::optional<game::UserGameData> data =
      json::FromJsonStr<game::UserGameData>(json::ToJsonStr(kept));
  ASSERT_TRUE(data);
  // All the sections are asserted together because every line below dereferences one of them.
  ASSERT_TRUE(data->AccountData && data->AccountData->Resources && data->SkillsData &&
              data->CraftingData && data->OpenedFormsData);
  EXPECT_DOUBLE_EQ(data->AccountData->Resources->Crystals, 100);
  EXPECT_DOUBLE_EQ(data->AccountData->Resources->SoftCurrency, 500);
  // Each section is compared by itself, so a failure shows which one differs instead of printing
  // the player's whole data.
  EXPECT_EQ(json::ToJsonStr(*data->AccountData), json::ToJsonStr(kept.Account));
  EXPECT_EQ(json::ToJsonStr(*data->SkillsData), json::ToJsonStr(kept.Skills));
  EXPECT_EQ(json::ToJsonStr(*data->CraftingData), json::ToJsonStr(kept.Crafting));
  EXPECT_EQ(json::ToJsonStr(*data->OpenedFormsData), json::ToJsonStr(kept.OpenedForms));
}

TEST(SceneWorldWireTest, TheClientFindsTheServedSkillBlueprintAndEventRows) {
  std::optional<game::StaticData> tables =
      json::FromJsonStr<game::StaticData>(local_server::StaticDataText());
  ASSERT_TRUE(tables);
  tables->BuildCaches();
  ASSERT_TRUE(tables->Skills && tables->Crafting && tables->UserScene);
  // The loop binds to a data member of the temporary player state, which keeps that whole
  // temporary alive until the loop ends. A function returning a reference in this chain would not
  // extend its life in the same way.
  for (const local_server::Skill& skill :
       local_server::NewPlayerState(9, kWireSignIn).Skills.Skills) {
    const auto row = tables->Skills->One(static_cast<game::SkillTypeId>(skill.TypeId));
    ASSERT_TRUE(row) << skill.TypeId;
    EXPECT_TRUE(row->RepairInfo) << skill.TypeId;
  }
  // The loop above only proves rows for the skills a new player has. Equal counts also catch a row
  // that was dropped while parsing.
  EXPECT_EQ(tables->Skills->All.size(), local_server::Rows().Skills.All.size());
  EXPECT_TRUE(tables->Crafting->Blueprint(static_cast<game::BlueprintId>(1)));
  const auto event = tables->UserScene->Scene(static_cast<game::SceneTypeId>(901));
  ASSERT_TRUE(event && event->PveInfo && event->PveInfo->EventInfo);
  EXPECT_TRUE(event->PveInfo->EventInfo->Manual);
}

TEST(SceneWorldWireTest, TheClientReadsTheKeptEffectsAndTheirServedTypesAlike) {
  local_server::PlayerState kept = local_server::NewPlayerState(9, kWireSignIn);
  // One effect is given 60'000 as its limit and the other none, so the optional value is carried
  // through the JSON both present and absent.
  local_server::ApplyEffect(kept.Effects, local_server::effect_types::kHealthRegen, 60, 60'000,
                            kWireSignIn);
  local_server::ApplyEffect(kept.Effects, local_server::effect_types::kCurseIncomeIncrease, 1.5,
                            std::nullopt, kWireSignIn);
  // Relies on the regeneration effect having been applied first: it is the one with a tickable
  // part, and index 0 must be that effect. The time is set ten seconds after the sign-in so that
  // it differs from the time of applying.
  kept.Effects.All[0].TickableInfo->LastTickTime = kWireSignIn + 10'000;
  const std::optional<game::UserGameData> data =
      json::FromJsonStr<game::UserGameData>(json::ToJsonStr(kept));
  ASSERT_TRUE(data && data->EffectData && data->EffectData->All);
  ASSERT_EQ(data->EffectData->All->size(), 2u);
  EXPECT_EQ(json::ToJsonStr(*data->EffectData), json::ToJsonStr(kept.Effects));

  std::optional<game::StaticData> tables =
      json::FromJsonStr<game::StaticData>(local_server::StaticDataText());
  ASSERT_TRUE(tables && tables->Effects);
  for (const auto& [id, row] : local_server::Rows().Effects.All) {
    const auto type = tables->Effects->One(static_cast<game::EffectTypeId>(id));
    ASSERT_TRUE(type) << id;
    // Compared in both directions: a row is tickable for the client exactly when the server's row
    // has a tick part, so a lost part and an invented one both fail.
    EXPECT_EQ(type->IsTickable(), row.TickableInfo.has_value()) << id;
  }
  const auto regen = tables->Effects->One(
      static_cast<game::EffectTypeId>(local_server::effect_types::kHealthRegen));
  ASSERT_TRUE(regen && regen->TickPeriod());
  // Ten seconds in ticks, 100,000,000.
  EXPECT_EQ(regen->TickPeriod()->Ticks(), 10LL * 10'000'000);
}

}  // namespace
}  // namespace apps
