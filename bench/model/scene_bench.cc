// The scene model's hot paths over a grown home sector of 2,000 objects: the next-event search
// with nothing due (what each user-thread tick pays) beside a plain loop over the same objects,
// and the sector's model hash.
//
// The sector is read from JSON into the real records and held by the player's model with its
// module wrappers (the tests' ModulesUser), so the search runs through the scenes wrapper as the
// normalizer calls it. Each benchmark checks its result once before it times.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/common/stateful_random.h"
#include "game/models/gameplay/modules/battle_log/battle_log_service.h"
#include "game/models/gameplay/modules/equipment/equipment_wrapper.h"
#include "game/models/gameplay/modules/hero/user_hero_data.h"
#include "game/models/gameplay/modules/inventory/user_inventory_data.h"
#include "game/models/gameplay/modules/map/user_map_data.h"
#include "game/models/gameplay/modules/scenes/battle_type_parameters.h"
#include "game/models/gameplay/modules/scenes/hit_damage.h"
#include "game/models/gameplay/modules/scenes/scene.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/scene_object_state.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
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
#include "support/fake_auto_refresh.h"
#include "support/fake_time_service.h"
#include "support/modules_user.h"
#include "support/scoped_service.h"

namespace {

using game::SceneObject;

// 1 the player; 10 and 11 mobs (11 with armour, accuracy and criticals); 22 a building; 50 a
// resource; 52 a treasure; 400003 a chest that upgrades to 400004.
constexpr const char* kSceneBenchStatics =
    R"({"client_localization":{},"h":{"li":[{"e":1000,"p":{"h":40},"u":20,"t":20,"r":10}]},)"
    R"("i":{"i":[{"i":20},{"i":21}],"s":[{"i":4,"r":[{"i":0,"s":0,"e":9}]}]},)"
    R"("s":{"d":1,"s":[{"i":1,"x":{}},{"i":10,"m":{"p":{"h":10,"a":10},"td":2,"e":7}},)"
    R"({"i":11,"m":{"p":{"h":30,"a":12,"md":1,"r":4,"d":1,"c":0.8,"i":0.3,"m":2},"td":2,"e":9}},)"
    R"({"i":22,"b":{"p":{"a":5},"d":{"a":3}}},{"i":50,"r":{"m":{"d":5},"e":3}},)"
    R"({"i":52,"t":{},"st":{"t":4}},{"i":50030,"b":{"c":{}}},)"
    R"({"i":400003,"nl":400004,"b":{"c":{}},"st":{"t":4},"sa":{"u":{"t":1000}}},)"
    R"({"i":400004,"pl":400003,"b":{"c":{}},"st":{"t":4},"sa":{"e":6}}],)"
    R"("t":[{"i":700},{"i":1}],"v":[],"b":[],"r":[]}})";

const base::DateTime kSceneBenchNow = base::DateTime::FromUnixTimeMilliseconds(1798455600000);

constexpr int kSceneBenchObjects = 2000;
constexpr int kSceneBenchSide = 100;  // tiles on each side of the sector

int64_t SceneBenchMs(int64_t offset) { return kSceneBenchNow.ToUnixTimeMilliseconds() + offset; }

// The k-th of the 300 due times over the 7 days before now; pairs k, k+1 with k % 20 == 0 are
// equal.
int64_t SceneBenchDueMs(int k) {
  const int64_t week = 7 * 86400000LL;
  const int slot = k % 20 == 1 ? k - 1 : k;
  return SceneBenchMs(-week + week * (slot + 1) / 301);
}

// The type of the i-th object, in the proportions of a grown camp: four in ten resources, a
// quarter buildings, mobs, chests and treasures.
int32_t SceneBenchType(int i) {
  switch (i % 20) {
    case 0:
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
      return 50;
    case 8:
    case 9:
    case 10:
    case 11:
    case 12:
      return 22;
    case 13:
    case 14:
    case 15:
      return i % 2 ? 11 : 10;
    case 16:
    case 17:
      return 400003;
    default:
      return 52;
  }
}

// The sector's objects, idle; every 40th has a state reset 1 to 50 minutes ahead, and every
// 40th chest an upgrade finishing ahead, so the search reads due times that are not yet due.
//
// With `gap`, the normalization time lies 7 days back instead: 300 of the objects have a state
// reset or an upgrade due over the gap (every tenth pair at one time) and 50 are still ahead.
std::string SceneBenchSectorObjects(bool gap) {
  std::string objects;
  for (int i = 0; i < kSceneBenchObjects; ++i) {
    const int32_t id = i + 2;
    const int32_t type = SceneBenchType(i);
    if (i) objects += ',';
    objects += "\"" + std::to_string(id) + R"(":{"i":)" + std::to_string(id) + R"(,"t":)" +
               std::to_string(type) + R"(,"p":{"p":{"x":)" + std::to_string(i % kSceneBenchSide) +
               R"(,"y":)" + std::to_string(i / kSceneBenchSide * 2) + R"(}},"si":{"i":{"n":{}})";
    const bool due = gap && i % 6 == 1 && i / 6 < 300;
    if (due && type != 400003) {
      objects += R"(,"n":{"i":{"n":{}},"t":)" + std::to_string(SceneBenchDueMs(i / 6)) + "}";
    } else if (i % 40 == 7) {
      objects +=
          R"(,"n":{"i":{"n":{}},"t":)" + std::to_string(SceneBenchMs(60000 * (1 + i / 40))) + "}";
    }
    objects += "}";
    if (type == 10 || type == 11) objects += R"(,"m":{"b":{"hp":10}})";
    if (type == 400003) objects += R"(,"b":{"c":{}},"st":{"i":)" + std::to_string(id) + "}";
    if (due && type == 400003) {
      objects += R"(,"sa":{"u":{"s":)" + std::to_string(SceneBenchMs(-8 * 86400000LL)) +
                 R"(,"f":)" + std::to_string(SceneBenchDueMs(i / 6)) + "}}";
    } else if (type == 400003 && i % 40 == 16) {
      objects += R"(,"sa":{"u":{"s":)" + std::to_string(SceneBenchMs(-60000)) + R"(,"f":)" +
                 std::to_string(SceneBenchMs(3600000 + i)) + "}}";
    }
    objects += "}";
  }
  return objects;
}

// The sector's container with an empty storage of each chest.
std::string SceneBenchStorages() {
  std::string storages;
  for (int i = 0; i < kSceneBenchObjects; ++i) {
    if (SceneBenchType(i) != 400003) continue;
    const std::string id = std::to_string(i + 2);
    storages += (storages.empty() ? "\"" : ",\"") + id + R"(":{"i":)" + id + R"(,"y":4})";
  }
  return R"({"i":3,"n":)" + std::to_string(kSceneBenchObjects + 2) + R"(,"g":{)" + storages + "}}";
}

