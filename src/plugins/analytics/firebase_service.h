#pragma once

// The analytics service over the platform's wrapper (IFirebase): events with text parameters,
// screens, the user id, and failed HTTP requests classified into "LogicError" and
// "ConnectionError" events with the network flags.
//
// Ownership: the plugin component makes it once over its wrapper; it lives across restarts and
// is registered again at each start, when its main-thread events and error classifier arrive.
// Threads: any thread calls it and never gets an exception; each wrapper call is handed to the
// main thread (at once when called there). LogEvent copies its parameters before it returns.
// Calls made while the service is not initialised are dropped.

#include <exception>
#include <memory>
#include <string_view>

#include "core/app/service.h"
#include "core/app/services.h"
#include "core/models/analytics/firebase_service.h"
#include "core/models/commands/i_error_classifier.h"
#include "core/models/threads/main_thread_interfaces.h"
#include "plugins/analytics/firebase.h"

namespace plugins {

class FirebaseService final : public core::Service, public core::IFirebaseService {
 public:
  static constexpr std::string_view kLogicErrorEvent = "LogicError";
  static constexpr std::string_view kConnectionErrorEvent = "ConnectionError";

  // A null wrapper is ArgumentNullException "firebase".
  explicit FirebaseService(std::shared_ptr<IFirebase> firebase);

  void SetUserId(std::string_view id) override;
  void LogScreen(std::string_view screenName) override;
  void LogEvent(std::string_view name, const Parameters& parameters) override;
  void TrackHttpError(std::string_view tag, const std::exception_ptr& e) override;
  // Logs "BundleManifestError" with "ErrorMessage", the failure's message.
  void LogBundleManifestCmd(const std::exception_ptr& e);

 protected:
  void GetServices(core::Services& services) override;

 private:
  // On the main thread.
  void TrackHttpErrorNow(const std::string& tag, const std::exception_ptr& e);
  void OnMainThread(std::string_view tag, core::IMainThreadEvents::Action action);

  const std::shared_ptr<IFirebase> _firebase;
  core::Dep<core::IMainThreadEvents> _mainThreadEvents;
  core::Dep<core::IErrorClassifier> _errorClassifier;
};

}  // namespace plugins
