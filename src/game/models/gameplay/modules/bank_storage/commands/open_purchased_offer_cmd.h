#pragma once

// "OpenPurchasedOffer": a purchased offer waiting in the bank storage is opened; the server's
// answer carries its fixed reward and what it drew from the offer's gacha pools.

#include <cstdint>
#include <memory>

#include "core/app/services.h"
#include "game/models/commands/user_logic_cmds.h"
#include "game/models/gameplay/auto_refresh_interfaces.h"
#include "game/models/gameplay/modules/prizes/prize.h"
#include "json/record.h"

namespace game {

struct OpenPurchasedOfferIn final {
  int64_t PurchasedOfferId = 0;

  JSON_RECORD(OpenPurchasedOfferIn, JF(PurchasedOfferId, "i"));
};

struct OpenPurchasedOfferOut final {
  std::shared_ptr<UnitedPrize> Guaranteed;
  std::shared_ptr<UnitedPrize> Gacha;

  JSON_RECORD(OpenPurchasedOfferOut, JF(Guaranteed, "p"), JF(Gacha, "g"));
};

class OpenPurchasedOfferCmd final
    : public UserLogicCmd<OpenPurchasedOfferIn, OpenPurchasedOfferOut> {
 public:
  using In = OpenPurchasedOfferIn;
  using Out = OpenPurchasedOfferOut;

  explicit OpenPurchasedOfferCmd(int64_t purchasedOfferId);

 protected:
  InputTuple Start(IGameplayModel& /*model*/) override { return _input; }
  // RequiredPurchasedOffer (200).
  void Validate(const IGameplayModelReadonly& model, const In& input) override;
  // The offer leaves the storage, then Guaranteed and Gacha are claimed with a report each; the
  // storage's change is queued. An offer a merge has already taken gives nothing and asks for a
  // full refresh.
  void Edit(IGameplayModel& model, const In& input, const Out& output) override;
  void EditOnFullUserRefresh(IGameplayModel& model, const In& input, const Out& output) override;

 private:
  In _input;
  core::Dep<IAutoRefresh> _autoRefresh = core::Pull<IAutoRefresh>();
};

}  // namespace game
