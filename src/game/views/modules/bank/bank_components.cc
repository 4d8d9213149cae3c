/*
 * Adds the bank's windows and tab views to the caller's registry. Ten view headers supply the
 * thirteen types, since offer_popup.h declares four of them.
 */
#include "game/views/modules/bank/bank_components.h"

#include "game/views/modules/bank/bank_form.h"
#include "game/views/modules/bank/blueprint_offer_popup.h"
#include "game/views/modules/bank/hospital_view.h"
#include "game/views/modules/bank/minibank_popup.h"
#include "game/views/modules/bank/offer_popup.h"
#include "game/views/modules/bank/purchased_gacha_offer_popup.h"
#include "game/views/modules/bank/retention_offer_day_popup.h"
#include "game/views/modules/bank/retention_offer_day_taken_popup.h"
#include "game/views/modules/bank/reward_gacha_offer_popup.h"
#include "game/views/modules/bank/storage_view.h"

namespace game {

void RegisterBankComponents(platform::engine::ComponentRegistry& registry) {
  registry.Register<BankForm>();
  registry.Register<StorageView>();
  registry.Register<HospitalView>();
  registry.Register<MinibankPopup>();
  registry.Register<BlueprintOfferPopup>();
  // This line and the three after it register classes built on one template,
  // OfferPopup<TNavigation>. Each navigation has a concrete class of its own to carry a component
  // name, so another kind of offer needs both a class there and a line here.
  registry.Register<GuaranteedOfferPopup>();
  registry.Register<GachaOfferPopup>();
  registry.Register<RetentionOfferPopup>();
  registry.Register<SingleGachaOfferPopup>();
  registry.Register<PurchasedGachaOfferPopup>();
  registry.Register<RewardGachaOfferPopup>();
  registry.Register<RetentionOfferDayPopup>();
  registry.Register<RetentionOfferDayTakenPopup>();
}

}  // namespace game
