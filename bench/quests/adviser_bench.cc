// One pass of the adviser over 200 triggers of seven-node trees: an And or an Or over two binary
// nodes over four leaves drawn from Level, Item, Parameter, Scene, Exposure, GlobalCooldown and
// Recipe (some of them with Not), each tree built once with WizardWrapper::Condition and
// evaluated with ConditionContext::Empty within one ConditionPass (the storages and their counts
// found once for the pass, as the adviser's pass does) against the new player standing in its home
// sector.
//
// The baseline evaluates the same trees over a plain snapshot taken once: the hero's level and
// parameters, item counts by type in std::unordered_map (pockets and backpack, and with the
// equipment), the scene type, the adviser's counts, and the recipes' rows. Before timing, both
// must find the same satisfied triggers.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/modules/adviser/condition_context.h"
#include "game/models/gameplay/modules/adviser/condition_pass.h"
#include "game/models/gameplay/modules/adviser/user_wizard_data.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger.h"
#include "game/models/gameplay/modules/adviser/wizard_trigger_condition.h"
#include "game/models/gameplay/modules/adviser/wizard_wrapper.h"
#include "game/models/gameplay/modules/crafting/ingredients_type_info.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/map/sp_map_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "json/json_main.h"
#include "support/player_world.h"

namespace {

using game::ComparisonKindId;
using game::HeroParameterKindId;
using game::WizardTrigger;
using game::WizardTriggerNode;

// Trigger ids run from 1 to this count; it is also the items processed per iteration and the bound
// Agree uses to reject a run in which every trigger holds.
constexpr int32_t kAdviserBenchTriggers = 200;
// Item types the new player holds (pine logs, stones, the stone axe, cheese), recipes of the
// served crafting data, and the scene types of the sector and of a forest.
constexpr int32_t kAdviserBenchItems[] = {3, 6, 11, 50001};
constexpr int32_t kAdviserBenchRecipes[] = {1, 901, 902, 123};
constexpr int32_t kAdviserBenchScenes[] = {700, 1};
// Bit sets as Compare reads them: 1 is less, 2 is equal and 4 is greater, so 3 is less or equal
// and 6 is greater or equal.
constexpr int32_t kAdviserBenchComparisons[] = {1, 2, 4, 3, 6};

// Leaf `k` (0..3) of trigger `t`: the kinds in turn, their values varied so that about half the
// leaves hold.
std::string Leaf(int32_t t, int32_t k) {
  // Both the kind and the values follow from t and k alone, so every bed gets the same trees. For
  // t = 1, k = 2, v is 13, the kind is 3, and the scene list holds kAdviserBenchScenes[1], which
  // is 1.
  const int32_t v = t * 7 + k * 3;
  // The fragment carries its own trailing comma, so it can stand before the kind's key or vanish
  // without breaking the JSON.
  const std::string negate = (t + k) % 5 == 0 ? R"("n":true,)" : "";
  // k covers four consecutive values, so the four leaves of one trigger are of four different
  // kinds.
  switch ((t + k) % 7) {
    // Some of these ranges are empty on purpose of the arithmetic: t = 25, k = 3 gives v = 184,
    // hence bounds 2 and 2, which no level meets because the upper bound is exclusive.
    case 0:
      return "{" + negate + R"("l":{"n":)" + std::to_string(1 + v % 3) + R"(,"x":)" +
             std::to_string(v % 4 == 0 ? 2 : 30) + "}}";
    case 1:
      return "{" + negate + R"("t":{"i":)" + std::to_string(kAdviserBenchItems[v % 4]) +
             R"(,"c":)" + std::to_string(1 + v % 7) + "}}";
    // The parameter index stays within 0 to 3, and the bound goes from 0 to 100 in steps of 10.
    case 2:
      return "{" + negate + R"("p":{"c":)" + std::to_string(kAdviserBenchComparisons[v % 5]) +
             R"(,"p":)" + std::to_string(v % 4) + R"(,"v":)" + std::to_string(10 * (v % 11)) + "}}";
    case 3:
      return "{" + negate + R"("s":{"e":[)" + std::to_string(kAdviserBenchScenes[v % 2]) + "]}}";
    // All the limits are at least 1, so the leaf holds for a trigger whose counts are still zero.
    case 4:
      return "{" + negate + R"("e":{"s":)" + std::to_string(1 + v % 2) +
             R"(,"p":100,"e":1,"c":100}})";
    case 5:
      return "{" + negate + R"("g":{"d":50000000}})";
    default:
      return "{" + negate + R"("i":{"r":)" + std::to_string(kAdviserBenchRecipes[v % 4]) + "}}";
  }
}

// The tree is an array in heap order: the root at 0, its children at 1 and 2, the leaves at 3 to
// 6. The children's kinds depend on t % 3 (And And, Or Or, Or And) and the root's on t % 2, which
// gives six shapes. For t = 2 the root is And, the left node Or and the right node And.
std::shared_ptr<const WizardTrigger> BenchTrigger(int32_t t) {
  const char* root = t % 2 == 0 ? R"({"a":{}})" : R"({"o":{}})";
  const char* left = t % 3 == 0 ? R"({"a":{}})" : R"({"o":{}})";
  const char* right = t % 3 == 1 ? R"({"o":{}})" : R"({"a":{}})";
  std::string tree = std::string("[") + root + "," + left + "," + right;
  for (int32_t k = 0; k < 4; ++k) tree += "," + Leaf(t, k);
  tree += "]";
  return std::make_shared<const WizardTrigger>(*json::FromJsonStr<WizardTrigger>(
      R"({"i":)" + std::to_string(1 + t) + R"(,"n":)" + tree + "}"));
}

// The plain snapshot of what the leaves read.
struct PlainRecipe {
  int32_t product = 0;
  // Absent when the recipe asks for no level.
  std::optional<int32_t> level;
  std::vector<game::IngredientTypeInfo> ingredients;
};

// The defaults describe a player with nothing: a part the model lacks keeps them, and the leaves
// that need that part then fail, before any Not is applied.
struct PlainPlayer {
  bool hero = false;
  int32_t level = 0;
  bool dead = false;
  bool outScene = true;
  bool inScene = false;
  // Indexed by the numeric value of HeroParameterKindId: health, thirst, hunger, curse, energy.
  double parameters[5] = {};
  std::unordered_map<int32_t, int64_t> carried;   // pockets and backpack
  std::unordered_map<int32_t, int64_t> withWorn;  // and the equipment
  std::optional<int32_t> sceneType;
  // These four maps are keyed by trigger id, not by item or scene type.
  std::unordered_map<int32_t, int32_t> sceneExposures, sessionExposures, totalExposures,
      completions;
  base::DateTime now;
  base::DateTime lastExposure;
  std::unordered_map<int32_t, PlainRecipe> recipes;
};

// A type that is not in the map counts as 0. The lookup uses find, so the const snapshot neither
// grows nor changes while it is timed.
int64_t Of(const std::unordered_map<int32_t, int64_t>& counts, int32_t type) {
  const auto found = counts.find(type);
  return found == counts.end() ? 0 : found->second;
}
int32_t Of(const std::unordered_map<int32_t, int32_t>& counts, int32_t type) {
  const auto found = counts.find(type);
  return found == counts.end() ? 0 : found->second;
}

// Holds when at least one of the set bits holds. Only the equal bit has a tolerance: with
// comparison 3 and bound 30, a value of 30.0005 passes through that bit although it is not below
// 30.
bool Compare(ComparisonKindId comparison, double value, double bound) {
  const auto flags = static_cast<int32_t>(comparison);
  return ((flags & 1) != 0 && value < bound) ||
         ((flags & 2) != 0 && std::abs(value - bound) < 0.001) ||
         ((flags & 4) != 0 && value > bound);
}

// Answers the leaf before its Not, which PlainNode applies. The first info present decides the
// kind. These rules must stay in step with the model's conditions, or Agree fails and neither
// benchmark is timed.
bool PlainLeaf(const PlainPlayer& p, const WizardTriggerNode& node, int32_t triggerId) {
  // The range is half-open: Min 1 and Max 2 accept level 1 only.
  if (node.LevelInfo)
    return p.hero && node.LevelInfo->Min <= p.level && p.level < node.LevelInfo->Max;
  if (node.ItemInfo) {
    // Worn items count here, whereas the recipe leaf below reads only what is carried.
    return Of(p.withWorn, static_cast<int32_t>(node.ItemInfo->Item)) >= node.ItemInfo->Count;
  }
  if (node.ParameterInfo) {
    // Parameters have no meaning without a living hero in a scene, so such a leaf fails whatever
    // its comparison.
    if (!p.hero || p.dead || p.outScene) return false;
    return Compare(node.ParameterInfo->Comparison,
                   p.parameters[static_cast<int32_t>(node.ParameterInfo->Parameter)],
                   node.ParameterInfo->Value);
  }
  if (node.SceneInfo) {
    if (!p.inScene || !p.sceneType) return false;
    for (const int32_t type : node.SceneInfo->Scenes) {
      if (type == *p.sceneType) return true;
    }
    return false;
  }
  if (node.ExposureInfo) {
    const game::ExposureTriggerInfo& e = *node.ExposureInfo;
    // The per-scene limit applies only inside a scene. A limit of 1 lets the leaf hold at 0
    // exposures and fail at 1.
    if (p.inScene && Of(p.sceneExposures, triggerId) >= e.PerScene) return false;
    if (Of(p.sessionExposures, triggerId) >= e.PerSession) return false;
    if (Of(p.totalExposures, triggerId) >= e.PerPlayer) return false;
    return Of(p.completions, triggerId) < e.Completions;
  }
  if (node.GlobalCooldownInfo) {
    // MinValue stands for no exposure so far, in which case no cooldown is running and the leaf
    // holds.
    return p.lastExposure == base::DateTime::MinValue() ||
           p.now - p.lastExposure >= node.GlobalCooldownInfo->Time;
  }
  // What remains is taken to be a recipe without a check, so a leaf of a new kind needs its own
  // branch above this line.
  const auto recipe = p.recipes.find(node.RecipeInfo->RecipeId);
  if (recipe == p.recipes.end() || !p.hero) return false;
  if (recipe->second.level && *recipe->second.level > p.level) return false;
  // A recipe whose product is already in the pockets or backpack does not count as wanted; a worn
  // one does not prevent it.
  if (Of(p.carried, recipe->second.product) > 0) return false;
  for (const game::IngredientTypeInfo& ingredient : recipe->second.ingredients) {
    if (Of(p.carried, ingredient.ItemTypeId) < ingredient.Count) return false;
  }
  return true;
}

// Recurses from `index` to the children at 2 * index + 1 and 2 * index + 2: 0 leads to 1 and 2, 1
// to 3 and 4, 2 to 5 and 6. And and Or stop at the first child that settles them, so the work per
// tree depends on the data.
bool PlainNode(const PlainPlayer& p, const WizardTrigger& trigger, size_t index) {
  const WizardTriggerNode& node = trigger.Tree[index];
  const auto id = static_cast<int32_t>(trigger.Id);
  bool result = false;
  if (node.And) {
    result = PlainNode(p, trigger, 2 * index + 1) && PlainNode(p, trigger, 2 * index + 2);
  } else if (node.Or) {
    result = PlainNode(p, trigger, 2 * index + 1) || PlainNode(p, trigger, 2 * index + 2);
  } else {
    result = PlainLeaf(p, node, id);
  }
  // Inequality of two bools is an exclusive or, so Not flips the result of an inner node as well
  // as of a leaf.
  return result != node.Not;
}

// Adds to what `counts` already holds, so several storages can be summed by repeated calls, and
// stacks of one type add up. A missing storage or an empty slot adds nothing.
void CountInto(std::unordered_map<int32_t, int64_t>& counts,
               const game::IInventoryWrapperReadonly::ReadonlyStoragePtr& storage) {
  if (!storage) return;
  for (const auto& item : storage->Items().All()) {
    if (item) counts[static_cast<int32_t>(item->TypeId)] += item->Count();
  }
}

// The new player in its sector, its adviser part present, with the triggers' conditions.
struct AdviserBed : game::test::PlayerWorld {
  AdviserBed() {
    // The adviser's data has to be there before Rebuild, and the conditions are made after it,
    // from the rebuilt player's wizard.
    if (!data->WizardData) data->WizardData = std::make_shared<game::UserWizardData>();
    Rebuild();
    for (int32_t t = 0; t < kAdviserBenchTriggers; ++t) {
      triggers.push_back(BenchTrigger(t));
      // Condition i belongs to trigger i; Agree compares the two sides position by position and
      // relies on this.
      conditions.push_back(Wizard().Condition(triggers.back()));
    }
  }

