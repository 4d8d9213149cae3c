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
  _index = params.Index;
  _onSelect = params.OnSelect;
  const std::string locale = LanguageExtensions::ToLocale(params.Index).value_or("");
  Name.SetLocalizedValue(base::Format(NameKey, LanguageItemLowerCase(locale)));
  // A reused row forgets the selection of its previous language.
  if (params.Selected) {
    Select();
  } else {
    SetSelected(false);
  }
}

void LanguageItemViewModel::Select() {
  // A copy: the handler may refill the rows.
  const auto onSelect = _onSelect;
  if (onSelect) onSelect(std::static_pointer_cast<LanguageItemViewModel>(shared_from_this()));
}

}  // namespace game
