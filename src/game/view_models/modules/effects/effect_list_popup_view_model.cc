/*
 * Builds the popup's rows when it is enabled: the navigation's offer leads to its static type,
 * that to the reward's status, and the status to the effect type ids the rows are set from. All of
 * it is read under one guard.
 */
#include "game/view_models/modules/effects/effect_list_popup_view_model.h"

#include <vector>

#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

void EffectListPopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  if (!Navigation()) return;
  // Only noted under the guard: Close runs after the block below has released it.
  bool close = false;
  {
    const auto guard = _model->ReadOrUseCurrent();
    const IGameplayModelReadonly& model = *guard.Model();
    const auto* offers = model.HasUser() ? model.User().Offers() : nullptr;
    const auto offer = offers ? offers->One(Navigation()->OfferTypeId) : nullptr;
    if (!offer) {
      close = true;
    } else {
      std::vector<EffectTypeId> typeIds;
      const auto type = offer->Type(*_static);
      const auto* status = type && type->RewardInfo ? type->RewardInfo->Status.get() : nullptr;
      // An offer without a status or effects still reaches Set, with an empty id list, and the
      // popup stays open.
      if (status && status->Effects) {
        for (const auto& effect : *status->Effects) {
          if (effect) typeIds.push_back(effect->TypeId);
        }
      }
      const core::GuardRef<IGameplayModelReadonly> ref = guard;
      core::CollectionSetterExtensions::Set(Effects, ref, typeIds);
    }
  }
  if (close) Close();
}

}  // namespace game