// The player's model holding the sector as its only scene, the player standing in it.
struct SceneBenchBed : game::test::ModulesUserBed {
  explicit SceneBenchBed(bool gap = false) {
    statics->Set(std::make_shared<game::StaticData>(
        *json::FromJsonStr<game::StaticData>(kSceneBenchStatics)));
    data->SceneData = json::FromJsonStr<std::shared_ptr<game::UserSceneData>>(
        R"({"so":{"i":1,"t":700,"sx":)" + std::to_string(kSceneBenchSide) + R"(,"sy":)" +
        std::to_string(kSceneBenchSide * 2) + R"(,"n":)" + std::to_string(kSceneBenchObjects + 2) +
        R"(,"so":{)" + SceneBenchSectorObjects(gap) + R"(},"ic":)" + SceneBenchStorages() + "}}");
    data->MapData = json::FromJsonStr<std::shared_ptr<game::UserMapData>>(
        R"({"ss":{"o":{"i":7,"t":0},"s":1,"i":0}})");
    data->HeroData =
        json::FromJsonStr<std::shared_ptr<game::UserHeroData>>(R"({"lv":1,"b":{"hp":10}})");
    data->InventoryData = json::FromJsonStr<std::shared_ptr<game::UserInventoryData>>(
        R"({"p":{"i":7,"n":4,"g":{}}})");
    data->CommonData = std::make_shared<game::UserCommonData>();
    data->CommonData->LastActivityTime = kSceneBenchNow;
    data->NormalizationTime = gap ? kSceneBenchNow - base::TimeSpan::FromDays(7) : kSceneBenchNow;
    player = std::make_shared<game::test::ModulesUser>(model, data);
    model.player = player;
  }
  ~SceneBenchBed() {
    player->Dispose();
    user->Dispose();
  }
  SceneBenchBed(const SceneBenchBed&) = delete;
  SceneBenchBed& operator=(const SceneBenchBed&) = delete;

