/*
 * Passes analytics calls to the Firebase wrapper by way of the main-thread dispatcher, and turns
 * failed HTTP requests into events. The public calls copy what they need into a closure for
 * OnMainThread, which relies on the dispatcher pulled in GetServices. TrackHttpError goes that way
 * twice: first to reach TrackHttpErrorNow, which asks the classifier and gathers the network
 * flags, then again when the finished event goes through LogEvent.
 */
#include "plugins/analytics/firebase_service.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/models/network/logic_exception.h"
#include "platform/http/web_exception.h"
#include "plugins/analytics/firebase_params.h"
#include "plugins/native_utils/native_utils.h"

namespace plugins {
namespace {

// The code of the outermost socket failure among `e` and its inner exceptions.
std::optional<platform::http::SocketError> FindSocketError(std::exception_ptr e) {
  // Each turn rethrows to learn the type: a socket failure ends the walk, another base::Exception
  // is replaced by its inner one, and anything else has no inner to follow. A base::Exception
  // around a SocketException thus takes two turns.
  while (e) {
    try {
      std::rethrow_exception(e);
    } catch (const platform::http::SocketException& socket) {
      return socket.SocketErrorCode();
    } catch (const base::Exception& other) {
      e = other.InnerException();
    } catch (...) {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

}  // namespace

FirebaseService::FirebaseService(std::shared_ptr<IFirebase> firebase)
    : _firebase(std::move(firebase)) {
  if (!_firebase) throw base::ArgumentNullException("firebase");
}

void FirebaseService::GetServices(core::Services& services) {
  Service::GetServices(services);
  services.PullRequired(_mainThreadEvents);
  services.PullRequired(_errorClassifier);
}

void FirebaseService::OnMainThread(std::string_view tag, core::IMainThreadEvents::Action action) {
  if (auto events = _mainThreadEvents.Get()) events->DispatchOrEnqueue(tag, std::move(action));
}

void FirebaseService::SetUserId(std::string_view id) {
  // The closure owns a copy of the text, since the caller's view may be gone when it runs, and
  // shares the wrapper instead of holding the service.
  OnMainThread("Firebase.SetUserId",
               [firebase = _firebase, id = std::string(id)] { firebase->SetUserId(id); });
}

void FirebaseService::LogScreen(std::string_view screenName) {
  OnMainThread("Firebase.LogScreen", [firebase = _firebase, name = std::string(screenName)] {
    firebase->LogScreen(name, "");
  });
}

void FirebaseService::LogEvent(std::string_view name, const Parameters& parameters) {
  FirebaseWrapper::FirebaseParams params;
  for (const auto& [key, value] : parameters) params.Add(key, value);
  OnMainThread("Firebase.LogEvent",
               [firebase = _firebase, name = std::string(name), params = std::move(params)] {
                 firebase->LogEvent(name, params);
               });
}

void FirebaseService::LogBundleManifestCmd(const std::exception_ptr& e) {
  std::string message;
  try {
    // Rethrowing is the way to reach the message; a null pointer leaves it empty and the event is
    // still sent.
    if (e) std::rethrow_exception(e);
  } catch (const std::exception& failure) {
    message = failure.what();
  } catch (...) {
    message = base::DescribeException(std::current_exception());
  }
  LogEvent("BundleManifestError", {{"ErrorMessage", message}});
}

void FirebaseService::TrackHttpError(std::string_view tag, const std::exception_ptr& e) {
  // Held weakly because the closure needs the service's own members: a queued report neither keeps
  // the service alive nor touches a destroyed one.
  std::weak_ptr<FirebaseService> weak =
      std::static_pointer_cast<FirebaseService>(weak_from_this().lock());
  OnMainThread("TrackHttpError", [weak, tag = std::string(tag), e] {
    if (auto self = weak.lock()) self->TrackHttpErrorNow(tag, e);
  });
}

void FirebaseService::TrackHttpErrorNow(const std::string& tag, const std::exception_ptr& e) {
  const auto classifier = _errorClassifier.Get();
  if (!classifier) return;  // uninitialised meanwhile
  // Each state read afresh for each flag.
  Firebase::FirebaseParams info;
  // An empty tag is replaced here, as AddParam would otherwise send it as "empty".
  info.AddParam("Tag", tag.empty() ? std::string_view("noTag") : std::string_view(tag))
      .AddParam("EngineIsWifi",
                NativeUtils::EngineNetworkState() == NetworkType::ReachableViaLocalAreaNetwork)
      .AddParam("EngineIsCell",
                NativeUtils::EngineNetworkState() == NetworkType::ReachableViaCarrierDataNetwork)
      .AddParam("NativeIsWifi",
                NativeUtils::NativeNetworkState() == NetworkType::ReachableViaLocalAreaNetwork)
      .AddParam("NativeIsCell",
                NativeUtils::NativeNetworkState() == NetworkType::ReachableViaCarrierDataNetwork);
  // Reads `info` through a reference when called, so parameters added below this point are sent
  // too.
  auto send = [this, &info](std::string_view name) {
    Parameters parameters;
    for (const auto& [key, value] : info.Result()) parameters.emplace_back(key, value);
    LogEvent(name, parameters);
  };

  // The order decides the event: logic errors first, then unreachable networks, and the rest are
  // connection errors. A null exception skips both tests and is sent as a connection error with
  // the tag and flags alone.
  if (e && classifier->IsLogicError(e)) {
    try {
      std::rethrow_exception(e);
    } catch (const core::LogicException& logic) {
      info.AddParam("ErrorCode", logic.Code()).AddParam("ErrorMessage", logic.what());
    } catch (...) {
    }
    // Sent even when the exception is not a LogicException itself; the event then lacks the code
    // and message.
    send(kLogicErrorEvent);
    return;
  }
  // An unreachable network is dropped without an event.
  if (e && classifier->IsNetworkUnreachableError(e)) return;
  if (const auto socketError = FindSocketError(e)) {
    std::string name(platform::http::ToString(*socketError));
    // A code without a name is sent as its number.
    if (name.empty()) name = std::to_string(static_cast<int32_t>(*socketError));
    info.AddParam("SocketError", name);
  }
  if (e) {
    try {
      // Looks at the outermost exception only, unlike the socket search above, which follows the
      // inner ones.
      std::rethrow_exception(e);
    } catch (const platform::http::WebException& web) {
      info.AddParam("ExceptionStatus", platform::http::ToString(web.Status()));
    } catch (...) {
    }
  }
  send(Firebase::FirebaseParams::FilterEventName(kConnectionErrorEvent));
}

}  // namespace plugins