  // Reads the model through its read-only interfaces, once. It needs `triggers` filled, since the
  // exposure counts are fetched by their ids, and it does not follow later changes of the player.
  PlainPlayer Snapshot() const {
    PlainPlayer p;
    const game::ISpUserWrapperReadonly& user = *player;
    if (const game::IUserHeroWrapperReadonly* hero = user.Hero()) {
      p.hero = true;
      p.level = hero->Level();
      p.dead = hero->BattleParameters().IsDead;
      p.parameters[0] = hero->BattleParameters().Health;
      p.parameters[1] = hero->Thirst();
      p.parameters[2] = hero->Hunger();
      p.parameters[3] = hero->Curse();
    }
    if (const game::SpMapWrapperReadonly* map = user.Map()) {
      p.outScene = map->IsOutScene();
      p.inScene = map->IsInScene();
      p.parameters[4] = map->Energy();
    }
    if (const game::IInventoryWrapperReadonly* inventory = user.Inventory()) {
      CountInto(p.carried, inventory->Pockets());
      CountInto(p.carried, inventory->Backpack());
      // Copied after the pockets and backpack and before the equipment, so that only withWorn
      // includes worn items.
      p.withWorn = p.carried;
      CountInto(p.withWorn, inventory->Equipment());
    }
    if (const game::ISpSceneWrapperReadonly* scene = user.Scenes()->Current()) {
      p.sceneType = static_cast<int32_t>(scene->TypeId());
    }
    const game::WizardWrapperReadonly& wizard = *user.Wizard();
    for (const auto& trigger : triggers) {
      const auto id = static_cast<int32_t>(trigger->Id);
      p.sceneExposures[id] = wizard.GetSceneExposures(id);
      p.sessionExposures[id] = wizard.GetSessionExposures(id);
      p.totalExposures[id] = wizard.GetTotalExposures(id);
      p.completions[id] = wizard.GetCompletions(id);
    }
    p.now = user.Normalization()->Time();
    p.lastExposure = wizard.GetLastExposureTime();
    const auto statics = this->statics->Data();
    for (const int32_t id : kAdviserBenchRecipes) {
      const auto recipe = statics->Crafting->Recipe(id);
      // An id without a static row stays out of the map, and its leaf then fails as an unknown
      // recipe.
      if (!recipe) continue;
      PlainRecipe& plain = p.recipes[id];
      plain.product = recipe->ProductId;
      plain.level = recipe->RequiredUserLevel;
      // Without an ingredient list the vector stays empty and the ingredient check passes.
      if (recipe->Price.Ingredients) plain.ingredients = *recipe->Price.Ingredients;
    }
    return p;
  }

