/*
 * Answers whether a tab has sub-tabs by asking the player's offers under the caller's read guard,
 * and treats missing offers like an empty list.
 */
#include "game/view_models/modules/bank/bank_tab_extensions.h"

#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"

namespace game {

bool BankTabExtensions::IsTabHasSubTabs(BankTab tab,
                                        const core::GuardRef<IGameplayModelReadonly>& guard) {
  const IGameplayModelReadonly& model = *guard.Model();
  if (!model.HasUser()) return false;
  const SpOffersWrapper* offers = model.User().Offers();
  return offers != nullptr && !offers->GetSubTabs(tab).empty();
}

}  // namespace game
