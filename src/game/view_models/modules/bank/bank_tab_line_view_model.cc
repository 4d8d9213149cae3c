/*
 * Turns one line of a sub-tab into a layout id and card contents. Refresh asks the player's offers
 * for the line, publishes the template they report, then hands each shown card a guarded reference
 * to its offer along with the tab and purchase reason.
 */
#include "game/view_models/modules/bank/bank_tab_line_view_model.h"

#include <algorithm>
#include <optional>

#include "base/format.h"
#include "core/models/guards/model_ref.h"
#include "game/models/common/enum_member_name.h"
#include "game/models/gameplay/modules/offers/sp_offers_wrapper.h"
#include "game/models/gameplay/sp_user_wrapper.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LineLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("BankTabLineViewModel");
  return log;
}

}  // namespace

// The array shares the three named cards, so it must be initialised after them; members initialise
// in declaration order, and moving _offers above the cards would copy pointers not yet built.
BankTabLineViewModel::BankTabLineViewModel(int32_t line)
    : FirstOffer(std::make_shared<TemplateOfferViewModel>()),
      SecondOffer(std::make_shared<TemplateOfferViewModel>()),
      ThirdOffer(std::make_shared<TemplateOfferViewModel>()),
      _line(line),
      _offers{FirstOffer, SecondOffer, ThirdOffer} {}

void BankTabLineViewModel::Refresh(const core::GuardRef<IGameplayModelReadonly>& guard, BankTab tab,
                                   BankSubTab subTab, const PurchaseReason& reason) {
  const IGameplayModelReadonly& model = *guard.Model();
  const SpOffersWrapper* offers = model.HasUser() ? model.User().Offers() : nullptr;
  OfferTemplateId templateId = OfferTemplateId::None;
  std::optional<SpOffersWrapperReadonly::OfferList> lineOffers;
  // templateId is an output of this call. Without a user or offers it stays None, which also leads
  // to the warning below.
  if (offers != nullptr) lineOffers = offers->GetTabLineOffers(tab, subTab, _line, templateId);
  CurrentTemplateId.Set(static_cast<int32_t>(templateId));
  if (lineOffers) {
    // Bounded by both sizes: five offers fill three cards, two offers fill the first two.
    const size_t shown = std::min(lineOffers->size(), _offers.size());
    for (size_t i = 0; i < shown; ++i) {
      _offers[i]->Set(guard,
                      {core::ModelRef<Offer>(guard, (*lineOffers)[i]), nullptr, tab, reason});
    }
  }
  if (templateId == OfferTemplateId::None) {
    LineLog().Warn(base::Format("Tab - {0}, Line - {1} is invalid.", EnumMemberName(tab), _line));
  }
}

}  // namespace game
