#pragma once

// The view model of "BadConnectionPopup": one localised text. How long the notice stays is its
// window's. Main thread.

#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/common/bad_connection_popup_navigation.h"

namespace game {

class BadConnectionPopupViewModel final
    : public core::WindowSimpleViewModel<BadConnectionPopupNavigation> {
 public:
  static constexpr std::string_view BadConnectionKey =
      "l10n:bad-connection-popup/bad-connection#description";

  core::StringProperty BadConnectionText;

  VIEW_MODEL(BadConnectionPopupViewModel, core::WindowSimpleViewModel<BadConnectionPopupNavigation>,
             VM_FIELD(BadConnectionText))

 protected:
  void OnEnabled() override {
    WindowSimpleViewModel::OnEnabled();
    BadConnectionText.Set(_localization->Localize(BadConnectionKey));
  }

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
};

}  // namespace game
