/*
 * Delivers analytics events through one interface, either to an SDK or as log lines. Callers
 * collect parameters with Add, which filters them on entry; the SDK form then filters the event
 * name and flattens the three typed groups into one list. The log form keeps no state and prints
 * names as given. Create returns the log form.
 */
#include "plugins/analytics/firebase.h"

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/format.h"
#include "logging/log_manager.h"
#include "platform/engine/console.h"
#include "plugins/analytics/firebase_params.h"

namespace plugins {
namespace {

logging::ILog& FirebaseEngineEditorLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FirebaseEngineEditor");
  return log;
}

// One "[key|value]" piece per entry with nothing between them; an empty group adds no text.
template <class TValue>
void AppendParamTexts(std::string& text, const base::Dictionary<std::string, TValue>& params) {
  for (const auto& [key, value] : params) text += base::Format("[{0}|{1}]", key, value);
}

}  // namespace

FirebaseWrapper::FirebaseWrapper(std::shared_ptr<platform::analytics::IAnalyticsSdk> sdk)
    : _sdk(std::move(sdk)) {
  if (!_sdk) throw base::ArgumentNullException("sdk");
  // Written through the console's error call although it reports success, so this line is no sign
  // of a failure. It follows the null check and appears only when there is an SDK.
  platform::engine::Console::Error("Success initialization for Firebase!!!");
}

void FirebaseWrapper::SetUserId(std::string_view id) { _sdk->SetUserId(id); }

// The session id travels as a user property, not as an event parameter.
void FirebaseWrapper::SetSessionId(std::string_view id) {
  _sdk->SetUserProperty(kSessionIdProperty, id);
}

void FirebaseWrapper::SetSessionTimeout(int64_t seconds) {
  _sdk->SetSessionTimeoutDuration(std::chrono::seconds(seconds));
}

void FirebaseWrapper::LogScreen(std::string_view screenName, std::string_view screenClass) {
  _sdk->SetCurrentScreen(screenName, screenClass);
}

void FirebaseWrapper::LogEvent(std::string_view name, const FirebaseParams& params) {
  std::vector<platform::analytics::AnalyticsParameter> parameters;
  // Room for all three groups at once, so the list does not grow while it is filled.
  parameters.reserve(params.StringParams.size() + params.DoubleParams.size() +
                     params.IntParams.size());
  for (const auto& [key, value] : params.StringParams) parameters.push_back({key, value});
  for (const auto& [key, value] : params.DoubleParams) parameters.push_back({key, value});
  for (const auto& [key, value] : params.IntParams) {
    // The cast states the 64-bit integer type, keeping whole numbers apart from the doubles above.
    parameters.push_back({key, static_cast<std::int64_t>(value)});
  }
  // Keys that came in through Add are filtered already, so only the name is left to do.
  _sdk->LogEvent(Firebase::FirebaseParams::FilterEventName(name), parameters);
}

// Builds a list of one parameter. The filter is applied to the event name alone; key and value go
// on as given.
void FirebaseWrapper::LogEvent(std::string_view name, std::string_view key,
                               std::string_view value) {
  _sdk->LogEvent(Firebase::FirebaseParams::FilterEventName(name),
                 {{std::string(key), std::string(value)}});
}

void FirebaseWrapper::LogEvent(std::string_view name, std::string_view key, int32_t value) {
  _sdk->LogEvent(Firebase::FirebaseParams::FilterEventName(name),
                 {{std::string(key), static_cast<std::int64_t>(value)}});
}

void FirebaseWrapper::LogEvent(std::string_view name, std::string_view key, double value) {
  _sdk->LogEvent(Firebase::FirebaseParams::FilterEventName(name), {{std::string(key), value}});
}

// A literal nullptr picks this overload over the string_view one, which must not be built from a
// null pointer. The event does not reach the SDK; a console error names it instead.
void FirebaseWrapper::LogEvent(std::string_view name, std::string_view, std::nullptr_t) {
  platform::engine::Console::Error("Could not cast value to correct Firebase Type. Event name = " +
                                   std::string(name));
}

// Filtering comes before TryAdd, so two raw keys that filter to the same text count as one and the
// second is dropped. Returns itself so that calls can be chained.
FirebaseWrapperParams& FirebaseWrapperParams::Add(std::string_view key, std::string_view value) {
  StringParams.TryAdd(Firebase::FirebaseParams::FilterKeyParam(key),
                      Firebase::FirebaseParams::FilterValueParam(value));
  return *this;
}

// Duplicates are checked within one group only: Add("n", 1) followed by Add("n", 2.0) keeps both,
// one as an integer and one as a double.
FirebaseWrapperParams& FirebaseWrapperParams::Add(std::string_view key, int32_t value) {
  IntParams.TryAdd(Firebase::FirebaseParams::FilterKeyParam(key), value);
  return *this;
}

FirebaseWrapperParams& FirebaseWrapperParams::Add(std::string_view key, double value) {
  DoubleParams.TryAdd(Firebase::FirebaseParams::FilterKeyParam(key), value);
  return *this;
}

void FirebaseEngineEditor::SetUserId(std::string_view id) {
  FirebaseEngineEditorLog().Info("User id event: " + std::string(id));
}

void FirebaseEngineEditor::SetSessionId(std::string_view id) {
  FirebaseEngineEditorLog().Info("Session id event: " + std::string(id));
}

void FirebaseEngineEditor::SetSessionTimeout(int64_t seconds) {
  FirebaseEngineEditorLog().InfoFormat("Set Session Timeout: {0}", seconds);
}

// Groups print in the order strings, doubles, integers, whatever order they were added in. A
// string a = x and an integer level = 5 give "([a|x][level|5])"; no parameters give "()".
void FirebaseEngineEditor::LogEvent(std::string_view name, const FirebaseWrapperParams& params) {
  std::string text = "(";
  AppendParamTexts(text, params.StringParams);
  AppendParamTexts(text, params.DoubleParams);
  AppendParamTexts(text, params.IntParams);
  text += ")";
  FirebaseEngineEditorLog().InfoFormat("Event logged: {0}, {1}", name, text);
}

void FirebaseEngineEditor::LogEvent(std::string_view name, std::string_view key,
                                    std::string_view value) {
  FirebaseEngineEditorLog().InfoFormat("Event logged: {0}, [{1} : {2}]", name, key, value);
}

void FirebaseEngineEditor::LogEvent(std::string_view name, std::string_view key, int32_t value) {
  FirebaseEngineEditorLog().InfoFormat("Event logged: {0}, [{1} : {2}]", name, key, value);
}

void FirebaseEngineEditor::LogEvent(std::string_view name, std::string_view key, double value) {
  FirebaseEngineEditorLog().InfoFormat("Event logged: {0}, [{1} : {2}]", name, key, value);
}

// Unlike the SDK form, a missing value is logged as an event here, with nothing after the colon.
void FirebaseEngineEditor::LogEvent(std::string_view name, std::string_view key, std::nullptr_t) {
  FirebaseEngineEditorLog().InfoFormat("Event logged: {0}, [{1} : ]", name, key);
}

// The screen class is left out of the log line.
void FirebaseEngineEditor::LogScreen(std::string_view screenName, std::string_view) {
  FirebaseEngineEditorLog().Info("Screen event: " + std::string(screenName));
}

// Each call makes a new object; as it holds no state, separate ones behave the same.
std::shared_ptr<IFirebase> FirebaseManager::Create() {
  return std::make_shared<FirebaseEngineEditor>();
}

}  // namespace plugins
