#include "platform/helpdesk/http_help_desk_sdk.h"

#include <cstdio>
#include <exception>
#include <fstream>
#include <iterator>
#include <utility>

#include "base/exceptions.h"
#include "logging/log_manager.h"
#include "platform/engine/host.h"
#include "platform/helpdesk/install_id.h"
#include "platform/helpdesk/raw_json.h"
#include "platform/http/http_message.h"
#include "platform/http/server_url_check.h"
#include "platform/http/web_exception.h"

namespace platform::helpdesk {
namespace {

logging::ILog& HttpSdkLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("HelpDeskSdk");
  return log;
}

void DeliverThroughHost(const std::string& receiver, const std::string& text) {
  auto* host = engine::Host::Current();
  if (!host) {
    HttpSdkLog().Warn("A help-desk answer found no engine host: dropped");
    return;
  }
  host->SendMessage(receiver, "OnZendeskCallback", text);
}

RawValue Txt(std::string text) { return RawValue::Text(std::move(text)); }

RawValue TextList(const std::vector<std::string>& texts) {
  RawValue::List items;
  for (const auto& text : texts) items.push_back(Txt(text));
  return RawValue::FromList(std::move(items));
}

RawValue Pairs(const std::vector<std::pair<std::string, std::string>>& pairs) {
  RawValue::Record members;
  for (const auto& [key, value] : pairs) members.push_back({key, Txt(value)});
  return RawValue::FromRecord(std::move(members));
}

// The server's description of a refusal: its "description" text, else the status line's.
std::string Description(const http::HttpResponseMessage& response) {
  try {
    const RawValue reply = ParseRawJson(std::string_view(
        reinterpret_cast<const char*>(response.body.data()), response.body.size()));
    if (auto text = reply["description"].TextValue(); text && !text->empty()) return *text;
  } catch (const std::exception&) {
  }
  return response.statusDescription.empty() ? "HTTP " + std::to_string(response.statusCode)
                                            : response.statusDescription;
}

// A reply that never came: code 0 and the failure's text.
HelpDeskError TransportFailure(const http::HttpResult& result) {
  std::string text = "Help desk unreachable";
  try {
    if (result.error) std::rethrow_exception(result.error);
  } catch (const std::exception& e) {
    text = e.what();
  }
  return HelpDeskError{0, text};
}

}  // namespace

HttpHelpDeskSdk::HttpHelpDeskSdk(http::IHttpClient& client, std::filesystem::path dataFolder,
                                 std::optional<std::string> address, Deliver deliver)
    : _client(client),
      _dataFolder(std::move(dataFolder)),
      _address(std::move(address)),
      _deliver(deliver ? std::move(deliver) : Deliver(&DeliverThroughHost)) {}

void HttpHelpDeskSdk::Initialize(const std::string& receiverObjectName, const std::string& url,
                                 const std::string& appId, const std::string& clientId) {
  std::string base = _address.value_or(url);
  while (!base.empty() && base.back() == '/') base.pop_back();
  const bool usable = !base.empty() && http::CheckServerUrl(base).empty();
  if (!base.empty() && !usable) HttpSdkLog().Warn("The help desk's address is refused");
  std::lock_guard lock(_mutex);
  _initialized = true;
  _receiver = receiverObjectName;
  _baseUrl = usable ? base : std::string();
  _appId = appId;
  _clientId = clientId;
  _token.reset();
}

void HttpHelpDeskSdk::SetLogLevel(SdkLogLevel /*level*/) {}

void HttpHelpDeskSdk::SetAnonymousIdentity(const std::string& name, const std::string& email) {
  std::lock_guard lock(_mutex);
  _name = name;
  _email = email;
  _token.reset();
}

void HttpHelpDeskSdk::SetUserLocale(const std::string& locale) {
  std::lock_guard lock(_mutex);
  _locale = locale;
}

std::string HttpHelpDeskSdk::EncodeSegment(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      encoded += static_cast<char>(c);
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xF];
    }
  }
  return encoded;
}

std::vector<std::uint8_t> HttpHelpDeskSdk::Bytes(const std::string& text) {
  return std::vector<std::uint8_t>(text.begin(), text.end());
}

void HttpHelpDeskSdk::GetRequests(Callback callback) {
  Start({"GET", "api/requests", std::nullopt, "", "requests"}, std::move(callback));
}

void HttpHelpDeskSdk::GetRequestsWithStatus(const std::string& status, Callback callback) {
  Start({"GET", "api/requests?status=" + EncodeSegment(status), std::nullopt, "", "requests"},
        std::move(callback));
}

