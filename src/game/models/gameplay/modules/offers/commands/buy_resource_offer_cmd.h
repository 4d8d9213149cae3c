#pragma once

// "Offers.BuyResourceOffer": buys an offer for game currency. Nothing changes before the reply,
// which pays the price kept at validation and hands over the bought offers and prizes.

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/account/resources.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

struct BuyResourceOfferIn final {
  game::OfferTypeId OfferTypeId{};
  int32_t PurchaseCount = 0;
  std::optional<BankTab> Tab;
  PurchaseReason Reason;

  JSON_RECORD(BuyResourceOfferIn, JF(OfferTypeId, "i"), JF(PurchaseCount, "p"), JF(Tab, "t"),
              JF(Reason, "r"));
};

// One thing the purchase gave: an offer to keep in the bank storage, a prize to hand out, or both.
struct GivenOfferReward final {
  std::shared_ptr<PurchasedOffer> Offer;
  std::shared_ptr<UnitedPrize> Prize;

  JSON_RECORD(GivenOfferReward, JF(Offer, "o"), JF(Prize, "p"));
};

struct BuyResourceOfferOut final {
  std::optional<std::vector<std::shared_ptr<GivenOfferReward>>> GivenRewards;

  JSON_RECORD(BuyResourceOfferOut, JF(GivenRewards, "g"));
};

class BuyResourceOfferCmd final : public UserLogicCmd<BuyResourceOfferIn, BuyResourceOfferOut> {
 public:
  using In = BuyResourceOfferIn;
  using Out = BuyResourceOfferOut;

  BuyResourceOfferCmd(OfferTypeId typeId, int32_t count, std::optional<BankTab> tab,
                      const PurchaseReason& reason);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // In order: the offer (0 "Offer of type '{0}' was not found."), the static type's price for the
  // count with a currency part (0 "Offer '{0}' has no appropriate price."), the purchases left
  // (0 "Offer '{0}' has no more usages left."), the balance (5). Keeps a copy of the price.
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The kept price paid; each given reward's offer stored and its prize given without a report,
  // in order; then the offers', the bank storage's and the account's changes queued.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  // The three changes queued.
  void EditOnFullUserRefresh(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  Resources _price;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
