#pragma once

// The support popup: a "support not available" text and a button that opens the web support
// form, whose address the localisation gives.

#include <string_view>

#include "core/app/localization.h"
#include "core/app/services.h"
#include "core/view_models/string_property.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/view_models/common/url_service.h"
#include "game/view_models/modules/popups/support_popup_navigation.h"

namespace game {

class SupportPopupViewModel final : public core::WindowSimpleViewModel<SupportPopupNavigation> {
 public:
  static constexpr std::string_view DescriptionKey =
      "l10n:internal/support-form/support/not-avaliable#label";
  static constexpr std::string_view SupportWebForm =
      "l10n:internal/support-form/support/address#url";

  core::StringProperty Description;

  VIEW_MODEL(SupportPopupViewModel, core::WindowSimpleViewModel<SupportPopupNavigation>,
             VM_FIELD(Description), VM_COMMAND(OnConnect))

  // Opens the web support form.
  void OnConnect();

 protected:
  void OnEnabled() override;

 private:
  core::Dep<core::ILocalization> _localization = core::PullRequired<core::ILocalization>();
  core::Dep<IUrlService> _urlService = core::PullRequired<IUrlService>();
};

}  // namespace game