void HttpHelpDeskSdk::GetRequest(const std::string& requestId, Callback callback) {
  if (requestId.empty()) {
    Answer(_dispatcher.Add(std::move(callback)), {}, HelpDeskError{0, "Invalid request id"});
    return;
  }
  Start({"GET", "api/requests/" + EncodeSegment(requestId), std::nullopt, "", "request"},
        std::move(callback));
}

void HttpHelpDeskSdk::GetComments(const std::string& requestId, Callback callback) {
  if (requestId.empty()) {
    Answer(_dispatcher.Add(std::move(callback)), {}, HelpDeskError{0, "Invalid request id"});
    return;
  }
  Start({"GET", "api/requests/" + EncodeSegment(requestId) + "/comments", std::nullopt, "", ""},
        std::move(callback));
}

void HttpHelpDeskSdk::GetTicketForms(const std::vector<int64_t>& formIds, Callback callback) {
  std::string ids;
  for (auto id : formIds) ids += (ids.empty() ? "" : ",") + std::to_string(id);
  Start({"GET", "api/ticket_forms?ids=" + EncodeSegment(ids), std::nullopt, "", "ticketForms"},
        std::move(callback));
}

void HttpHelpDeskSdk::CreateRequest(const NewRequest& request, Callback callback) {
  const RawValue body = RawValue::FromRecord({
      {"tags", TextList(request.Tags)},
      {"attachments", TextList(request.AttachmentTokens)},
      {"subject", Txt(request.Subject)},
      {"description", Txt(request.Description)},
      {"email", Txt(request.Email)},
      {"ticketFormId", RawValue::Integer(request.TicketFormId)},
      {"metadata", Pairs(request.Metadata)},
      {"customFields", Pairs(request.CustomFields)},
  });
  Start({"POST", "api/requests", Bytes(ToRawJson(body)), "application/json", "request"},
        std::move(callback));
}

void HttpHelpDeskSdk::AddComment(const std::string& body, const std::string& requestId,
                                 const std::vector<std::string>& attachmentTokens,
                                 Callback callback) {
  if (requestId.empty()) {
    Answer(_dispatcher.Add(std::move(callback)), {}, HelpDeskError{0, "Invalid request id"});
    return;
  }
  const RawValue record =
      RawValue::FromRecord({{"body", Txt(body)}, {"attachments", TextList(attachmentTokens)}});
  Start({"POST", "api/requests/" + EncodeSegment(requestId) + "/comments", Bytes(ToRawJson(record)),
         "application/json", "comment"},
        std::move(callback));
}

void HttpHelpDeskSdk::UploadAttachment(const std::string& path, const std::string& mimeType,
                                       Callback callback) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Answer(_dispatcher.Add(std::move(callback)), {},
           HelpDeskError{0, "The attachment cannot be read"});
    return;
  }
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                                  std::istreambuf_iterator<char>());
  const auto name = std::filesystem::path(path).filename().string();
  Start(
      {"POST", "api/uploads?filename=" + EncodeSegment(name), std::move(bytes), mimeType, "upload"},
      std::move(callback));
}

void HttpHelpDeskSdk::EnablePush(const std::string& identifier, const std::string& locale,
                                 Callback callback) {
  const RawValue record =
      RawValue::FromRecord({{"identifier", Txt(identifier)}, {"locale", Txt(locale)}});
  Start({"POST", "api/push_notification_devices", Bytes(ToRawJson(record)), "application/json", ""},
        std::move(callback));
}

void HttpHelpDeskSdk::Start(Call call, Callback callback) {
  auto id = _dispatcher.Add(std::move(callback));
  std::optional<HelpDeskError> refusal;
  {
    std::lock_guard lock(_mutex);
    if (!_initialized) {
      refusal = HelpDeskError{0, "Help desk is not initialized"};
    } else if (_baseUrl.empty()) {
      refusal = HelpDeskError{0, "Help desk address is not configured"};
    }
  }
  if (refusal) {
    Answer(id, {}, std::move(refusal));
    return;
  }
  auto shared = std::make_shared<Call>(std::move(call));
  bool haveToken = false;
  {
    std::lock_guard lock(_mutex);
    haveToken = _token.has_value();
  }
  if (haveToken) {
    Send(shared, id, false);
  } else {
    RequestToken(shared, id, false);
  }
}

