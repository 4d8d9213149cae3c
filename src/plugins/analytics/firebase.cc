#include "plugins/analytics/firebase.h"

#include <string>

#include "base/format.h"
#include "logging/log_manager.h"
#include "plugins/analytics/firebase_params.h"

namespace plugins {
namespace {

logging::ILog& FirebaseEngineEditorLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("FirebaseEngineEditor");
  return log;
}

template <class TValue>
void AppendParamTexts(std::string& text, const base::Dictionary<std::string, TValue>& params) {
  for (const auto& [key, value] : params) text += base::Format("[{0}|{1}]", key, value);
}

}  // namespace

FirebaseWrapper::FirebaseParams& FirebaseWrapper::FirebaseParams::Add(std::string_view key,
                                                                      std::string_view value) {
  StringParams.TryAdd(Firebase::FirebaseParams::FilterKeyParam(key),
                      Firebase::FirebaseParams::FilterValueParam(value));
  return *this;
}

FirebaseWrapper::FirebaseParams& FirebaseWrapper::FirebaseParams::Add(std::string_view key,
                                                                      int32_t value) {
  IntParams.TryAdd(Firebase::FirebaseParams::FilterKeyParam(key), value);
  return *this;
}

FirebaseWrapper::FirebaseParams& FirebaseWrapper::FirebaseParams::Add(std::string_view key,
                                                                      double value) {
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

void FirebaseEngineEditor::LogEvent(std::string_view name,
                                    const FirebaseWrapper::FirebaseParams& params) {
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

void FirebaseEngineEditor::LogScreen(std::string_view screenName, std::string_view) {
  FirebaseEngineEditorLog().Info("Screen event: " + std::string(screenName));
}

std::shared_ptr<IFirebase> FirebaseManager::Create() {
  return std::make_shared<FirebaseEngineEditor>();
}

}  // namespace plugins
