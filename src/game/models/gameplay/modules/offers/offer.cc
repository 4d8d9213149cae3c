/*
 * Looks up static offer types, overwrites offer records in place and decides whether a progressive
 * step can be used. Each Update moves the shared pointers out of its source, so the passed record
 * must not be relied on afterwards. Both step checks report failure through one helper, with the
 * same error code.
 */
#include "game/models/gameplay/modules/offers/offer.h"

#include <string>
#include <utility>

#include "core/models/network/logic_exception.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/hero/user_hero_wrapper.h"
#include "game/models/gameplay/modules/offers/static_offer_data.h"
#include "game/models/gameplay/modules/user_normalization/user_normalization_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "game/models/protocol/error_codes.h"

namespace game {
namespace {

[[noreturn]] void ThrowStepUnusable(int32_t index, const char* state) {
  throw core::LogicException(static_cast<int32_t>(ErrorCodes::Bank_RetentionDayNotValid),
                             "Step '" + std::to_string(index) + "' " + state);
}

}  // namespace

// For the gacha, progressive and status parts, swapping one non-null prize for another leaves the
// hash unchanged.
int32_t OfferRewardInfo::CalcHash() const {
  // The guaranteed prize's parts, then which other kinds are present.
  std::shared_ptr<UnitedPrize> guaranteed = Guaranteed ? Guaranteed->Prize : nullptr;
  return core::Hash::Of(guaranteed)
      .With(Gacha != nullptr)
      .With(Progressive != nullptr)
      .With(Status != nullptr);
}

std::shared_ptr<const OfferType> Offer::Type(const IStaticDataService& service) const {
  return AsType(TypeId, service);
}

void Offer::Update(SpUserWrapper& /*user*/, Offer& other) {
  TypeId = other.TypeId;
  PurchasesLeft = other.PurchasesLeft;
  RewardOverride = std::move(other.RewardOverride);
  PriceOverride = std::move(other.PriceOverride);
  ExpireTime = other.ExpireTime;
}

bool OfferProgressStep::IsAvailable(const IGameplayModelReadonly& model, base::DateTime now) const {
  // A present date decides alone: a step opening tomorrow with RequiredLevel 5 stays closed even
  // to a level 9 hero.
  if (AvailableSince) return *AvailableSince <= now;
  if (RequiredLevel) {
    const auto* hero = model.User().Hero();
    return hero && hero->Level() >= *RequiredLevel;
  }
  return false;
}

bool OfferProgressStep::IsAvailable(const IGameplayModelReadonly& model) const {
  const auto* normalization = model.User().Normalization();
  // Without a normalization part there is no time to judge by, so even a step that needs only a
  // level counts as unavailable.
  return normalization && IsAvailable(model, normalization->Time());
}

void OfferProgressStep::EnsureIsAvailable(const IGameplayModelReadonly& model) const {
  if (!IsAvailable(model)) ThrowStepUnusable(Index, "is not available.");
}

void OfferProgressStep::EnsureIsNotTaken() const {
  if (IsTaken) ThrowStepUnusable(Index, "is taken.");
}

std::shared_ptr<const OfferType> PurchasedOffer::Type(const IStaticDataService& service) const {
  return AsType(TypeId, service);
}

void PurchasedOffer::Update(SpUserWrapper& /*user*/, PurchasedOffer& other) {
  // The id is overwritten too, so the record takes on the number of its source.
  Id = other.Id;
  TypeId = other.TypeId;
  RewardType = other.RewardType;
  RewardInfo = std::move(other.RewardInfo);
  Progress = std::move(other.Progress);
  Until = other.Until;
}

}  // namespace game
