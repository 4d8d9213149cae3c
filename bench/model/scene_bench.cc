// The scene model's hot paths over a grown home sector of 2,000 objects: the next-event search
// with nothing due (what each user-thread tick pays) beside a plain loop over the same objects,
// the sector's model hash, its normalization over a week, the damage roll beside a plain roll,
// and a whole hit of the player on a mob.
//
// The sector is read from JSON into the real records and held by the player's model with its
// module wrappers (the tests' ModulesUser), so the search runs through the scenes wrapper as the
// normalizer calls it. Each benchmark checks its result once before it times.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/ids/inventory/slot_type_id.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/hero/static_user_hero_data.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/inventory_container.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_item_type.h"
#include "game/models/gameplay/modules/inventory/inventory_slot.h"
#include "game/models/gameplay/modules/inventory/inventory_storage.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_type.h"
#include "game/models/gameplay/modules/inventory/static_inventory_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/hit.h"
#include "game/models/gameplay/modules/scenes/hit_damage.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/scenes/user_scene_data.h"
#include "game/models/gameplay/modules/user_normalization/normalization_settings.h"
#include "game/models/gameplay/normalization/n_event.h"
#include "game/models/gameplay/normalization/normalizer.h"
#include "game/models/gameplay/normalization/user_normalization_target.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/models/gameplay/static_data_service.h"
#include "game/models/gameplay/user_common_data.h"
#include "json/json_main.h"
#include "model/player_parts_target.h"
#include "model/scene_bench_bed.h"
#include "support/fake_auto_refresh.h"
#include "support/fake_time_service.h"
#include "support/modules_user.h"
#include "support/scoped_service.h"

