/*
 * Tries the popups in a fixed priority and stops at the first attempt that returns true, so later
 * candidates are not examined. TryShowPopup keeps the id of the scene just left in _fromSceneId,
 * and TryOpenBankPopup uses it to find that scene and inspect its treasures. The caller's guard is
 * passed on as far as the offer reference given to the popup.
 */
#include "game/view_models/modules/loading/move_to_map_trigger.h"

#include <memory>
#include <optional>

#include "core/models/guards/model_ref.h"
#include "game/models/gameplay/entity_id.h"
#include "game/models/gameplay/modules/app_rate/app_rate_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_storage_wrapper.h"
#include "game/models/gameplay/modules/inventory/inventory_wrapper.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/scenes/scene_object.h"
#include "game/models/gameplay/modules/scenes/scene_object_info.h"
#include "game/models/gameplay/modules/scenes/sp_scene_wrapper.h"
#include "game/models/gameplay/modules/scenes/sp_scenes_wrapper_readonly.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"
#include "game/view_models/modules/popups/map_event_popup_opener.h"
#include "game/view_models/modules/rate_us/rateus_popup_navigation.h"

namespace game {

bool MoveToMapTrigger::TryShowPopup(core::GuardRef<IGameplayModelReadonly> guard,
                                    int32_t fromSceneId) {
  _fromSceneId = fromSceneId;
  if (MapEventPopupOpener().TryShowPopup(guard)) return true;
  if (TryOpenBankPopup(guard)) return true;
  const AppRateWrapperReadonly* appRate = guard.Model()->User().AppRate();
  // The check for a popup already on screen applies to this prompt alone; the two attempts above
  // run without it.
  if (appRate && appRate->IsReady() && !_popupService->Current()) {
    std::make_shared<RateusPopupNavigation>()->Open();
    return true;
  }
  return false;
}

bool MoveToMapTrigger::TryOpenBankPopup(core::GuardRef<IGameplayModelReadonly> guard) {
  const ISpUserWrapperReadonly& user = guard.Model()->User();
  const ISpScenesWrapperReadonly* scenes = user.Scenes();
  const ISpSceneWrapperReadonly* scene =
      scenes ? scenes->One(EntityId::User(user.Id()), _fromSceneId) : nullptr;
  // When the model has no such scene for this user, no offer is made and the caller goes on to the
  // rate prompt.
  if (!scene) return false;
  const SpOffersWrapper* offers = user.Offers();
  const auto offer = offers ? offers->One(OfferTypeId::StarterPack1) : nullptr;

  // A treasure is emptied once its loot was rolled and its storage holds nothing; one without a
  // storage of its own has nothing left in it.
  bool allEmptied = true;
  // Because allEmptied starts as true, a scene without objects, or without any treasure among
  // them, gets no offer.
  if (const Scene::Objects* objects = scene->Objects()) {
    const IInventoryWrapperReadonly* inventory = scene->Inventory();
    for (const auto& object : objects->Values()) {
      if (!object || !object->IsTreasure()) continue;
      bool storageEmpty = true;
      if (object->StorageInfo && inventory) {
        const auto storage = inventory->Storage(object->StorageInfo->StorageId);
        storageEmpty = !storage || storage->IsEmpty();
      }
      // Loot not yet rolled counts as left behind even when the storage is empty. For example, a
      // first treasure that is rolled and empty lets the loop go on, while a second one with an
      // item left sets allEmptied to false and ends it.
      if (!object->TreasureInfo->IsLootGenerated || !storageEmpty) {
        allEmptied = false;
        break;
      }
    }
  }
  if (!IsCaravanScene(scene->TypeId()) || !offer || allEmptied) return false;
  OpenOfferPopup(guard, offer);
  return true;
}

void MoveToMapTrigger::OpenOfferPopup(core::GuardRef<IGameplayModelReadonly> guard,
                                      const std::shared_ptr<Offer>& offer) {
  const auto type = offer->Type(*_static);
  // Without a type nothing opens, yet TryOpenBankPopup still returns true, so the rate prompt is
  // skipped as well.
  if (!type) return;
  // The game:: qualifier is needed because this member function hides the free function of the
  // same name.
  game::OpenOfferPopup(type->RewardType, core::AsRef(offer, guard), std::nullopt,
                       PurchaseReason::BankClicked(BankButtonClickFrom::GlobalMap));
}

bool MoveToMapTrigger::IsCaravanScene(SceneTypeId sceneTypeId) {
  return sceneTypeId == SceneTypeId::AmbushedCaravanA1 ||
         sceneTypeId == SceneTypeId::AmbushedCaravanA2;
}

}  // namespace game