void HttpHelpDeskSdk::RequestToken(const std::shared_ptr<Call>& call, const std::string& id,
                                   bool repeated) {
  http::HttpRequestMessage request;
  RawValue body;
  {
    std::lock_guard lock(_mutex);
    if (!_installId) {
      try {
        _installId = LoadOrCreateInstallId(_dataFolder);
      } catch (const std::exception&) {
        HttpSdkLog().Warn("The help desk's install id cannot be kept");
      }
    }
    request.url = _baseUrl + "/api/access/anonymous";
    body = RawValue::FromRecord({{"appId", Txt(_appId)},
                                 {"clientId", Txt(_clientId)},
                                 {"installId", Txt(_installId.value_or(""))},
                                 {"name", Txt(_name)},
                                 {"email", Txt(_email)}});
  }
  if (body["installId"].AsText().empty()) {
    Answer(id, {}, HelpDeskError{0, "The help desk's install id cannot be kept"});
    return;
  }
  request.method = "POST";
  request.contentType = "application/json";
  request.body = Bytes(ToRawJson(body));
  request.timeout = kRequestTimeout;
  std::weak_ptr<HttpHelpDeskSdk> weak = weak_from_this();
  _client.Send(std::move(request), [weak, call, id, repeated](const http::HttpResult& result) {
    auto self = weak.lock();
    if (!self) return;
    if (result.response && result.response->statusCode >= 200 &&
        result.response->statusCode < 300) {
      std::optional<std::string> token;
      try {
        const auto& raw = result.response->body;
        token = ParseRawJson(std::string_view(reinterpret_cast<const char*>(raw.data()),
                                              raw.size()))["accessToken"]
                    .TextValue();
      } catch (const std::exception&) {
      }
      if (!token || token->empty()) {
        self->Answer(id, {}, HelpDeskError{0, "Malformed help-desk answer: no access token"});
        return;
      }
      {
        std::lock_guard lock(self->_mutex);
        self->_token = *token;
      }
      self->Send(call, id, repeated);
      return;
    }
    if (result.response) {
      self->Answer(id, {},
                   HelpDeskError{result.response->statusCode, Description(*result.response)});
      return;
    }
    self->Answer(id, {}, TransportFailure(result));
  });
}

void HttpHelpDeskSdk::Send(const std::shared_ptr<Call>& call, const std::string& id,
                           bool repeated) {
  http::HttpRequestMessage request;
  {
    std::lock_guard lock(_mutex);
    request.url = _baseUrl + "/" + call->pathAndQuery;
    request.headers.emplace_back("Authorization", "Bearer " + _token.value_or(""));
    if (!_locale.empty()) request.headers.emplace_back(kLocaleHeader, _locale);
  }
  request.method = call->method;
  request.contentType = call->contentType;
  if (call->body) {
    request.body = *call->body;
  } else if (call->method == "POST") {
    request.body = std::vector<std::uint8_t>();
  }
  request.timeout = kRequestTimeout;
  std::weak_ptr<HttpHelpDeskSdk> weak = weak_from_this();
  _client.Send(std::move(request), [weak, call, id, repeated](const http::HttpResult& result) {
    auto self = weak.lock();
    if (!self) return;
    const auto& response = result.response;
    if (response && response->statusCode == 401 && !repeated) {
      {
        std::lock_guard lock(self->_mutex);
        self->_token.reset();
      }
      self->RequestToken(call, id, true);
      return;
    }
    if (response && response->statusCode >= 200 && response->statusCode < 300) {
      RawValue value;
      try {
        const std::string_view text(reinterpret_cast<const char*>(response->body.data()),
                                    response->body.size());
        if (!text.empty()) {
          RawValue reply = ParseRawJson(text);
          if (call->answerKey.empty()) {
            value = std::move(reply);
          } else {
            value = reply[call->answerKey];
          }
        }
      } catch (const std::exception& e) {
        self->Answer(id, {},
                     HelpDeskError{0, std::string("Malformed help-desk answer: ") + e.what()});
        return;
      }
      self->Answer(id, std::move(value), std::nullopt);
      return;
    }
    if (response) {
      HttpSdkLog().Warn("A help-desk request was refused with status " +
                        std::to_string(response->statusCode));
      self->Answer(id, {}, HelpDeskError{response->statusCode, Description(*response)});
      return;
    }
    self->Answer(id, {}, TransportFailure(result));
  });
}

void HttpHelpDeskSdk::Answer(const std::string& id, RawValue value,
                             std::optional<HelpDeskError> error) {
  std::string receiver;
  {
    std::lock_guard lock(_mutex);
    receiver = _receiver;
  }
  _deliver(receiver, FormatAnswer({id, std::move(value), std::move(error)}));
}

}  // namespace platform::helpdesk
