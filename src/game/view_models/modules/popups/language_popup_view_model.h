#pragma once

// The language popup: one row per language the server supports, in the server's order, the one
// in use preselected; one row is selected at a time, and apply hands its language back to the
// opener and closes.

#include <memory>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "game/models/gameplay/server_settings_service.h"
#include "game/view_models/modules/popups/navigation/language_popup_navigation.h"
#include "game/view_models/modules/settings/language_item_view_model.h"

namespace game {

class LanguagePopupViewModel final : public core::WindowSimpleViewModel<LanguagePopupNavigation> {
 public:
  core::Collection<LanguageItemViewModel> Languages;

  VIEW_MODEL(LanguagePopupViewModel, core::WindowSimpleViewModel<LanguagePopupNavigation>,
             VM_FIELD(Languages), VM_COMMAND(OnApply))

  // The apply button. Without a selected row it only closes.
  void OnApply();

 protected:
  void OnEnabled() override;

 private:
  void OnLanguageSelect(const std::shared_ptr<core::ISelectable>& language);

  std::shared_ptr<core::ISelectable> _languageSelected;
  core::Dep<ServerSettingsService> _serverSettings = core::PullRequired<ServerSettingsService>();
};

}  // namespace game
