/*
 * Builds the error popup's navigation, sends its analytics event and passes button presses to one
 * stored handler. IfClick and Log return the popup itself, so a caller chains them and ends with
 * Open. Logging is independent of opening: the event goes out when Log is called.
 */
#include "game/view_models/common/error_popup_navigation.h"

#include <utility>

#include "base/exceptions.h"
#include "core/view_models/navigation/layer_id.h"

namespace game {

std::string_view ToString(ErrorTypeLog errorType) {
  switch (errorType) {
    case ErrorTypeLog::Connection:
      return "Connection";
    case ErrorTypeLog::Server:
      return "Server";
    case ErrorTypeLog::Bundle:
      return "Bundle";
    case ErrorTypeLog::Billing:
      return "Billing";
    case ErrorTypeLog::Specific:
      return "Specific";
    case ErrorTypeLog::LogicError:
      return "LogicError";
    case ErrorTypeLog::Unknown:
      return "Unknown";
  }
  // Reached only by a value cast from outside the enumeration.
  return "Unknown";
}

ErrorPopupNavigation::ErrorPopupNavigation()
    : PopupNavigation("ErrorPopup", core::LayerId::AlertPopups) {}

// The kind serves as the parameter's key, not its value: Billing with code 7 sends "Billing" =
// "7".
ErrorPopupNavigation& ErrorPopupNavigation::Log(ErrorTypeLog errorType, int32_t errorCode) {
  LogEvent({{std::string(ToString(errorType)), std::to_string(errorCode)}});
  return *this;
}

ErrorPopupNavigation& ErrorPopupNavigation::Log(ErrorTypeLog errorType, std::string_view message) {
  LogEvent({{std::string(ToString(errorType)), std::string(message)}});
  return *this;
}

ErrorPopupNavigation& ErrorPopupNavigation::Log(ErrorTypeLog errorType,
                                                std::string_view exceptionType,
                                                std::string_view message) {
  LogEvent({{std::string(ToString(errorType)), std::string(message)},
            {"errorType", std::string(exceptionType)}});
  return *this;
}

ErrorPopupNavigation& ErrorPopupNavigation::IfClick(ClickHandler handler) {
  // The check comes before the assignment, so a refused second handler leaves the first in place.
  if (_onClick) throw base::InvalidOperationException("Click handler already set");
  _onClick = std::move(handler);
  return *this;
}

void ErrorPopupNavigation::Click(DialogButton result) {
  // The handler stays stored after a press, so a further press calls it again.
  if (_onClick) _onClick(*this, result);
}

void ErrorPopupNavigation::LogEvent(const core::IFirebaseService::Parameters& parameters) {
  _firebaseService->LogEvent("ErrorPopupOpen", parameters);
}

}  // namespace game
