#pragma once

// The plain server envelope (authentication, bundle and developer servers): a request that names
// its server method and the client version in two headers (POST) or in the query (any other
// method) and carries a JSON body; a reply that is JSON, or "e" and a fault record that becomes a
// LogicException with the server's code and message. Replies are not signed.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "base/exceptions.h"
#include "core/app/services.h"
#include "core/models/network/fault_dto.h"
#include "core/models/network/json_request.h"
#include "core/models/network/json_response.h"
#include "core/models/network/logic_exception.h"
#include "core/models/settings/build_settings.h"
#include "core/models/settings/client_settings_service.h"
#include "json/json_main.h"

namespace core {

template <class TDto = void>
class VelmoraRequest;

template <>
class VelmoraRequest<void> : public JsonRequest<> {
 public:
  VelmoraRequest(std::optional<std::string> url, std::string serverMethod, std::string httpMethod)
      : JsonRequest<>(std::move(url), std::move(httpMethod)),
        _serverMethod(std::move(serverMethod)) {}

  const std::string& ServerMethod() const noexcept { return _serverMethod; }

 protected:
  // Built once: a retry resends the same headers, query and body.
  void OnPreBuildWebRequest() override;
  // Before the first build.
  virtual void OnSending() {}

 private:
  // "client-ver", then "server-method"; the body is the UTF-8 of Json.
  void InitPost();
  // "ver={version}&method={method}", unescaped; no headers, no body.
  void InitGet();
  int32_t ClientVersion();

  Dep<ClientSettingsService> _clientSettings = PullRequired<ClientSettingsService>();
  std::string _serverMethod;
  bool _built = false;
};

template <class TDto>
class VelmoraRequest : public WithRequestDto<VelmoraRequest<>, TDto> {
 public:
  VelmoraRequest(TDto dto, std::optional<std::string> url, std::string serverMethod,
                 std::string httpMethod)
      : VelmoraRequest::WithRequestDto(std::move(dto), std::move(url), std::move(serverMethod),
                                       std::move(httpMethod)) {}
};

namespace detail {
// Throws the LogicException of a fault record's text (the reply without its "e").
[[noreturn]] void ThrowFault(const std::optional<FaultDto>& fault);
}  // namespace detail

template <class TRequest, class TDto = void>
class VelmoraResponse;

template <class TRequest>
class VelmoraResponse<TRequest, void> : public JsonResponse<TRequest> {
 public:
  // The fault of the last reply; none when it was not one.
  const std::optional<core::FaultDto>& FaultDto() const noexcept { return _faultDto; }

 protected:
  // No body data is an Exception "Response JSON is null". A text beginning with "e" is a fault:
  // Json is the record, thrown as LogicException(code, message). Otherwise OnJsonOk.
  void InitOnOk(TRequest& request) override {
    auto text = DecodeBody(*this);
    if (!text.empty() && text.front() == 'e') {
      this->SetJson(text.substr(1));
      _faultDto = json::FromJsonStr<core::FaultDto>(*this->Json());
      detail::ThrowFault(_faultDto);
    }
    this->SetJson(std::move(text));
    this->OnJsonOk(request);
  }

 private:
  std::optional<core::FaultDto> _faultDto;
};

template <class TRequest, class TDto>
class VelmoraResponse : public WithJsonDto<VelmoraResponse<TRequest>, TRequest, TDto> {};

}  // namespace core
