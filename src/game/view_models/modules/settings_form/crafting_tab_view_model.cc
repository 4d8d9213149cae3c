/*
 * Rebuilds the crafting sub-tab from the gameplay model: the sorted benches of the home sector,
 * the effects of the current location and the premium or other effects of the player. Subscribe
 * chooses which model changes lead to a refresh. Refresh fills the bench and location parts, then
 * hands the location's effect types to RefreshPremium, which needs them to tell the player's
 * further effects apart. Benches sorts by keys taken from the bench slot helpers and from the
 * difference of the two crafting-time functions.
 */
#include "game/view_models/modules/settings_form/crafting_tab_view_model.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <string>

#include "core/view_models/collection_setters.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/crafting/user_crafting_data.h"
#include "game/models/gameplay/modules/effects/effect.h"
#include "game/models/gameplay/modules/effects/effects_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_item.h"
#include "game/models/gameplay/modules/inventory/inventory_items_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_slots_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"
#include "game/view_models/modules/settings_form/bench_result_slot.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& CraftingTabLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("CraftingTabViewModel");
  return log;
}

// The player's current scene when it is the home sector, else null.
const ISpSceneWrapperReadonly* HomeSectorScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  const auto* scene = scenes ? scenes->Current() : nullptr;
  return scene && scene->IsSector() ? scene : nullptr;
}

// Accepts any scene, unlike HomeSectorScene, because location effects are also filled in outside
// the sector.
const ISpSceneWrapperReadonly* PlayersScene(const IGameplayModelReadonly& model) {
  if (!model.HasUser()) return nullptr;
  const auto* scenes = model.User().Scenes();
  return scenes ? scenes->Current() : nullptr;
}

// Total count of the items in the storage's Regular slots.
int64_t RegularCount(const InventoryStorageWrapperReadonly* storage) {
  if (!storage) return 0;
  // The sum is 64-bit, so many large stacks do not overflow it.
  int64_t total = 0;
  for (const auto& slot : storage->Slots().Of(SlotTypeId::Regular)) {
    if (const auto item = slot ? storage->Items().One(slot->ItemId) : nullptr) {
      total += item->Count();
    }
  }
  return total;
}

// The latest finish time among the effects that have one.
std::optional<base::DateTime> LatestFinish(const IEffectsWrapperReadonly* effects) {
  std::optional<base::DateTime> latest;
  if (!effects) return latest;
  for (const auto& effect : effects->All()) {
    // Effects without a finish time are passed over; finishes at 10:00 and 12:00 give 12:00, and
    // the result is none if no effect has one.
    if (effect && effect->FinishTime && (!latest || *effect->FinishTime > *latest)) {
      latest = effect->FinishTime;
    }
  }
  return latest;
}

}  // namespace

void CraftingTabViewModel::OnCraftClick() {
  // A copy: the host may replace the action from inside it.
  const auto action = OnCraftMenuClick;
  if (action) action();
}

void CraftingTabViewModel::Subscribe(GameplayRefreshableViewModelSubscriber& subscriber,
                                     core::GuardRef<IGameplayModelReadonly> guard) {
  RootGameplayRefreshableViewModel::Subscribe(subscriber, guard);
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return;
  const ISpUserWrapperReadonly& user = model.User();
  // Scene, crafting and offer changes are followed only while the home sector is the current
  // scene. Effects are followed in every scene, since the premium part is refreshed everywhere.
  if (const auto* sector = HomeSectorScene(model)) {
    subscriber.Enable(sector->OnChanged());
    if (const auto* crafting = user.Crafting()) subscriber.Enable(crafting->OnChanged);
    if (const auto* offers = user.Offers()) subscriber.Enable(offers->OnChanged);
  }
  if (const auto* effects = user.Effects()) subscriber.Enable(effects->OnChanged());
}

// Seconds for the whole order: at 30 seconds an iteration, with 4 pending and 2 crafted, 30 * (4 +
// 2 + 1) = 210. The player and the crafting module must exist, which holds for an order obtained
// through BenchOrderOf.
double CraftingTabViewModel::GetTotalCraftingTime(const IGameplayModelReadonly& model,
                                                  int32_t benchId, const CraftingOrder& order) {
  const auto* crafting = model.User().Crafting();
  const auto* scene = PlayersScene(model);
  const auto bench = scene ? scene->Object(benchId) : nullptr;
  // The bench id is put into a copy, so the caller's order stays unchanged.
  CraftingOrder onBench = order;
  onBench.BenchId = benchId;
  const double seconds = crafting->CraftingSeconds(onBench);
  const int64_t pending = bench ? crafting->PendingIterationsCount(*bench) : 0;
  // CraftedCount is widened before the addition, which keeps the sum in 64 bits.
  return seconds * static_cast<double>(pending + int64_t{order.CraftedCount} + 1);
}

