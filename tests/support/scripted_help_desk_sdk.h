#pragma once

// A help-desk SDK that records each call ("GetRequest 5", "GetTicketForms 12,34", ...) and
// answers a waiting one only when the test says so, the way the real SDK does: the answer's text
// goes to the receiver object named at Initialize as "OnZendeskCallback" through the engine host
// (from any thread the test picks; off the main thread it arrives with the next frame), and
// OnResponse hands it to the waiting callback.

#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "platform/engine/host.h"
#include "platform/helpdesk/help_desk_sdk.h"
#include "platform/helpdesk/raw_json.h"
#include "platform/helpdesk/response_dispatcher.h"

namespace platform::helpdesk::test {

class ScriptedHelpDeskSdk final : public IHelpDeskSdk {
 public:
  void Initialize(const std::string& receiverObjectName, const std::string& url,
                  const std::string& appId, const std::string& clientId) override {
    std::lock_guard lock(_mutex);
    _receiver = receiverObjectName;
    _calls.push_back(
        {"Initialize " + receiverObjectName + " " + url + " " + appId + " " + clientId, {}});
  }
  void SetLogLevel(SdkLogLevel level) override {
    Record("SetLogLevel " + std::to_string(static_cast<int32_t>(level)));
  }
  void SetAnonymousIdentity(const std::string& name, const std::string& email) override {
    Record("SetAnonymousIdentity " + name + " " + email);
  }
  void SetUserLocale(const std::string& locale) override { Record("SetUserLocale " + locale); }
  void GetRequests(Callback callback) override { Wait("GetRequests", std::move(callback)); }
  void GetRequestsWithStatus(const std::string& status, Callback callback) override {
    Wait("GetRequestsWithStatus " + status, std::move(callback));
  }
  void GetRequest(const std::string& requestId, Callback callback) override {
    Wait("GetRequest " + requestId, std::move(callback));
  }
  void GetComments(const std::string& requestId, Callback callback) override {
    Wait("GetComments " + requestId, std::move(callback));
  }
  void GetTicketForms(const std::vector<int64_t>& formIds, Callback callback) override {
    std::string ids;
    for (auto id : formIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
    Wait("GetTicketForms " + ids, std::move(callback));
  }
  void CreateRequest(const NewRequest& request, Callback callback) override {
    {
      std::lock_guard lock(_mutex);
      _requests.push_back(request);
    }
    Wait("CreateRequest " + request.Subject, std::move(callback));
  }
  void AddComment(const std::string& body, const std::string& requestId,
                  const std::vector<std::string>& attachmentTokens, Callback callback) override {
    std::string tokens;
    for (const auto& token : attachmentTokens) tokens += " " + token;
    Wait("AddComment " + requestId + " " + body + tokens, std::move(callback));
  }
  void UploadAttachment(const std::string& path, const std::string& mimeType,
                        Callback callback) override {
    Wait("UploadAttachment " + path + " " + mimeType, std::move(callback));
  }
  void EnablePush(const std::string& identifier, const std::string& locale,
                  Callback callback) override {
    Wait("EnablePush " + identifier + " " + locale, std::move(callback));
  }
  bool OnResponse(std::string_view text) override { return _dispatcher.Dispatch(text); }

  // The calls' texts, in order.
  std::vector<std::string> CallTexts() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const auto& call : _calls) texts.push_back(call.text);
    return texts;
  }
  // The calls that answer, in order: every request sent, answered or not.
  std::vector<std::string> Requests() const {
    std::lock_guard lock(_mutex);
    std::vector<std::string> texts;
    for (const auto& call : _calls) {
      if (!call.id.empty()) texts.push_back(call.text);
    }
    return texts;
  }
  std::vector<NewRequest> CreatedRequests() const {
    std::lock_guard lock(_mutex);
    return _requests;
  }
  size_t Waiting() const { return _dispatcher.PendingCount(); }
  // The id of the first request whose text is `text`; empty when there is none.
  std::string IdOf(std::string_view text) const {
    std::lock_guard lock(_mutex);
    for (const auto& call : _calls) {
      if (call.text == text && !call.id.empty()) return call.id;
    }
    return {};
  }

  // Answers the oldest waiting request whose text is `text` through the receiver object; false
  // when none waits.
  bool Answer(std::string_view text, RawValue value, std::optional<HelpDeskError> error = {}) {
    std::string id;
    std::string receiver;
    {
      std::lock_guard lock(_mutex);
      for (auto& call : _calls) {
        if (call.text == text && !call.id.empty() && !call.answered) {
          call.answered = true;
          id = call.id;
          break;
        }
      }
      receiver = _receiver;
    }
    if (id.empty()) return false;
    SendAnswer(receiver, FormatAnswer({id, std::move(value), std::move(error)}));
    return true;
  }
  bool Fail(std::string_view text, int64_t code, std::string description = "refused") {
    return Answer(text, RawValue(), HelpDeskError{code, std::move(description)});
  }
  // Sends a text of the test's own to the receiver object.
  void SendRaw(const std::string& text) {
    std::string receiver;
    {
      std::lock_guard lock(_mutex);
      receiver = _receiver;
    }
    SendAnswer(receiver, text);
  }

 private:
  struct Entry {
    std::string text;
    std::string id;
    bool answered = false;
  };

  static void SendAnswer(const std::string& receiver, std::string text) {
    auto* host = engine::Host::Current();
    if (!host)
      throw base::InvalidOperationException("The scripted help desk answers through a host");
    host->SendMessage(receiver, "OnZendeskCallback", std::move(text));
  }
  void Record(std::string text) {
    std::lock_guard lock(_mutex);
    _calls.push_back({std::move(text), {}});
  }
  void Wait(std::string text, Callback callback) {
    auto id = _dispatcher.Add(std::move(callback));
    std::lock_guard lock(_mutex);
    _calls.push_back({std::move(text), std::move(id)});
  }

  mutable std::mutex _mutex;
  std::vector<Entry> _calls;
  std::vector<NewRequest> _requests;
  std::string _receiver;
  ResponseDispatcher _dispatcher;
};

}  // namespace platform::helpdesk::test
