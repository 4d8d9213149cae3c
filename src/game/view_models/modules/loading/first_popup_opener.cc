/*
 * Tries the greeting popups in a fixed order and stops at the first that opens. Each Try step that
 * returns a bool answers true only once it has opened its popup, which is what ends the chain; the
 * offer comes last and may open nothing. CanShow stands between the raid report and the rest, and
 * with the once-a-day rule on it also writes to the local settings, so where it is called matters.
 */
#include "game/view_models/modules/loading/first_popup_opener.h"

#include <algorithm>
#include <cstdint>
#include <memory>

#include "core/models/guards/model_ref.h"
#include "game/models/gameplay/modules/loyalty_programs/sp_loyalty_programs_wrapper.h"
#include "game/models/gameplay/modules/loyalty_programs/static_loyalty_program_data.h"
#include "game/models/gameplay/modules/loyalty_programs/user_loyalty_program_data.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/raids/raids_settings.h"
#include "game/models/gameplay/modules/raids/sp_raids_wrapper_readonly.h"
#include "game/models/gameplay/modules/raids/user_raids_data.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"
#include "game/view_models/modules/loading/first_popup_opener_settings.h"
#include "game/view_models/modules/loyalty_programs/loyalty_program_popup_navigation.h"
#include "game/view_models/modules/raids/navigation/raid_report_popup_navigation.h"

namespace game {

void FirstPopupOpener::TryShowPopup(core::GuardRef<IGameplayModelReadonly> guard, bool isNewUser,
                                    bool firstLoginOnly) {
  // The report comes before CanShow: it is shown to new users too and does not use up the day, so
  // a later call on the same day can still show a reward or an offer.
  if (TryLoadRaidReport(guard)) return;
  if (!CanShow(isNewUser, firstLoginOnly)) return;
  if (TryShowLoyaltyReward(guard)) return;
  TryShowFirstBestOffer(guard);
}

bool FirstPopupOpener::TryLoadRaidReport(core::GuardRef<IGameplayModelReadonly> guard) {
  const auto settings = _serverSettings->Get<RaidsSettings>();
  if (!settings || !settings->Enabled) return false;
  const SpRaidsWrapperReadonly* raids = guard.Model()->User().Raids();
  if (!raids || !raids->Report()) return false;
  std::make_shared<RaidReportPopupNavigation>()->Open();
  return true;
}

bool FirstPopupOpener::CanShow(bool isNewUser, bool firstLoginOnly) {
  // With the rule off the stored day is neither read nor written.
  if (!firstLoginOnly) return !isNewUser;
  // Whole UTC days are compared, not 24 hours: a check at 23:50 and the next at 00:10 fall on
  // different days, so both may pass.
  const base::DateTime today = _time->UtcNow().Date();
  const auto stored = _localSettings->Get<FirstPopupOpenerSettings>();
  // A player's very first check answers by isNewUser alone.
  const bool canShow = stored ? stored->LastShowDate < today : !isNewUser;
  // The change is made on a copy, so the object the settings service handed out stays untouched.
  auto settings = stored ? std::make_shared<FirstPopupOpenerSettings>(*stored)
                         : std::make_shared<FirstPopupOpenerSettings>();
  settings->LastShowDate = today;
  _localSettings->Save(std::shared_ptr<const FirstPopupOpenerSettings>(std::move(settings)));
  return canShow;
}

bool FirstPopupOpener::TryShowLoyaltyReward(core::GuardRef<IGameplayModelReadonly> guard) {
  if (!HasLoyaltyReward(guard, LoyaltyProgramTypeId::Weekly)) return false;
  std::make_shared<LoyaltyProgramPopupNavigation>()->Open();
  return true;
}

// Looks in two places: the program's own steps first, then those of its current iteration. One
// completed and unclaimed step in either is enough.
bool FirstPopupOpener::HasLoyaltyReward(core::GuardRef<IGameplayModelReadonly> guard,
                                        LoyaltyProgramTypeId programTypeId) const {
  const SpLoyaltyProgramsWrapper* programs = guard.Model()->User().LoyaltyPrograms();
  if (!programs || !programs->Enabled(programTypeId)) return false;
  const auto program = programs->One(programTypeId);
  if (!program) return false;
  const auto type = program->Type(*_static);
  if (!type) return false;
  if (type->Steps) {
    // A program without a list of taken steps counts as having taken none.
    const auto taken = [&program](int32_t index) {
      return program->TakenSteps &&
             std::find(program->TakenSteps->begin(), program->TakenSteps->end(), index) !=
                 program->TakenSteps->end();
    };
    int32_t index = 0;
    for (const auto& step : *type->Steps) {
      if (step && step->Completed(*program) && !taken(index)) return true;
      // The index moves on for null steps too, since taken steps are known by position: in {A,
      // null, B}, B is looked up as 2.
      ++index;
    }
  }
  const auto& iteration = program->Iteration;
  if (!iteration) return false;
  const auto iterationType = iteration->Type(*type);
  if (!iterationType || !iterationType->Steps) return false;
  for (const auto& step : *iterationType->Steps) {
    // A step without its day count names no day to claim.
    if (!step || !step->Days || !step->IsCompleted(*iteration)) continue;
    // Days are counted from 1 and claims from 0: a step of 3 days asks for claim 2.
    if (!iteration->IsClaimed(step->Days->Amount - 1)) return true;
  }
  return false;
}

void FirstPopupOpener::TryShowFirstBestOffer(core::GuardRef<IGameplayModelReadonly> guard) {
  const SpOffersWrapper* offers = guard.Model()->User().Offers();
  if (!offers) return;
  OfferTemplateId templateId{};
  const auto line = offers->GetTabLineOffers(BankTab::Best, BankSubTab::Bestsellers, 0, templateId);
  // Only the front offer counts: when it is null, or has no static type, no popup opens and the
  // next offer is not tried.
  if (!line || line->empty() || !line->front()) return;
  const std::shared_ptr<Offer>& offer = line->front();
  const auto type = offer->Type(*_static);
  if (!type) return;
  OpenOfferPopup(type->RewardType, core::AsRef(offer, guard), std::nullopt,
                 PurchaseReason::BankClicked(BankButtonClickFrom::ClaimedDailyReward));
}

}  // namespace game