namespace {

using bench::kSceneBenchNow;
using bench::kSceneBenchObjects;
using bench::kSceneBenchPlayerId;
using bench::kSceneBenchStatics;
using bench::SceneBenchBed;
using game::SceneObject;

// The plain loop: one pass over the sector's objects map reading each object's due times (its
// next state's, its running upgrade's and its recycler run's) and keeping the winner by the
// search's tie rule (the earliest at or before the bound, of equal times the one read last).
// Builds nothing.
const SceneObject* SceneBenchPlainNext(const game::Scene& scene, base::DateTime bound) {
  const SceneObject* winner = nullptr;
  const auto take = [&](base::DateTime due, const SceneObject& sceneObject) {
    if (due > bound) return;
    bound = due;
    winner = &sceneObject;
  };
  for (const auto& [id, sceneObject] : *scene.SceneObjects) {
    if (!sceneObject) continue;
    if (const game::StateObjectInfo* state = sceneObject->StateInfo.get();
        state && state->NextState && state->CurrentState) {
      take(state->NextState->FromTime, *sceneObject);
    }
    if (const game::SaleableObjectInfo* saleable = sceneObject->SaleableInfo.get();
        saleable && saleable->UpgradeInfo) {
      take(saleable->UpgradeInfo->Finish, *sceneObject);
    }
    if (const game::BuildingObjectInfo* building = sceneObject->BuildingInfo.get();
        building && building->RecyclerInfo && building->RecyclerInfo->Progress) {
      take(building->RecyclerInfo->Progress->Until, *sceneObject);
    }
  }
  return winner;
}

// Whether the search and the plain loop name the same object at `bound`.
bool SceneBenchSameWinner(SceneBenchBed& bed, base::DateTime bound) {
  const auto event = bed.data->SceneData->GetNextEvent(bed.model, bound);
  const SceneObject* plain = SceneBenchPlainNext(*bed.data->SceneData->SectorScene, bound);
  if (!event || !plain) return !event && !plain;
  return event->ToJson().find("\"ObjectId\":" + std::to_string(plain->Id) + "}") !=
         std::string::npos;
}

void BM_NextEventIdle2000(benchmark::State& state) {
  SceneBenchBed bed;
  game::UserSceneData& scenes = *bed.data->SceneData;
  if (scenes.GetNextEvent(bed.model, kSceneBenchNow) ||
      !SceneBenchSameWinner(bed, kSceneBenchNow + base::TimeSpan::FromDays(1))) {
    state.SkipWithError("the search is not idle now, or later names another object");
    return;
  }
  for (auto _ : state) {
    auto event = scenes.GetNextEvent(bed.model, kSceneBenchNow);
    benchmark::DoNotOptimize(event);
  }
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSceneBenchObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NextEventIdle2000);

void BM_NextEventPlainLoop2000(benchmark::State& state) {
  SceneBenchBed bed;
  const game::Scene& sector = *bed.data->SceneData->SectorScene;
  if (SceneBenchPlainNext(sector, kSceneBenchNow)) {
    state.SkipWithError("the plain loop finds a due object in the idle sector");
    return;
  }
  for (auto _ : state) {
    const SceneObject* winner = SceneBenchPlainNext(sector, kSceneBenchNow);
    benchmark::DoNotOptimize(winner);
  }
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSceneBenchObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NextEventPlainLoop2000);

void BM_SceneHash2000(benchmark::State& state) {
  SceneBenchBed bed;
  const game::UserSceneData& scenes = *bed.data->SceneData;
  const int32_t hash = scenes.CalcHash();
  // The hash must read the objects: one changed place changes it.
  auto& first = bed.data->SceneData->SectorScene->SceneObjects->begin()->second;
  const auto place = first->Place;
  first->Place = std::make_shared<game::SceneObjectPlace>(*place);
  first->Place->Angle = 90;
  const bool readsObjects = scenes.CalcHash() != hash;
  first->Place = place;
  if (!readsObjects || scenes.CalcHash() != hash) {
    state.SkipWithError("the scene hash does not follow the objects");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(scenes.CalcHash());
  }
  state.counters["per_object"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSceneBenchObjects,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneHash2000);

// The real normalizer over the player's model: time at now, the player's own rules.
struct SceneBenchNormalizer {
  SceneBenchNormalizer() {
    time->Set(kSceneBenchNow);
    statics->Set(std::make_shared<game::StaticData>(
        *json::FromJsonStr<game::StaticData>(kSceneBenchStatics)));
    auto normalization = std::make_shared<game::NormalizationSettings>();
    normalization->StatsNormalizationDeltaMinutes = 60;
    settings->Put(normalization);
  }
  ~SceneBenchNormalizer() { settings->Uninitialize().Wait(); }
  SceneBenchNormalizer(const SceneBenchNormalizer&) = delete;
  SceneBenchNormalizer& operator=(const SceneBenchNormalizer&) = delete;

  std::shared_ptr<game::ServerSettingsService> settings = game::ServerSettingsService::Create();
  std::shared_ptr<game::test::FakeTimeService> time =
      std::make_shared<game::test::FakeTimeService>();
  std::shared_ptr<game::StaticDataService> statics = std::make_shared<game::StaticDataService>();
  std::shared_ptr<bench::PlayerPartsTarget> target = std::make_shared<bench::PlayerPartsTarget>(
      settings, statics, /*maxCraftingIterationsPerStep=*/3);
  std::shared_ptr<game::Normalizer> normalizer = std::make_shared<game::Normalizer>(time, target);
};

// Objects with a timed state or a running upgrade due at or before now.
int SceneBenchDueCount(const game::Scene& scene) {
  int count = 0;
  for (const auto& [id, sceneObject] : *scene.SceneObjects) {
    const game::StateObjectInfo* state = sceneObject->StateInfo.get();
    if (state && state->NextState && state->NextState->FromTime <= kSceneBenchNow) ++count;
    const game::SaleableObjectInfo* saleable = sceneObject->SaleableInfo.get();
    if (saleable && saleable->UpgradeInfo && saleable->UpgradeInfo->Finish <= kSceneBenchNow)
      ++count;
  }
  return count;
}

void BM_NormalizeHomeScene2000(benchmark::State& state) {
  SceneBenchNormalizer setup;
  {
    SceneBenchBed bed(/*gap=*/true);
    const int due = SceneBenchDueCount(*bed.data->SceneData->SectorScene);
    const base::DateTime reached = setup.normalizer->Normalize(bed.model, kSceneBenchNow, false);
    const int left = SceneBenchDueCount(*bed.data->SceneData->SectorScene);
    if (due != 300 || left != 0 || reached != kSceneBenchNow) {
      state.SkipWithError(("due " + std::to_string(due) + ", left " + std::to_string(left) +
                           ", reached " + reached.ToString())
                              .c_str());
      return;
    }
  }
  for (auto _ : state) {
    state.PauseTiming();
    auto bed = std::make_unique<SceneBenchBed>(/*gap=*/true);
    state.ResumeTiming();
    benchmark::DoNotOptimize(setup.normalizer->Normalize(bed->model, kSceneBenchNow, false));
    state.PauseTiming();
    bed.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_NormalizeHomeScene2000)->Unit(benchmark::kMillisecond);

// The baseline of the normalization: for each of the 300 processed events one pass of the plain
// loop over the same sector.
void BM_NormalizePlainLoop2000(benchmark::State& state) {
  SceneBenchBed bed(/*gap=*/true);
  const game::Scene& sector = *bed.data->SceneData->SectorScene;
  if (!SceneBenchPlainNext(sector, kSceneBenchNow)) {
    state.SkipWithError("the plain loop finds nothing due");
    return;
  }
  for (auto _ : state) {
    for (int event = 0; event < 300; ++event) {
      const SceneObject* winner = SceneBenchPlainNext(sector, kSceneBenchNow);
      benchmark::DoNotOptimize(winner);
    }
  }
}
BENCHMARK(BM_NormalizePlainLoop2000)->Unit(benchmark::kMillisecond);

// The plain roll: each number as the static data gives it, then the same formula from the same
// generator. `owner` and `target` answer a member of the battle numbers.
struct SceneBenchRoll {
  double Damage = 0;
  bool Missed = false;
  bool Critical = false;
};

template <class TOwner, class TTarget>
SceneBenchRoll SceneBenchPlainRoll(game::StatefulRandom& random, const TOwner& owner,
                                   const TTarget& target) {
  using Numbers = game::BattleTypeParameters;
  SceneBenchRoll hit;
  hit.Missed = random.NextDouble() > owner(&Numbers::Accuracy);
  if (hit.Missed) return hit;
  hit.Critical = random.NextDouble() <= owner(&Numbers::CriticalHitChance);
  hit.Damage = game::HitDamage::Of(
      owner(&Numbers::Attack), target(&Numbers::Armor), target(&Numbers::DamageResistance),
      hit.Critical, owner(&Numbers::CriticalHitMultiplier), owner(&Numbers::MinDamage));
  return hit;
}

using SceneBenchMember = double game::BattleTypeParameters::*;

// A number of an object read from its type row.
double SceneBenchTypeNumber(const game::StaticData& data, const SceneObject& sceneObject,
                            SceneBenchMember member) {
  const auto type = sceneObject.Type(data);
  const game::BattleTypeParameters* numbers = type ? type->GetBattleParameters() : nullptr;
  return numbers ? numbers->*member : 0;
}

// A number of the player by hand: a walk of the equipment storage's occupied slots but the belt,
// each item's type row looked up, the items' numbers summed; the hero level's number when the
// sum is zero.
double SceneBenchPlayerNumber(const game::StaticData& data, const game::InventoryStorage& equipment,
                              const game::BattleTypeParameters& level, SceneBenchMember member) {
  const auto storageType = data.Inventory->Storage(equipment.TypeId);
  double sum = 0;
  for (const auto& slot : equipment.Slots) {
    if (!slot || (storageType && slot->IsOfType(game::SlotTypeId::Belt, *storageType))) continue;
    std::shared_ptr<game::InventoryItem> item;
    if (!equipment.Items.TryGetValue(slot->ItemId, item) || !item) continue;
    const auto itemType = data.Inventory->Item(item->TypeId);
    if (!itemType || !itemType->EquipmentInfo || !itemType->EquipmentInfo->BattleParameters) {
      continue;
    }
    sum += (*itemType->EquipmentInfo->BattleParameters).*member;
  }
  return std::fabs(sum) < 0.001 ? level.*member : sum;
}

constexpr int kSceneBenchRolls = 10000;
constexpr int32_t kSceneBenchMobId = 15;  // object 13, a mob of type 11 beside the player

// The fighters of a roll: the attacker and its target, with the numbers the plain roll reads.
struct SceneBenchFighters {
  const SceneObject* owner = nullptr;
  const SceneObject* target = nullptr;
  std::shared_ptr<const game::StaticData> data;
  const game::InventoryStorage* equipment = nullptr;  // the player's, when the player attacks
  const game::BattleTypeParameters* level = nullptr;  // the hero level's numbers

  SceneBenchRoll PlainRoll(game::StatefulRandom& random) const {
    const auto targetNumber = [this](SceneBenchMember member) {
      return SceneBenchTypeNumber(*data, *target, member);
    };
    if (equipment) {
      return SceneBenchPlainRoll(
          random,
          [this](SceneBenchMember member) {
            return SceneBenchPlayerNumber(*data, *equipment, *level, member);
          },
          targetNumber);
    }
    return SceneBenchPlainRoll(
        random,
        [this](SceneBenchMember member) { return SceneBenchTypeNumber(*data, *owner, member); },
        targetNumber);
  }
};

// The player on the mob beside it, or (`mobs`) the first mob of type 11 on the next one.
SceneBenchFighters SceneBenchFightersOf(const SceneBenchBed& bed, bool mobs) {
  SceneBenchFighters fighters;
  fighters.data = bed.statics->Data();
  const auto& objects = *bed.data->SceneData->SectorScene->SceneObjects;
  if (mobs) {
    for (const auto& [id, sceneObject] : objects) {
      if (static_cast<int32_t>(sceneObject->TypeId) != 11) continue;
      if (fighters.owner) {
        fighters.target = sceneObject.get();
        break;
      }
      fighters.owner = sceneObject.get();
    }
    return fighters;
  }
  std::shared_ptr<SceneObject> player;
  std::shared_ptr<SceneObject> mob;
  objects.TryGetValue(kSceneBenchPlayerId, player);
  objects.TryGetValue(kSceneBenchMobId, mob);
  fighters.owner = player.get();
  fighters.target = mob.get();
  std::shared_ptr<game::InventoryStorage> equipment;
  bed.data->InventoryData->Inventory->Storages.TryGetValue(2, equipment);
  fighters.equipment = equipment.get();
  const auto level =
      fighters.data ? fighters.data->UserHero->GetLevel(bed.data->HeroData->Level) : nullptr;
  fighters.level = level ? level->BattleParameters.get() : nullptr;
  if (!fighters.equipment || !fighters.level) fighters.owner = nullptr;
  return fighters;
}

// 10,000 rolls from one generator through the player's equipment wrapper. Before timing, every
// roll must equal the plain roll's from an equal generator, with some misses and some criticals
// among them.
void SceneBenchDamageRoll(benchmark::State& state, bool mobs) {
  SceneBenchBed bed;
  const SceneBenchFighters fighters = SceneBenchFightersOf(bed, mobs);
  const game::IEquipmentWrapperReadonly* equipment =
      static_cast<const game::SpUserWrapper&>(*bed.player).Equipment();
  if (!fighters.owner || !fighters.target || !fighters.data || !equipment) {
    state.SkipWithError("no fighters or no equipment wrapper");
    return;
  }
  game::StatefulRandom checked(17);
  game::StatefulRandom plain(17);
  int misses = 0;
  int criticals = 0;
  for (int roll = 0; roll < kSceneBenchRolls; ++roll) {
    const game::HitDamage hit(*equipment, checked, *fighters.owner, *fighters.target);
    const SceneBenchRoll expected = fighters.PlainRoll(plain);
    if (hit.Damage != expected.Damage || hit.Missed != expected.Missed ||
        hit.Critical != expected.Critical) {
      state.SkipWithError(
          ("roll " + std::to_string(roll) + " differs from the plain roll").c_str());
      return;
    }
    misses += hit.Missed;
    criticals += hit.Critical;
  }
  if (misses == 0 || criticals == 0) {
    state.SkipWithError("the rolls have no misses or no criticals");
    return;
  }
  for (auto _ : state) {
    game::StatefulRandom random(17);
    double total = 0;
    for (int roll = 0; roll < kSceneBenchRolls; ++roll) {
      total += game::HitDamage(*equipment, random, *fighters.owner, *fighters.target).Damage;
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["per_roll"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSceneBenchRolls,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void SceneBenchDamageRollPlainLoop(benchmark::State& state, bool mobs) {
  SceneBenchBed bed;
  const SceneBenchFighters fighters = SceneBenchFightersOf(bed, mobs);
  if (!fighters.owner || !fighters.target || !fighters.data) {
    state.SkipWithError("no fighters");
    return;
  }
  for (auto _ : state) {
    game::StatefulRandom random(17);
    double total = 0;
    for (int roll = 0; roll < kSceneBenchRolls; ++roll) total += fighters.PlainRoll(random).Damage;
    benchmark::DoNotOptimize(total);
  }
  state.counters["per_roll"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSceneBenchRolls,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The player with its eight equipped items (the belt's numbers left out by the rule) on a mob.
void BM_DamageRoll(benchmark::State& state) { SceneBenchDamageRoll(state, /*mobs=*/false); }
BENCHMARK(BM_DamageRoll)->Unit(benchmark::kMicrosecond);

void BM_DamageRollPlainLoop(benchmark::State& state) {
  SceneBenchDamageRollPlainLoop(state, /*mobs=*/false);
}
BENCHMARK(BM_DamageRollPlainLoop)->Unit(benchmark::kMicrosecond);

// A mob of type 11 on another: the numbers from the type rows only.
void BM_DamageRollMob(benchmark::State& state) { SceneBenchDamageRoll(state, /*mobs=*/true); }
BENCHMARK(BM_DamageRollMob)->Unit(benchmark::kMicrosecond);

void BM_DamageRollMobPlainLoop(benchmark::State& state) {
  SceneBenchDamageRollPlainLoop(state, /*mobs=*/true);
}
BENCHMARK(BM_DamageRollMobPlainLoop)->Unit(benchmark::kMicrosecond);

// A whole hit of the player on the mob beside it in the 2,000-object sector: Validate, then
// Apply (places, roll, the attack state, the attacker entry, the two announcements). After each
// hit the player's state is put back, so the next one validates again; the recorded
// announcements are dropped every 1,000 hits with the timing paused.
void BM_HitValidateApply2000(benchmark::State& state) {
  SceneBenchBed bed;
  game::SpSceneWrapper* sector = bed.player->Scenes() ? bed.player->Scenes()->Sector() : nullptr;
  const auto owner = sector ? sector->Object(kSceneBenchPlayerId) : nullptr;
  const auto target = sector ? sector->Object(kSceneBenchMobId) : nullptr;
  if (!owner || !target || !owner->StateInfo) {
    state.SkipWithError("no player or no mob in the sector");
    return;
  }
  const auto idle = owner->StateInfo->CurrentState;
  const auto hitOnce = [&] {
    game::Hit hit(kSceneBenchPlayerId, owner->Place, kSceneBenchMobId, target->Place);
    hit.Validate(bed.model, kSceneBenchNow);
    hit.Apply(bed.model, kSceneBenchNow);
    const bool started = owner->StateInfo->NextState != nullptr;
    owner->StateInfo->CurrentState = idle;
    owner->StateInfo->NextState = nullptr;
    return started;
  };
  try {
    if (!hitOnce()) {
      state.SkipWithError("the hit started no attack");
      return;
    }
  } catch (const std::exception& e) {
    state.SkipWithError((std::string("the hit failed: ") + e.what()).c_str());
    return;
  }
  int64_t hits = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(hitOnce());
    if (++hits % 1000 == 0) {
      state.PauseTiming();
      bed.events->Deliver();
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_HitValidateApply2000)->Unit(benchmark::kMicrosecond);

}  // namespace
