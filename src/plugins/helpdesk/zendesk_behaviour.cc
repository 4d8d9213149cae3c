/*
 * Takes native messages by method name and passes their text on. ReceiveMessage picks the handler;
 * SDK answers then go to the one callback set by Initialize, while the other three kinds are
 * raised as events for their subscribers. Each handler logs the text at Debug before acting on it.
 */
#include "plugins/helpdesk/zendesk_behaviour.h"

#include <exception>
#include <utility>

#include "logging/log_manager.h"

namespace plugins {
namespace {

logging::ILog& BehaviourLog() {
  static logging::ILog& log = logging::LogManager::GetLogger<ZendeskBehaviour>();
  return log;
}

}  // namespace

void ZendeskBehaviour::Initialize(std::function<void(const std::string&)> callback) {
  _onResponseHandle = std::move(callback);
}

void ZendeskBehaviour::OnZendeskCallback(const std::string& data) {
  BehaviourLog().Debug("OnZendeskCallback data = " + data);
  // Until Initialize has set a callback, an answer is logged and dropped.
  if (_onResponseHandle) _onResponseHandle(data);
}

void ZendeskBehaviour::AttachImage(const std::string& filepath) {
  BehaviourLog().Debug("AttachImage filepath = " + filepath);
  ImagePathSelected.Raise(filepath);
}

void ZendeskBehaviour::OnAnswerReceived(const std::string& json) {
  BehaviourLog().Debug("OnAnswerReceived json = " + json);
  if (json.empty()) return;
  AnswerReceived.Raise(json);
}

void ZendeskBehaviour::OnConfirmPermission(const std::string& json) {
  BehaviourLog().Debug("OnConfirmPermission json = " + json);
  if (json.empty()) return;
  ConfirmPermissionReceived.Raise(json);
}

bool ZendeskBehaviour::ReceiveMessage(std::string_view method, const std::string& text) {
  // The name is resolved before anything runs, so one try block covers all four handlers.
  void (ZendeskBehaviour::*handler)(const std::string&) = nullptr;
  if (method == "OnZendeskCallback") {
    handler = &ZendeskBehaviour::OnZendeskCallback;
  } else if (method == "AttachImage") {
    handler = &ZendeskBehaviour::AttachImage;
  } else if (method == "OnAnswerReceived") {
    handler = &ZendeskBehaviour::OnAnswerReceived;
  } else if (method == "OnConfirmPermission") {
    handler = &ZendeskBehaviour::OnConfirmPermission;
  } else {
    // False means the name is unknown; a known handler that fails still counts as received and
    // gives true.
    return false;
  }
  try {
    (this->*handler)(text);
  } catch (const std::exception&) {
    BehaviourLog().ErrorFormat(std::current_exception(), "ZendeskBehaviour: {0} failed", method);
  }
  return true;
}

}  // namespace plugins
