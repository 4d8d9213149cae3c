#pragma once

// The popup that reports a failure to the player: the window "ErrorPopup" on the AlertPopups
// layer with a title, a text, technical details and up to three buttons. The error handlers
// fill it, set the click handler, Log the analytics event and Open it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "game/view_models/common/dialog_button.h"

namespace game {

// The kind of failure named in the "ErrorPopupOpen" event.
enum class ErrorTypeLog : int32_t {
  Connection = 0,
  Server = 1,
  Bundle = 2,
  Billing = 3,
  Specific = 4,
  LogicError = 5,
  Unknown = 6,
};

// The member's name ("Billing").
std::string_view ToString(ErrorTypeLog errorType);

class ErrorPopupNavigation final : public core::PopupNavigation<ErrorPopupNavigation> {
 public:
  using ClickHandler = std::function<void(ErrorPopupNavigation&, DialogButton)>;

  ErrorPopupNavigation();

  // Send the analytics event "ErrorPopupOpen" at once, with the kind's name as the key of the
  // code or text; the third form adds "errorType" with the exception's short class name.
  ErrorPopupNavigation& Log(ErrorTypeLog errorType, int32_t errorCode);
  ErrorPopupNavigation& Log(ErrorTypeLog errorType, std::string_view message);
  ErrorPopupNavigation& Log(ErrorTypeLog errorType, std::string_view exceptionType,
                            std::string_view message);

  // Stores the click handler; a second one is InvalidOperationException "Click handler already
  // set" and the first is kept.
  ErrorPopupNavigation& IfClick(ClickHandler handler);
  // Reports a press to the handler, if any. Main thread.
  void Click(DialogButton result);

  std::optional<std::string> Title;
  std::optional<std::string> Description;
  std::optional<std::string> ErrorInfo;
  std::optional<std::string> ErrorSource;
  std::optional<std::string> UserInfo;
  DialogButton Buttons = DialogButton::None;
  bool HasCloseButton = false;
  // Kept for callers; the popup reaches the community page through Report.
  bool ShowCommunityButton = false;

 private:
  void LogEvent(const core::IFirebaseService::Parameters& parameters);

  ClickHandler _onClick;
  core::Dep<core::IFirebaseService> _firebaseService = core::PullRequired<core::IFirebaseService>();
};

}  // namespace game
