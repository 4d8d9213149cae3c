/*
 * Lists the advertising events as rows when the window is enabled; each row keeps its event, shows
 * its text form and sends it when its command runs.
 */
#include "game/view_models/modules/admin/admin_advertisement_view_model.h"

#include <string>

namespace game {

void AdvertisementEventItemViewModel::Set(const plugins::AdvertisingEvent& value) {
  _value = value;
  Name.Set(std::string(plugins::ToString(value)));
}

void AdvertisementEventItemViewModel::OnSendEvent() {
  _advertisementService->TrackEvent(_value, {});
}

void AdminAdvertisementViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  core::CollectionSetterExtensions::Set(AdEvents, plugins::AllAdvertisingEvents());
}

}  // namespace game
