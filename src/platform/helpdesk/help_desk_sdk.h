#pragma once

// The help-desk SDK as the help-desk plugin calls it. Each request answers exactly once with
// (raw value, error): the implementation keeps the callback in its ResponseDispatcher, sends the
// answer's text to the receiver object named at Initialize ("OnZendeskCallback"), and the
// receiver hands that text back through OnResponse, which calls the callback on the main thread.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/helpdesk/response_dispatcher.h"

namespace platform::helpdesk {

enum class SdkLogLevel : int32_t {
  Verbose = 0,
  Debug = 1,
  Info = 2,
  Warn = 3,
  Error = 4,
};

// A request to create: what the help desk's new-request record carries.
struct NewRequest {
  std::vector<std::string> Tags;
  std::vector<std::string> AttachmentTokens;
  std::string Subject;
  std::string Description;
  std::string Email;
  int64_t TicketFormId = 0;
  // In the order added.
  std::vector<std::pair<std::string, std::string>> Metadata;
  // Field id (decimal) -> value, in the order added.
  std::vector<std::pair<std::string, std::string>> CustomFields;
};

class IHelpDeskSdk {
 public:
  using Callback = ResponseDispatcher::Callback;

  virtual ~IHelpDeskSdk() = default;

  virtual void Initialize(const std::string& receiverObjectName, const std::string& url,
                          const std::string& appId, const std::string& clientId) = 0;
  virtual void SetLogLevel(SdkLogLevel level) = 0;
  virtual void SetAnonymousIdentity(const std::string& name, const std::string& email) = 0;
  virtual void SetUserLocale(const std::string& locale) = 0;

  // The identity's requests of every status but closed.
  virtual void GetRequests(Callback callback) = 0;
  virtual void GetRequestsWithStatus(const std::string& status, Callback callback) = 0;
  virtual void GetRequest(const std::string& requestId, Callback callback) = 0;
  // A record with "comments" and "users".
  virtual void GetComments(const std::string& requestId, Callback callback) = 0;
  virtual void GetTicketForms(const std::vector<int64_t>& formIds, Callback callback) = 0;
  virtual void CreateRequest(const NewRequest& request, Callback callback) = 0;
  virtual void AddComment(const std::string& body, const std::string& requestId,
                          const std::vector<std::string>& attachmentTokens, Callback callback) = 0;
  virtual void UploadAttachment(const std::string& path, const std::string& mimeType,
                                Callback callback) = 0;
  virtual void EnablePush(const std::string& identifier, const std::string& locale,
                          Callback callback) = 0;

  // One answer text as the receiver object got it: its waiting callback runs once. A text that
  // does not parse or names no waiting call is dropped (false). Main thread.
  virtual bool OnResponse(std::string_view text) = 0;
};

}  // namespace platform::helpdesk
