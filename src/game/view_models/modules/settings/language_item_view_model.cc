/*
 * Setting a row stores its id and callback, runs the selection if asked, then publishes the
 * language and its localised name. Select does not set IsSelected itself; that is left to the
 * callback.
 */
#include "game/view_models/modules/settings/language_item_view_model.h"

#include <string>

#include "base/format.h"

namespace game {
namespace {

// Locale codes are ASCII.
std::string LanguageItemLowerCase(std::string text) {
  for (char& c : text) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

}  // namespace

void LanguageItemViewModel::Set(const Params& params) {
  // Id and callback are stored before Select, since the callback receives this row and may read
  // its Id.
  _id = static_cast<int32_t>(params.Index);
  OnSelect = params.OnSelect;
  if (params.Selected) {
    Select();
  } else {
    SetSelected(false);
  }
  LanguageIndex.Set(static_cast<int32_t>(params.Index));
  LanguageName.Set(GetLanguageName(params.Index));
}

void LanguageItemViewModel::Select() {
  // A copy: the callback may set up the rows again.
  const auto onSelect = OnSelect;
  if (onSelect) onSelect(std::static_pointer_cast<LanguageItemViewModel>(shared_from_this()));
}

std::string LanguageItemViewModel::GetLanguageName(Language language) const {
  const std::string code = LanguageExtensions::ToLocale(language).value_or("");
  if (code.empty()) return "";
  // A code "EN" becomes "en" and yields the key
  // "l10n:settings-popup/settings/language?id=en#label".
  const std::string key = base::Format(LanguageLocalizePattern, LanguageItemLowerCase(code));
  const auto localization = _localization.Get();
  return localization ? localization->Localize(key) : key;
}

}  // namespace game