  std::shared_ptr<game::StaticDataService> statics = std::make_shared<game::StaticDataService>();
  core::test::ScopedService<game::IStaticDataService> staticsSlot{statics};
  std::shared_ptr<game::ServerSettingsService> serverSettings =
      game::ServerSettingsService::Create();
  core::test::ScopedService<game::ServerSettingsService> serverSettingsSlot{serverSettings};
  std::shared_ptr<game::BattleLogService> battleLog = std::make_shared<game::BattleLogService>();
  core::test::ScopedService<game::IBattleLogService> battleLogSlot{battleLog};
  std::shared_ptr<game::test::ModulesUser> player;
};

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

// The player's normalization target over a model built from data alone, which lists no parts:
// every rule is the player's own, the parts are the player's scenes, hero and map.
class SceneBenchTarget final : public game::INormalizationTarget {
 public:
  SceneBenchTarget(std::shared_ptr<game::ServerSettingsService> settings,
                   std::shared_ptr<game::IStaticDataService> statics)
      : _inner(std::move(settings), std::move(statics), /*maxCraftingIterationsPerStep=*/3) {
    _parts.emplace_back(
        [](game::IGameplayModel& model) -> game::INormalizable<game::IGameplayModel>* {
          return model.User().Data()->HeroData.get();
        });
    _parts.emplace_back(
        [](game::IGameplayModel& model) -> game::INormalizable<game::IGameplayModel>* {
          return model.User().Data()->MapData.get();
        });
    _parts.emplace_back(
        [](game::IGameplayModel& model) -> game::INormalizable<game::IGameplayModel>* {
          return model.User().Data()->SceneData.get();
        });
  }

  std::span<const game::LazyNormalizable> Normalizables(game::IGameplayModel& /*model*/) override {
    return _parts;
  }
  base::DateTime Time(game::IGameplayModel& model) override { return _inner.Time(model); }
  void SetTime(game::IGameplayModel& model, base::DateTime time) override {
    _inner.SetTime(model, time);
  }
  game::FullModeState Snapshot(game::IGameplayModel& model) override {
    return _inner.Snapshot(model);
  }
  void Restore(game::IGameplayModel& model, const game::FullModeState& state) override {
    _inner.Restore(model, state);
  }
  void Announce(game::IGameplayModel& model) override { _inner.Announce(model); }
  base::DateTime StatsNormalizationBoundTime(game::IGameplayModel& model) override {
    return _inner.StatsNormalizationBoundTime(model);
  }
  bool OfflineHealthNormalizationEnabled(game::IGameplayModel& model) override {
    return _inner.OfflineHealthNormalizationEnabled(model);
  }
  void NormalizeHealth(game::IGameplayModel& model, base::DateTime from, base::DateTime to,
                       bool offline) override {
    _inner.NormalizeHealth(model, from, to, offline);
  }
  void NormalizeEnergy(game::IGameplayModel& model, base::DateTime from, base::DateTime to,
                       bool withTransports) override {
    _inner.NormalizeEnergy(model, from, to, withTransports);
  }
  void NormalizeCrafting(game::IGameplayModel& model, base::DateTime from,
                         base::DateTime to) override {
    _inner.NormalizeCrafting(model, from, to);
  }
  void ProcessDying(game::IGameplayModel& model, base::DateTime to) override {
    _inner.ProcessDying(model, to);
  }
  void TrackOnlineTime(game::IGameplayModel& model, base::DateTime from,
                       base::DateTime to) override {
    _inner.TrackOnlineTime(model, from, to);
  }

 private:
  game::UserNormalizationTarget _inner;
  std::vector<game::LazyNormalizable> _parts;
};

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
  std::shared_ptr<SceneBenchTarget> target = std::make_shared<SceneBenchTarget>(settings, statics);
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

