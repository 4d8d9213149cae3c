#pragma once

// The developers' advertising events popup: one row per advertising event, in the order of
// their values, each sending its event by hand to the advertising service. Main thread.

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/collection_setters.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/modules/admin/navigation/admin_ad_popup_navigation.h"
#include "plugins/advertisement/advertisement_service.h"

namespace game {

class AdvertisementEventItemViewModel final
    : public core::RootSimpleViewModel,
      public core::ISettableViewModel<plugins::AdvertisingEvent> {
 public:
  // The event's name.
  core::StringProperty Name;

  VIEW_MODEL(AdvertisementEventItemViewModel, core::RootSimpleViewModel, VM_FIELD(Name),
             VM_COMMAND(OnSendEvent))

  void Set(const plugins::AdvertisingEvent& value) override;
  // The kept event, without parameters, to the advertising service's tracking.
  void OnSendEvent();

  plugins::AdvertisingEvent Value() const noexcept { return _value; }

 private:
  plugins::AdvertisingEvent _value = plugins::AdvertisingEvent::BecomeDepositor;
  core::Dep<plugins::IAdvertisementService> _advertisementService =
      core::PullRequired<plugins::IAdvertisementService>();
};

class AdminAdvertisementViewModel final
    : public core::WindowSimpleViewModel<AdminAdPopupNavigation> {
 public:
  core::Collection<AdvertisementEventItemViewModel> AdEvents;

  VIEW_MODEL(AdminAdvertisementViewModel, core::WindowSimpleViewModel<AdminAdPopupNavigation>,
             VM_FIELD(AdEvents))

 protected:
  void OnEnabled() override;
};

}  // namespace game