  // The pass as the adviser runs it, with one ConditionPass for all the triggers; or each trigger
  // on its own, with the empty context.
  std::vector<bool> Pass(bool shared) const {
    // Declared before the context that refers to it, so it is destroyed after it.
    const game::ConditionPass pass(model);
    const game::ConditionContext context =
        shared ? game::ConditionContext::Empty.Within(pass) : game::ConditionContext::Empty;
    std::vector<bool> satisfied;
    satisfied.reserve(conditions.size());
    for (const auto& condition : conditions) {
      satisfied.push_back(condition->Satisfied(model, context));
    }
    return satisfied;
  }

  std::vector<std::shared_ptr<const WizardTrigger>> triggers;
  std::vector<std::unique_ptr<game::IWizardTriggerCondition>> conditions;
};

std::vector<bool> PlainPass(const PlainPlayer& p,
                            const std::vector<std::shared_ptr<const WizardTrigger>>& triggers) {
  std::vector<bool> satisfied;
  satisfied.reserve(triggers.size());
  for (const auto& trigger : triggers) satisfied.push_back(PlainNode(p, *trigger, 0));
  return satisfied;
}

// Whether the pass and the baseline agree, and some triggers but not all are satisfied.
bool Agree(const AdviserBed& bed, const PlainPlayer& plain) {
  // Three results must match: the shared pass, each trigger on its own, and the baseline.
  // Requiring some but not all to hold rules out agreement by two sides that give one constant
  // answer.
  const std::vector<bool> pass = bed.Pass(true);
  const std::vector<bool> baseline = PlainPass(plain, bed.triggers);
  int32_t held = 0;
  for (const bool one : pass) held += one ? 1 : 0;
  return pass == baseline && bed.Pass(false) == baseline && held > 0 &&
         held < kAdviserBenchTriggers;
}

void BM_AdviserTriggersPass(benchmark::State& state) {
  AdviserBed bed;
  if (!Agree(bed, bed.Snapshot())) {
    state.SkipWithError("the pass and its baseline find other satisfied triggers");
    return;
  }
  for (auto _ : state) {
    // The pass is built inside the timed loop, so each iteration pays for its lookups once, and
    // nothing found in one iteration serves the next.
    const game::ConditionPass pass(bed.model);
    const game::ConditionContext context = game::ConditionContext::Empty.Within(pass);
    int32_t held = 0;
    for (const auto& condition : bed.conditions) {
      held += condition->Satisfied(bed.model, context) ? 1 : 0;
    }
    // Keeps the compiler from dropping the evaluations, whose sum is otherwise unused.
    benchmark::DoNotOptimize(held);
  }
  // Makes the reported rate triggers per second, comparable with the baseline's.
  state.SetItemsProcessed(state.iterations() * kAdviserBenchTriggers);
}
BENCHMARK(BM_AdviserTriggersPass)->Unit(benchmark::kMicrosecond);

void BM_AdviserTriggersPassBaseline(benchmark::State& state) {
  AdviserBed bed;
  // Taken outside the loop, so the baseline's time covers only the evaluation and not the
  // gathering of the data.
  const PlainPlayer plain = bed.Snapshot();
  if (!Agree(bed, plain)) {
    state.SkipWithError("the pass and its baseline find other satisfied triggers");
    return;
  }
  for (auto _ : state) {
    int32_t held = 0;
    for (const auto& trigger : bed.triggers) held += PlainNode(plain, *trigger, 0) ? 1 : 0;
    benchmark::DoNotOptimize(held);
  }
  state.SetItemsProcessed(state.iterations() * kAdviserBenchTriggers);
}
BENCHMARK(BM_AdviserTriggersPassBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