// The plain roll: each number read from the object's type row as the static data gives it, then
// the same formula from the same generator.
double SceneBenchNumber(const game::StaticData& data, const SceneObject& sceneObject,
                        double game::BattleTypeParameters::*member) {
  const auto type = sceneObject.Type(data);
  const game::BattleTypeParameters* numbers = type ? type->GetBattleParameters() : nullptr;
  return numbers ? numbers->*member : 0;
}

struct SceneBenchRoll {
  double Damage = 0;
  bool Missed = false;
  bool Critical = false;
};

SceneBenchRoll SceneBenchPlainRoll(const game::StaticData& data, game::StatefulRandom& random,
                                   const SceneObject& owner, const SceneObject& target) {
  using Numbers = game::BattleTypeParameters;
  SceneBenchRoll hit;
  hit.Missed = random.NextDouble() > SceneBenchNumber(data, owner, &Numbers::Accuracy);
  if (hit.Missed) return hit;
  hit.Critical = random.NextDouble() <= SceneBenchNumber(data, owner, &Numbers::CriticalHitChance);
  hit.Damage =
      game::HitDamage::Of(SceneBenchNumber(data, owner, &Numbers::Attack),
                          SceneBenchNumber(data, target, &Numbers::Armor),
                          SceneBenchNumber(data, target, &Numbers::DamageResistance), hit.Critical,
                          SceneBenchNumber(data, owner, &Numbers::CriticalHitMultiplier),
                          SceneBenchNumber(data, owner, &Numbers::MinDamage));
  return hit;
}

constexpr int kSceneBenchRolls = 10000;

// Two mobs of type 11 in the sector: the attacker and its target.
std::pair<const SceneObject*, const SceneObject*> SceneBenchFighters(const SceneBenchBed& bed) {
  const SceneObject* owner = nullptr;
  for (const auto& [id, sceneObject] : *bed.data->SceneData->SectorScene->SceneObjects) {
    if (static_cast<int32_t>(sceneObject->TypeId) != 11) continue;
    if (owner) return {owner, sceneObject.get()};
    owner = sceneObject.get();
  }
  return {nullptr, nullptr};
}

// A mob's hit on a mob through the player's equipment wrapper (the player's own case needs
// equipped items); 10,000 rolls from one generator. Before timing, every roll must equal the plain
// roll's from an equal generator, with some misses and some criticals among them.
void BM_DamageRoll(benchmark::State& state) {
  SceneBenchBed bed;
  const auto [owner, target] = SceneBenchFighters(bed);
  const game::IEquipmentWrapperReadonly* equipment =
      static_cast<const game::SpUserWrapper&>(*bed.player).Equipment();
  const auto data = bed.statics->Data();
  if (!owner || !equipment || !data) {
    state.SkipWithError("no fighters or no equipment wrapper");
    return;
  }
  game::StatefulRandom checked(17);
  game::StatefulRandom plain(17);
  int misses = 0;
  int criticals = 0;
  for (int roll = 0; roll < kSceneBenchRolls; ++roll) {
    const game::HitDamage hit(*equipment, checked, *owner, *target);
    const SceneBenchRoll expected = SceneBenchPlainRoll(*data, plain, *owner, *target);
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
      total += game::HitDamage(*equipment, random, *owner, *target).Damage;
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["per_roll"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSceneBenchRolls,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DamageRoll)->Unit(benchmark::kMicrosecond);

void BM_DamageRollPlainLoop(benchmark::State& state) {
  SceneBenchBed bed;
  const auto [owner, target] = SceneBenchFighters(bed);
  const auto data = bed.statics->Data();
  if (!owner || !data) {
    state.SkipWithError("no fighters");
    return;
  }
  for (auto _ : state) {
    game::StatefulRandom random(17);
    double total = 0;
    for (int roll = 0; roll < kSceneBenchRolls; ++roll) {
      total += SceneBenchPlainRoll(*data, random, *owner, *target).Damage;
    }
    benchmark::DoNotOptimize(total);
  }
  state.counters["per_roll"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * kSceneBenchRolls,
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_DamageRollPlainLoop)->Unit(benchmark::kMicrosecond);

}  // namespace
