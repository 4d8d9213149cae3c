/*
 * Works out from the player's crafting state and the static recipe table whether some recipe can
 * be upgraded, and where a level tab stands in its recipe chain. Both view models subscribe
 * through one helper and compute their values from the current model in Refresh. A tab gets its
 * recipe through Set, which marks it dirty; the level and its state are written at the refresh
 * that follows.
 */
#include "game/view_models/modules/crafting/recipe_upgrade_indicator_view_model.h"

#include <memory>
#include <unordered_set>

#include "game/models/gameplay/ids/crafting/item_recipe_id.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/static_crafting_data.h"
#include "game/models/gameplay/modules/hero/sp_user_hero_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {

void EnableOnHeroAndCrafting(GameplayRefreshableViewModelSubscriber& subscriber,
                             const IGameplayModelReadonly& model) {
  // Only wrappers present at this moment are subscribed to.
  if (!model.HasUser()) return;
  if (const auto* hero = model.User().Hero()) subscriber.Enable(hero->OnChanged());
  if (const auto* crafting = model.User().Crafting()) subscriber.Enable(crafting->OnChanged);
}

void RecipeUpgradeIndicatorViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                                core::GuardRef<IGameplayModelReadonly> guard) {
  EnableOnHeroAndCrafting(subscriber, *guard.Model());
}

void RecipeUpgradeIndicatorViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  const auto statics = _staticData->Data();
  bool ready = false;
  if (crafting && statics && statics->Crafting && statics->Crafting->Recipes) {
    for (const auto& recipe : *statics->Crafting->Recipes) {
      if (recipe && crafting->CanUpgrade(*recipe)) {
        ready = true;
        break;
      }
    }
  }
  // Also reached without a user or static data, so the badge goes off instead of keeping an old
  // true.
  IsReadyForUpgrade.Set(ready);
}

void ItemLevelTabViewModel::Set(const int32_t& receiptId) {
  Id = receiptId;
  RecipeId.Set(receiptId);
  MarkAsDirty();
}

void ItemLevelTabViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                      core::GuardRef<IGameplayModelReadonly> guard) {
  EnableOnHeroAndCrafting(subscriber, *guard.Model());
}

void ItemLevelTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* crafting = model.HasUser() ? model.User().Crafting() : nullptr;
  const auto statics = _staticData->Data();
  const auto recipe = statics && statics->Crafting ? statics->Crafting->Recipe(Id) : nullptr;
  // Keeps the last shown level and state, although RecipeId already carries the new id from Set.
  if (!crafting || !recipe) return;
  const auto previous = recipe->Previous(*statics);
  // The position in the chain, counted along PreviousId; a row met twice ends the walk.
  int32_t position = 0;
  // Seeded with the tab's own recipe, so a chain leading back to it ends too. In a chain A, B, C
  // the tab of C steps over B and A and gets position 2, while A gets 0.
  std::unordered_set<const ItemRecipe*> seen{recipe.get()};
  for (auto step = previous; step && seen.insert(step.get()).second;
       step = step->Previous(*statics)) {
    ++position;
  }
  const bool open = crafting->IsOpen(*recipe);
  // The upgrade and its blueprints belong to the previous level, hence the calls with previous.
  // Open and ready exclude each other, and blueprints are counted only for a closed level that has
  // a previous one and isn't ready yet.
  const bool ready = previous && !open && crafting->CanUpgrade(*previous);
  std::optional<int32_t> learnt;
  if (previous && !open && !ready) learnt = crafting->LearntBlueprintsCount(*previous);
  Level.Set(position);
  IsReadyForUpgrade.Set(ready);
  IsOpened.Set(open);
  // Zero also stands for open, ready and first-level tabs, so it doesn't by itself mean that no
  // blueprint is learnt.
  BluePrintsCount.Set(learnt.value_or(0));
}

}  // namespace game
