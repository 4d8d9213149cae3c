#pragma once

// Lets the player pick a language: the window "LanguagePopup" on the Popups layer, made with the
// locale code in use; the pick goes to the one apply handler.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/view_models/navigation/popup_navigation.h"

namespace game {

class LanguagePopupNavigation final : public core::PopupNavigation<LanguagePopupNavigation> {
 public:
  using ApplyHandler = std::function<void(LanguagePopupNavigation&, int32_t)>;

  explicit LanguagePopupNavigation(std::string locale)
      : PopupNavigation("LanguagePopup"), _locale(std::move(locale)) {}

  const std::string& Locale() const noexcept { return _locale; }

  // A second handler is InvalidOperationException "Click handler already set"; the first stays.
  LanguagePopupNavigation& IfApply(ApplyHandler handler) {
    if (_onApply) throw base::InvalidOperationException("Click handler already set");
    _onApply = std::move(handler);
    return *this;
  }

  // Hands the picked language (a Language value) to the handler, if any.
  void Apply(int32_t result) {
    if (_onApply) _onApply(*this, result);
  }

 private:
  std::string _locale;
  ApplyHandler _onApply;
};

}  // namespace game
