#pragma once

// What readers of the model see of the player's offers: the offers held, and how the bank shop
// lays the valid ones out in tabs, sub-tabs and lines of a template.

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "game/models/gameplay/gameplay_model_event.h"
#include "game/models/gameplay/modules/offers/offer.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/user_gameplay_wrapper.h"

namespace game {

class IGameplayModelReadonly;
struct UserOffersData;

class SpOffersWrapperReadonly : public UserGameplayWrapper {
 public:
  using OfferList = std::vector<std::shared_ptr<Offer>>;

  // How many offers a line of each template shows (Featured, Regular, Small).
  static constexpr std::array<std::pair<OfferTemplateId, size_t>, 3> TemplateOffersCount = {{
      {OfferTemplateId::Featured, 1},
      {OfferTemplateId::Regular, 2},
      {OfferTemplateId::Small, 3},
  }};

  // Queued after a merge adds or removes an offer. Handlers subscribe through the read-only face,
  // hence mutable.
  mutable core::Event<IGameplayModelReadonly> OnChanged{"OffersWrapper.OnChanged"};

  // The record's offers part, read at every use; null when absent.
  UserOffersData* Data() const;
  std::optional<base::DateTime> LastUltraShownTime() const;
  int32_t UltraShows() const;

  // The player's offer of the type; null when there is none.
  std::shared_ptr<Offer> One(OfferTypeId typeId) const;
  // As One, or LogicException (code 0) "Offer of type '{0}' was not found.".
  std::shared_ptr<Offer> Required(OfferTypeId typeId) const;

  // The offers lines 0 and 1 of the sub-tab show, each offer once.
  OfferList GetTabActiveOffers(BankTab tab, BankSubTab subTab) const;
  // The offers one line shows and the template it shows them in: the first of Featured, Regular
  // and Small with enough offers placed there. None (and template None) otherwise, and when the
  // player has no offers.
  std::optional<OfferList> GetTabLineOffers(BankTab tab, BankSubTab subTab, int32_t line,
                                            OfferTemplateId& activeTemplateId) const;
  // The sub-tabs of every placement of the valid offers placed in the tab, in the order first met.
  std::vector<BankSubTab> GetSubTabs(BankTab tab) const;

  // The template's count of the line's offers, when there are that many.
  bool TryGetTabLineActiveTemplateOffers(BankTab tab, BankSubTab subTab, int32_t line,
                                         OfferTemplateId templateId, OfferList& offers) const;
  // The valid offers placed in the line with the template, heaviest first (stable).
  OfferList GetAllTabLineTemplateOffers(BankTab tab, BankSubTab subTab, int32_t line,
                                        OfferTemplateId templateId) const;
  // Whether the offer's type places it in the line with the template; false when the static data
  // lacks the type.
  bool IsOfferInTabLine(const Offer& offer, BankTab tab, BankSubTab subTab, int32_t line,
                        OfferTemplateId templateId) const;

 protected:
  SpOffersWrapperReadonly(IGameplayModel& model, int64_t userId,
                          std::shared_ptr<UserGameData> gameData)
      : UserGameplayWrapper(model, userId, std::move(gameData)) {}

  // The offers held; empty when the part or its list is absent.
  OfferList Held() const;
  std::shared_ptr<const OfferType> TypeOf(const Offer& offer) const;

 private:
  struct Placements;
  // The held offers' placements, read from their static types once and kept while the held list
  // (its records and their types) and the static data stay the same; rebuilt at the first query
  // after any of them changed. Validity is judged at each query. Safe from concurrent readers.
  std::shared_ptr<const Placements> PlacementsOf() const;

  mutable std::mutex _placementsMutex;
  mutable std::shared_ptr<const Placements> _placements;
};

}  // namespace game
