#pragma once

// The help-desk SDK over HTTP: each call is one request to the help-desk server under its base
// address (https, or http to the loopback host only), answered once on the HTTP client's
// executor; the answer's text then goes to the receiver object as "OnZendeskCallback" (through
// the engine host by default, which hands it to the main thread).
//
// Credentials: the first call after an identity change asks for an access token with the app
// id, the client id, the install id (install_id.h) and the identity; the token is kept in memory
// and sent as a bearer token; a 401 asks for a new one once and repeats the call once. None of
// them reaches a log line or an answer. Every request is bounded by kRequestTimeout.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/helpdesk/help_desk_sdk.h"
#include "platform/helpdesk/response_dispatcher.h"
#include "platform/http/http_client.h"

namespace platform::helpdesk {

class HttpHelpDeskSdk final : public IHelpDeskSdk,
                              public std::enable_shared_from_this<HttpHelpDeskSdk> {
 public:
  // Sends one answer text to the receiver object by name.
  using Deliver = std::function<void(const std::string& receiver, const std::string& text)>;

  static constexpr std::chrono::seconds kRequestTimeout{30};
  static constexpr const char* kLocaleHeader = "X-HelpDesk-Locale";

  // `address`, when given, replaces the one Initialize names (the run's own help desk). Without
  // `deliver` the answers go through the engine host.
  HttpHelpDeskSdk(http::IHttpClient& client, std::filesystem::path dataFolder,
                  std::optional<std::string> address = std::nullopt, Deliver deliver = nullptr);

  void Initialize(const std::string& receiverObjectName, const std::string& url,
                  const std::string& appId, const std::string& clientId) override;
  void SetLogLevel(SdkLogLevel level) override;
  void SetAnonymousIdentity(const std::string& name, const std::string& email) override;
  void SetUserLocale(const std::string& locale) override;
  void GetRequests(Callback callback) override;
  void GetRequestsWithStatus(const std::string& status, Callback callback) override;
  void GetRequest(const std::string& requestId, Callback callback) override;
  void GetComments(const std::string& requestId, Callback callback) override;
  void GetTicketForms(const std::vector<int64_t>& formIds, Callback callback) override;
  void CreateRequest(const NewRequest& request, Callback callback) override;
  void AddComment(const std::string& body, const std::string& requestId,
                  const std::vector<std::string>& attachmentTokens, Callback callback) override;
  void UploadAttachment(const std::string& path, const std::string& mimeType,
                        Callback callback) override;
  void EnablePush(const std::string& identifier, const std::string& locale,
                  Callback callback) override;
  bool OnResponse(std::string_view text) override { return _dispatcher.Dispatch(text); }

  // Percent-encodes everything but the unreserved characters.
  static std::string EncodeSegment(std::string_view text);

 private:
  struct Call {
    std::string method;
    std::string pathAndQuery;  // below the base address, without its "/"
    std::optional<std::vector<std::uint8_t>> body;
    std::string contentType;
    std::string answerKey;  // the reply's member that is the answer; empty for the whole reply
  };

  void Start(Call call, Callback callback);
  void Send(const std::shared_ptr<Call>& call, const std::string& id, bool repeated);
  void RequestToken(const std::shared_ptr<Call>& call, const std::string& id, bool repeated);
  void Answer(const std::string& id, RawValue value, std::optional<HelpDeskError> error);
  static std::vector<std::uint8_t> Bytes(const std::string& text);

  http::IHttpClient& _client;
  const std::filesystem::path _dataFolder;
  const std::optional<std::string> _address;
  Deliver _deliver;
  ResponseDispatcher _dispatcher;

  mutable std::mutex _mutex;  // guards the fields below
  bool _initialized = false;
  std::string _receiver;
  std::string _baseUrl;  // without a trailing "/"; empty when not usable
  std::string _appId;
  std::string _clientId;
  std::string _name;
  std::string _email;
  std::string _locale;
  std::optional<std::string> _token;
  std::optional<std::string> _installId;
};

}  // namespace platform::helpdesk
