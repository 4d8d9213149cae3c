/*
 * Takes one step's prize from a purchased offer that pays out in steps. RetentionStep finds the
 * step for both Validate and Edit, so both fail alike on a missing offer, progress or step. Edit
 * gives the prize, marks the step taken, removes the offer once no step is left, and queues a
 * notification and the storage's change.
 */
#include "game/models/gameplay/modules/bank_storage/commands/take_progressive_prize_cmd.h"

#include <string>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/modules/bank_storage/commands/bank_cmd_steps.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/prizes/prize_claimed_notifications.h"
#include "game/models/gameplay/modules/scenes/commands/scene_cmd_steps.h"
#include "game/models/gameplay/notifications/game_notification_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/network/network_cmd_forms.h"
#include "game/models/protocol/error_codes.h"

GAME_NETWORK_CMD_FORM(UserCmdFamily, ::game::TakeProgressivePrizeIn,
                      ::game::TakeProgressivePrizeOut);

namespace game {
namespace {

// The offer's step `index`, after the offer's own checks.
std::shared_ptr<OfferProgressStep> RetentionStep(const SpBankStorageWrapperReadonly& bank,
                                                 int64_t offerId, int32_t index) {
  const std::shared_ptr<PurchasedOffer> offer = bank.RequiredPurchasedOffer(offerId);
  if (!offer->Progress) {
    throw core::LogicException(
        static_cast<int32_t>(ErrorCodes::Bank_InvalidPurchasedOfferRewardType),
        "Purchased offer with id '" + std::to_string(offerId) + "' has no retention progress.");
  }
  std::shared_ptr<OfferProgressStep> step;
  // A step can be absent in three ways: no step table, no such index, or an index that holds null.
  // All three give the same error.
  if (!offer->Progress->Steps || !offer->Progress->Steps->TryGetValue(index, step) || !step) {
    throw core::LogicException(0, "Purchased offer with id '" + std::to_string(offerId) +
                                      "' has no retention day '" + std::to_string(index) +
                                      "' progress.");
  }
  return step;
}

}  // namespace

TakeProgressivePrizeCmd::TakeProgressivePrizeCmd(int64_t offerId, int32_t index) {
  _input.OfferId = offerId;
  _input.Index = index;
  SetServerMethod("Bank.TakeProgressivePrize");
}

void TakeProgressivePrizeCmd::Validate(const IGameplayModelReadonly& model, const In& input) {
  const auto step = RetentionStep(BankToRead(model), input.OfferId, input.Index);
  // Availability is checked only here, before sending; Edit repeats just the check that the step
  // is not taken.
  step->EnsureIsAvailable(model);
  step->EnsureIsNotTaken();
}

void TakeProgressivePrizeCmd::Edit(IGameplayModel& model, const In& input, const Out& output) {
  ApplySceneReply(_autoRefresh.Get().get(), [&] {
    SpBankStorageWrapper& bank = BankToEdit(model);
    const std::shared_ptr<PurchasedOffer> offer = bank.RequiredPurchasedOffer(input.OfferId);
    const auto step = RetentionStep(bank, input.OfferId, input.Index);
    // Stops a second payout if the step was marked taken while the answer was on its way.
    step->EnsureIsNotTaken();
    // An answer without a prize becomes an empty one, so the step still counts as taken and the
    // notification has a prize to carry.
    const auto prize = output.Guaranteed ? output.Guaranteed : std::make_shared<UnitedPrize>();
    // No report is asked for, because the notification queued below carries the prize, its result
    // and the step's index.
    const std::shared_ptr<UnitedPrizeClaimResult> result = bank.Give(prize, /*report=*/false);
    // Must come before the loop, or this step would itself count as untaken and the offer would
    // never be removed.
    step->IsTaken = true;
    bool allTaken = true;
    for (const auto& [index, held] : *offer->Progress->Steps) {
      // Null steps are passed over and do not hold the offer back. With three steps and two taken
      // earlier, taking the third leaves allTaken true.
      if (held && !held->IsTaken) allTaken = false;
    }
    if (allTaken) bank.Remove(*offer);
    // A user without notifications still gets the prize; only the message is skipped.
    if (IGameNotificationWrapper* notifications = model.User().Notifications()) {
      notifications->Enqueue(
          std::make_shared<ProgressivePrizeClaimedNotification>(prize, result, input.Index));
    }
    bank.OnChanged.Enqueue();
  });
}

}  // namespace game
