#pragma once

// The window of the bank's offer popups: one shell over the offer popup's view model, one
// component per window name ("GuaranteedOfferPopup", "GachaOfferPopup", "RetentionOfferPopup",
// "SingleGachaOfferPopup"), since the view model is typed by the navigation that opens it.

#include "core/views/window.h"
#include "game/view_models/modules/bank/navigation/offer_popup_navigation.h"
#include "game/view_models/modules/bank/offer_popup_view_model.h"
#include "platform/engine/component_registry.h"

namespace game {

template <class TNavigation>
class OfferPopup : public core::Window<OfferPopupViewModel<TNavigation>> {};

class GuaranteedOfferPopup final : public OfferPopup<GuaranteedOfferPopupNavigation> {
 public:
  ENGINE_COMPONENT(GuaranteedOfferPopup, Component);
};

class GachaOfferPopup final : public OfferPopup<GachaOfferPopupNavigation> {
 public:
  ENGINE_COMPONENT(GachaOfferPopup, Component);
};

class RetentionOfferPopup final : public OfferPopup<RetentionOfferPopupNavigation> {
 public:
  ENGINE_COMPONENT(RetentionOfferPopup, Component);
};

class SingleGachaOfferPopup final : public OfferPopup<SingleGachaOfferPopupNavigation> {
 public:
  ENGINE_COMPONENT(SingleGachaOfferPopup, Component);
};

}  // namespace game