// Seconds already spent on the order: with 10 processed, 2 crafted and 30 seconds an iteration, 10
// + 30 * 2 = 70. Subtracted from a total of 210 this leaves 140. Both functions count the crafted
// iterations, so these cancel out in the difference.
double CraftingTabViewModel::GetCurrentCraftingTime(const IGameplayModelReadonly& model,
                                                    int32_t benchId, const CraftingOrder& order) {
  CraftingOrder onBench = order;
  onBench.BenchId = benchId;
  const double seconds = model.User().Crafting()->CraftingSeconds(onBench);
  return order.ProcessedSeconds + seconds * static_cast<double>(order.CraftedCount);
}

// Collects a row of sort keys for each bench first and sorts afterwards, so the slot, order and
// time lookups run once per bench and not at each comparison. It takes the current scene as it is;
// Refresh calls it only in the home sector.
std::vector<std::shared_ptr<SceneObject>> CraftingTabViewModel::Benches(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  std::vector<std::shared_ptr<SceneObject>> benches;
  const auto* scene = PlayersScene(model);
  const auto* objects = scene ? scene->Objects() : nullptr;
  if (!objects) return benches;

  struct Keys {
    std::shared_ptr<SceneObject> bench;
    std::optional<int64_t> ready;
    double remaining = 0;
    bool hasOrder = false;
    int64_t regular = 0;
  };
  std::vector<Keys> rows;
  bool unresolved = false;
  for (const auto& [id, object] : *objects) {
    // This filter has to come first: past it, BuildingInfo and BenchInfo are dereferenced without
    // a null check.
    if (!object || !object->IsBench()) continue;
    Keys keys;
    keys.bench = object;
    const BenchResultSlot result = BenchResultSlotOf(model, *object, *_static);
    const auto order = BenchOrderOf(model, *object);
    keys.hasOrder = object->BuildingInfo->BenchInfo->HasOrder();
    // An idle bench with a result range gets its slot's count, or none if the slot is empty; a
    // bench with an order or without a range gets 0. So a bench with 5 results comes first, a busy
    // one next, and an idle one with an empty slot last.
    if (!keys.hasOrder && result.Range) {
      if (result.Count) keys.ready = *result.Count;
    } else {
      keys.ready = 0;
    }
    // The order comes from the crafting module while hasOrder comes from the bench's own info, so
    // the remaining time depends on this lookup alone.
    if (order) {
      try {
        keys.remaining = GetTotalCraftingTime(model, object->Id, *order) -
                         GetCurrentCraftingTime(model, object->Id, *order);
      } catch (const std::exception& error) {
        // A failed time calculation counts as 0 seconds left and does not stop the list; only the
        // first failure of each call is logged.
        if (!unresolved) {
          CraftingTabLog().Warn("Crafting time of the order on bench " +
                                std::to_string(object->Id) + " is unknown: " + error.what());
        }
        unresolved = true;
        keys.remaining = 0;
      }
    }
    keys.regular = RegularCount(result.Storage.get());
    rows.push_back(std::move(keys));
  }
  // More results come first, then less time left, so of two busy benches with 140 and 60 seconds
  // the second leads. Next come benches with an order, then those with more items in Regular
  // slots. The stable sort keeps full ties in the order of the scene's objects.
  std::stable_sort(rows.begin(), rows.end(), [](const Keys& a, const Keys& b) {
    if (a.ready != b.ready) return a.ready > b.ready;  // none below every number
    if (a.remaining != b.remaining) return a.remaining < b.remaining;
    if (a.hasOrder != b.hasOrder) return a.hasOrder;
    return a.regular > b.regular;
  });
  benches.reserve(rows.size());
  for (auto& row : rows) benches.push_back(std::move(row.bench));
  return benches;
}

// Returns the first purchased offer whose static type is a status, so the order of the bank's list
// decides between several. An offer whose type is not found is skipped.
std::shared_ptr<PurchasedOffer> CraftingTabViewModel::PurchasedPremium(
    core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* bank = model.HasUser() ? model.User().BankStorage() : nullptr;
  if (!bank) return nullptr;
  for (const auto& offer : bank->PurchasedOffers()) {
    if (!offer) continue;
    const auto type = offer->Type(*_static);
    if (type && type->IsStatus()) return offer;
  }
  return nullptr;
}

std::vector<LocationEffectItemData> CraftingTabViewModel::LocationEffectsData(
    SceneTypeId sceneTypeId) {
  std::vector<LocationEffectItemData> rows;
  const auto type = AsType(sceneTypeId, *_static);
  if (!type || !type->Effects) return rows;
  for (const SceneTypeEffect& effect : type->Effects->All) {
    rows.push_back({sceneTypeId, static_cast<EffectTypeId>(effect.TypeId)});
  }
  return rows;
}

