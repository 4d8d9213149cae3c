/*
 * Lists the server's supported languages and tracks which row is selected. Each row reports its
 * selection through a callback, and the view model then moves the selection mark from the old row
 * to the new one. Apply passes the selected row's language to the navigation and closes the popup.
 */
#include "game/view_models/modules/popups/language_popup_view_model.h"

#include <string>
#include <vector>

#include "core/view_models/collection_setters.h"
#include "game/models/common/language.h"
#include "game/models/common/localization_settings.h"
#include "logging/log_manager.h"

namespace game {
namespace {

logging::ILog& LanguagePopupLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("LanguagePopupViewModel");
  return log;
}

}  // namespace

void LanguagePopupViewModel::OnEnabled() {
  WindowSimpleViewModel::OnEnabled();
  const auto& navigation = Navigation();
  if (!navigation) return;  // enabled before any opening: nothing to list
  // Dropped before the rows are rebuilt, so that a row of an earlier opening cannot be applied.
  _languageSelected = nullptr;
  const Language selected = LanguageExtensions::ToLanguage(navigation->Locale());
  const auto settings = _serverSettings->Get<LocalizationSettings>();
  std::vector<LanguageItemViewModel::Params> rows;
  if (settings && settings->SupportedLanguages) {
    for (const std::string& code : *settings->SupportedLanguages) {
      const Language language = LanguageExtensions::ToLanguage(code);
      rows.push_back({language, language == selected,
                      [weak = WeakFrom(this)](const std::shared_ptr<core::ISelectable>& row) {
                        if (auto self = weak.lock()) self->OnLanguageSelect(row);
                      }});
    }
  }
  core::CollectionSetterExtensions::Set(Languages, rows);
}

void LanguagePopupViewModel::OnLanguageSelect(const std::shared_ptr<core::ISelectable>& language) {
  // The old row is cleared before the new one is marked, so selecting the same row again still
  // ends with it selected. A null row just clears the selection.
  if (_languageSelected) _languageSelected->SetSelected(false);
  _languageSelected = language;
  if (_languageSelected) _languageSelected->SetSelected(true);
}

void LanguagePopupViewModel::OnApply() {
  if (_languageSelected) {
    Navigation()->Apply(_languageSelected->Id());
  } else {
    LanguagePopupLog().Warn("No language selected: closed without a pick");
  }
  Close();
}

}  // namespace game
