/*
 * Builds the request for each kind of rewarded video, checks whether the video may be rewarded
 * now, and applies the server's answer to the player's model. Validate only reads the model and
 * throws on a refusal; Show looks the model's parts up again, because the objects seen before the
 * request may have changed by the time the answer arrives. A missing model part is an
 * InvalidOperationException, while a refusal by the game's rules is a LogicException.
 */
#include "game/models/gameplay/modules/ads/advertisement.h"

#include <algorithm>

#include "base/exceptions.h"
#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/ads/ads_notifications.h"
#include "game/models/gameplay/modules/ads/sp_ads_wrapper.h"
#include "game/models/gameplay/modules/ads/static_ads_data.h"
#include "game/models/gameplay/modules/bank_storage/sp_bank_storage_wrapper.h"
#include "game/models/gameplay/modules/crafting/crafting_wrapper.h"
#include "game/models/gameplay/modules/effects/sp_effects_wrapper.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_checks.h"
#include "game/models/gameplay/modules/scenes/scene_object_type.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper.h"
#include "game/models/gameplay/modules/session_chests/sp_session_chests_wrapper.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/gameplay/static_data.h"

namespace game {
namespace {

// Turns a null model part into an InvalidOperationException with `what` as its message, so a
// caller can use the returned reference at once.
template <class T>
T& Required(T* part, const char* what) {
  if (!part) throw base::InvalidOperationException(what);
  return *part;
}

// The workbench of the request in the current scene, checked: 171 without the object, 2 when its
// type is no bench (an object whose type has no row is none), 0 without an order.
std::shared_ptr<SceneObject> Workbench(const IGameplayModelReadonly& model, int32_t objectId,
                                       const IStaticDataService& service) {
  const auto statics = service.Data();
  if (!statics) throw base::InvalidOperationException("The static data is not loaded.");
  // The cast gives null both for absent scenes and for scenes of another class, so the one test
  // below covers the two cases.
  const auto* scenes = dynamic_cast<const SpScenesWrapper*>(model.User().Scenes());
  if (!scenes) throw base::InvalidOperationException("The player's model has no scenes.");
  std::shared_ptr<SceneObject> bench = scenes->CurrentRequired().RequiredObject(objectId);
  // The type is checked before the building info, so an object that is no bench gets the type
  // error and not the one about a missing order.
  EnsureObjectType(*bench, &SceneObjectType::IsBench, *statics);
  // Either pointer may be null, and without them there is no order state to ask about.
  if (!bench->BuildingInfo || !bench->BuildingInfo->BenchInfo) {
    throw core::LogicException("Bench crafting is not in progress.");
  }
  bench->BuildingInfo->BenchInfo->EnsureIsInProgress();
  return bench;
}

}  // namespace

// The part that is set is what names the kind, so even a part without fields has to be emplaced;
// left unset, the request would name nothing.
AdsRequest AdsRequest::ForSessionChest() {
  AdsRequest request;
  request.SessionChest.emplace();
  return request;
}

AdsRequest AdsRequest::ForReward(int32_t id) {
  AdsRequest request;
  // emplace returns the new part, so the id is set on it directly.
  request.Reward.emplace().Id = id;
  return request;
}

AdsRequest AdsRequest::ForCraftingBoost(int32_t objectId) {
  AdsRequest request;
  request.CraftingBoost.emplace().ObjectId = objectId;
  return request;
}

AdsRequest AdsRequest::ForEffects() {
  AdsRequest request;
  request.Effects.emplace();
  return request;
}

void SessionChestAdvertisement::Validate(const IGameplayModelReadonly& model) const {
  Required(model.User().SessionChests(), "The player's model has no session chests.")
      .EnsureCanBeGiven();
}

void SessionChestAdvertisement::Show(IGameplayModel& model, const AdsResponse& response) const {
  // Tested before the model is touched: an answer without this part changes nothing.
  if (!response.SessionChest) {
    throw base::InvalidOperationException("The answer has no session chest part.");
  }
  Required(model.User().SessionChests(), "The player's model has no session chests.")
      .Give(response.SessionChest->Chest);
}

// The lookup is the whole check, so its result is dropped.
void RewardAdvertisement::Validate(const IGameplayModelReadonly& model) const {
  (void)Required(model.User().Ads(), "The player's model has no ads.").RequiredReward(_request.Id);
}

void RewardAdvertisement::Show(IGameplayModel& model, const AdsResponse& response) const {
  if (!response.Reward) throw base::InvalidOperationException("The answer has no reward part.");
  SpAdsWrapper& ads = Required(model.User().Ads(), "The player's model has no ads.");
  // Looked up before the prize is given, so a reward that is no longer pending stops the method
  // with the bank storage unchanged. The prize given comes from the answer, not from this record.
  const std::shared_ptr<AdsReward> reward = ads.RequiredReward(_request.Id);
  (void)Required(model.User().BankStorage(), "The player's model has no bank storage.")
      .Give(response.Reward->Prize, /*report=*/false);
  // Removed last: if giving the prize throws, the reward is still pending.
  ads.Remove(reward);
}

void CraftingBoostAdvertisement::Validate(const IGameplayModelReadonly& model) const {
  const std::shared_ptr<SceneObject> bench = Workbench(model, _request.ObjectId, *_static);
  const CraftingWrapperReadonly& crafting =
      Required(model.User().Crafting(), "The player's model has no crafting.");
  // Workbench has checked the bench's own record; this also requires that the crafting part finds
  // an order for it, which Show needs for its boost.
  if (!crafting.Order(*bench)) throw core::LogicException("Bench crafting is not in progress.");
}

void CraftingBoostAdvertisement::Show(IGameplayModel& model,
                                      const AdsResponse& /*response*/) const {
  // Runs the same checks as Validate, since the order may have ended while the video played.
  const std::shared_ptr<SceneObject> bench = Workbench(model, _request.ObjectId, *_static);
  CraftingWrapper& crafting =
      Required(model.User().Crafting(), "The player's model has no crafting.");
  const std::shared_ptr<CraftingOrder> order = crafting.Order(*bench);
  if (!order) throw core::LogicException("Bench crafting is not in progress.");
  // A confirmed answer: the undo states are dropped.
  (void)crafting.Boost(order);
  // Asked only after the boost, which may be what finishes the order. An order that still has time
  // left stays on the bench.
  if (order->IsFinished()) (void)crafting.RemoveFrom(bench);
}

void EffectsAdvertisement::Validate(const IGameplayModelReadonly& model) const {
  const auto& bank =
      Required(model.User().BankStorage(), "The player's model has no bank storage.");
  const auto offers = bank.PurchasedOffers();
  // One status offer among the purchased ones is enough to refuse; null entries are skipped.
  if (std::any_of(offers.begin(), offers.end(), [](const std::shared_ptr<PurchasedOffer>& offer) {
        return offer && offer->RewardType == OfferRewardType::Status;
      })) {
    throw core::LogicException(0, "Advertisement cannot be shown: status offer is active.");
  }
}

void EffectsAdvertisement::Show(IGameplayModel& model, const AdsResponse& /*response*/) const {
  SpUserWrapper& user = model.User();
  const SpEffectsWrapper& effects = Required(user.Effects(), "The player's model has no effects.");
  // Read once, so that all the effects are applied with the same time.
  const base::DateTime now = user.GameData().NormalizationTime();
  const auto data = _static->Data();
  // Absent static data, ads section or effects give null here: no effect is applied then, yet the
  // notification below is still queued.
  const AdsEffects* granted = data && data->Ads ? data->Ads->Effects.get() : nullptr;
  if (granted && granted->All) {
    for (const auto& effect : *granted->All) {
      if (effect) effects.Apply(effect->TypeId, effect->Power, effect->Duration, now);
    }
  }
  // A model without notifications skips this step without an error; the effects are already
  // applied.
  if (IGameNotificationWrapper* notifications = user.Notifications()) {
    notifications->Enqueue(std::make_shared<EffectAdvertisementAppliedNotification>());
  }
}

}  // namespace game
