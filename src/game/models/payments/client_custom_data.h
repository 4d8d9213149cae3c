#pragma once

// What a real-money purchase is for, as the billing server is told: it travels as JSON text
// inside the start request. Each factory sets only its own fields.

#include <cstdint>
#include <optional>
#include <string>

#include "game/models/gameplay/ids/loyalty_programs/loyalty_program_type_id.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "json/record.h"

namespace game {

struct LoyaltyClientCustomData {
  LoyaltyProgramTypeId ProgramTypeId = LoyaltyProgramTypeId::Paid;
  int32_t Iteration = 0;

  JSON_RECORD(LoyaltyClientCustomData, JF(ProgramTypeId, "t"), JF(Iteration, "i"));
};

struct UpgradeClientCustomData {
  OfferTypeId Current{};
  OfferTypeId Next{};

  JSON_RECORD(UpgradeClientCustomData, JF(Current, "c"), JF(Next, "n"));
};

struct ClientCustomData {
  std::optional<game::OfferTypeId> OfferTypeId;
  std::optional<LoyaltyClientCustomData> LoyaltyData;
  std::optional<UpgradeClientCustomData> UpgradeData;
  // The bank tab the purchase was made from.
  std::optional<BankTab> Tab;
  std::optional<PurchaseReason> Reason;
  // Not set by the client.
  std::optional<std::string> Uid;

  // A crystal pack.
  static ClientCustomData DefaultPayment(PurchaseReason reason, std::optional<BankTab> tab) {
    ClientCustomData data;
    data.Reason = reason;
    data.Tab = tab;
    return data;
  }
  static ClientCustomData Offer(PurchaseReason reason, game::OfferTypeId offerTypeId,
                                std::optional<BankTab> tab) {
    ClientCustomData data;
    data.Reason = reason;
    data.OfferTypeId = offerTypeId;
    data.Tab = tab;
    return data;
  }
  static ClientCustomData LoyaltyProgram(LoyaltyProgramTypeId loyaltyTypeId, int32_t iteration) {
    ClientCustomData data;
    data.LoyaltyData = LoyaltyClientCustomData{loyaltyTypeId, iteration};
    return data;
  }
  static ClientCustomData Upgrade(PurchaseReason reason, game::OfferTypeId current,
                                  game::OfferTypeId next) {
    ClientCustomData data;
    data.UpgradeData = UpgradeClientCustomData{current, next};
    data.Reason = reason;
    return data;
  }

  JSON_RECORD(ClientCustomData, JF(OfferTypeId, "o"), JF(LoyaltyData, "l"), JF(UpgradeData, "s"),
              JF(Tab, "t"), JF(Reason, "r"), JF(Uid, "i"));
};

}  // namespace game