void CraftingTabViewModel::Refresh(core::GuardRef<IGameplayModelReadonly> guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  const auto* scene = PlayersScene(model);
  const bool inSector = scene && scene->IsSector();
  size_t benchCount = 0;
  // Outside the sector the bench list is left as it was and only ShowBenchStatus turns false; in a
  // sector without benches the list is set to empty.
  if (inSector) {
    std::vector<int32_t> ids;
    for (const auto& bench : Benches(guard)) ids.push_back(bench->Id);
    benchCount = ids.size();
    core::CollectionSetterExtensions::Set(BenchesInSector, ids);
  }
  ShowBenchStatus.Set(inSector && benchCount > 0);
  if (ShowBenchStatus.Value()) {
    BenchStatusEmpty.Set(std::string());
    ShowCraftButton.Set(false);
  } else {
    // In a sector without benches the craft button is shown with the "no benches" text; anywhere
    // else the button is hidden and the text asks for a return to the sector.
    ShowCraftButton.Set(inSector);
    BenchStatusEmpty.Set(_localization->Localize(inSector ? NoBenchesKey : ReturnToSectorKey));
  }

  // Stays empty when the location has no effects, and RefreshPremium then strips nothing from the
  // player's list.
  std::vector<EffectTypeId> locationTypes;
  const auto& sceneType = scene ? scene->Type() : nullptr;
  if (sceneType && sceneType->Effects && !sceneType->Effects->All.empty()) {
    HasLocationEffects.Set(true);
    core::CollectionSetterExtensions::Set(LocationEffects, LocationEffectsData(scene->TypeId()));
    for (const SceneTypeEffect& effect : sceneType->Effects->All) {
      locationTypes.push_back(static_cast<EffectTypeId>(effect.TypeId));
    }
  } else {
    HasLocationEffects.Set(false);
    LocationEffects.Clear();
  }
  RefreshPremium(guard, locationTypes);
}

void CraftingTabViewModel::RefreshPremium(core::GuardRef<IGameplayModelReadonly> guard,
                                          const std::vector<EffectTypeId>& locationTypes) {
  const IGameplayModelReadonly& model = *guard.Model();
  const IEffectsWrapperReadonly* effects = model.HasUser() ? model.User().Effects() : nullptr;
  // The player's effects after the leading run of the location's own.
  std::vector<EffectTypeId> remaining;
  if (effects) {
    // Only the run at the start is dropped: with location types 5 and 6 and player effects 5, 6,
    // 9, 5, what remains is 9, 5. The first effect that is not the location's ends the skipping
    // for good.
    bool leading = !locationTypes.empty();
    for (const auto& effect : effects->All()) {
      if (!effect) continue;
      if (leading && std::find(locationTypes.begin(), locationTypes.end(), effect->TypeId) !=
                         locationTypes.end()) {
        continue;
      }
      leading = false;
      remaining.push_back(effect->TypeId);
    }
  }

  std::string_view title = PremiumBonusesKey;
  if (const auto offer = PurchasedPremium(guard)) {
    HasPremiumEffects.Set(true);
    const auto type = offer->Type(*_static);
    std::vector<StatusPrize::Effect> shown;
    // RewardInfo and Status are used unchecked because PurchasedPremium returns only offers whose
    // type was found and is a status.
    const auto& status = type->RewardInfo->Status;
    if (status->Effects) {
      for (const auto& effect : *status->Effects) {
        if (effect && effect->TypeId != EffectTypeId::FreeSessionChest) shown.push_back(*effect);
      }
    }
    core::CollectionSetterExtensions::Set(PremiumEffects, shown);
    const bool ultra = offer->TypeId == OfferTypeId::Ultra30D;
    PremiumId.Set(ultra ? 2 : 1);
    // The countdown runs to the latest finish among all the player's effects, not just those
    // listed above.
    PremiumDuration->Start(LatestFinish(effects), core::DateFormatSize::Two, std::nullopt);
    if (ultra) title = UltraBonusesKey;
  } else {
    HasPremiumEffects.Set(!remaining.empty());
    // With no effects left only the flag changes; the list, id, duration and title keep their last
    // values.
    if (remaining.empty()) return;
    std::vector<AdsEffects::Effect> shown;
    const auto statics = _static->Data();
    if (statics && statics->Ads && statics->Ads->Effects && statics->Ads->Effects->All) {
      // Walking the static list gives the rows its order, leaves out player effects it does not
      // contain and keeps an effect the player holds twice from adding a second row.
      for (const auto& effect : *statics->Ads->Effects->All) {
        if (effect &&
            std::find(remaining.begin(), remaining.end(), effect->TypeId) != remaining.end()) {
          shown.push_back(*effect);
        }
      }
    }
    core::CollectionSetterExtensions::Set(PremiumEffects, shown);
    PremiumDuration->Start(LatestFinish(effects), core::DateFormatSize::Two, std::nullopt);
    PremiumId.Set(1);
  }
  // Reached by a purchased status and by the fallback alike; only the Ultra30D offer replaces the
  // default title key.
  PremiumEffectsTitle.Set(_localization->Localize(title));
}

}  // namespace game
