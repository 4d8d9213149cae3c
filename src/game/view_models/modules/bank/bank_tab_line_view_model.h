#pragma once

// One offer line of a bank sub-tab: the layout its offers fill (Featured, Regular or Small; None
// when no layout is complete) and up to three cards. The bank form refreshes its lines 0 and 1
// under its read guard.

#include <array>
#include <cstdint>
#include <memory>

#include "core/models/guards/guard.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "game/models/gameplay/gameplay_model.h"
#include "game/models/gameplay/modules/offers/offer_type_id.h"
#include "game/models/gameplay/modules/offers/purchase_reason.h"
#include "game/view_models/modules/bank/template_offer_view_model.h"

namespace game {

class BankTabLineViewModel final : public core::SimpleViewModel {
 public:
  core::IntProperty CurrentTemplateId;  // an OfferTemplateId; -1 when the line shows nothing
  std::shared_ptr<TemplateOfferViewModel> FirstOffer;
  std::shared_ptr<TemplateOfferViewModel> SecondOffer;
  std::shared_ptr<TemplateOfferViewModel> ThirdOffer;

  VIEW_MODEL(BankTabLineViewModel, core::SimpleViewModel, VM_FIELD(CurrentTemplateId),
             VM_FIELD(FirstOffer), VM_FIELD(SecondOffer), VM_FIELD(ThirdOffer))

  explicit BankTabLineViewModel(int32_t line);

  // Fills the cards with the line's offers in order; cards past them keep what they showed. A
  // line no template completes shows -1 with the warning "Tab - {0}, Line - {1} is invalid.".
  void Refresh(const core::GuardRef<IGameplayModelReadonly>& guard, BankTab tab, BankSubTab subTab,
               const PurchaseReason& reason);

  // The three cards, first to third.
  const std::array<std::shared_ptr<TemplateOfferViewModel>, 3>& Offers() const { return _offers; }

 private:
  int32_t _line;
  std::array<std::shared_ptr<TemplateOfferViewModel>, 3> _offers;
};

}  // namespace game
