#pragma once

// Requests with a JSON body: JsonRequest<> carries a JSON text and sends no body of its own;
// JsonRequest<TDto> writes its value with its JSON keys once and sends the UTF-8 of that text.
// WithRequestDto gives any JSON request (the plain server and game requests too) its value.

#include <optional>
#include <string>
#include <utility>

#include "core/models/network/http_request.h"
#include "json/json_main.h"

namespace core {

template <class TDto = void>
class JsonRequest;

template <>
class JsonRequest<void> : public HttpRequest {
 public:
  JsonRequest(std::optional<std::string> url, std::string httpMethod)
      : JsonRequest(std::move(url), std::move(httpMethod), "application/json") {}

  const std::optional<std::string>& Json() const noexcept { return _json; }

 protected:
  // For envelopes whose server expects another content type for the same JSON body.
  JsonRequest(std::optional<std::string> url, std::string httpMethod, std::string contentType)
      : HttpRequest(std::move(url), std::move(httpMethod)) {
    SetContentType(std::move(contentType));
  }

  void SetJson(std::optional<std::string> json) { _json = std::move(json); }

 private:
  std::optional<std::string> _json;
};

// Adds Dto, the value sent, to a JSON request TBase: constructed from the value followed by
// TBase's arguments; Json is the value written with its JSON keys, once.
template <class TBase, class TDto>
class WithRequestDto : public TBase {
 public:
  template <class... TArgs>
  explicit WithRequestDto(TDto dto, TArgs&&... args)
      : TBase(std::forward<TArgs>(args)...), _dto(std::move(dto)) {
    this->SetJson(json::ToJsonStr(_dto));
  }

  const TDto& Dto() const noexcept { return _dto; }

 private:
  TDto _dto;
};

template <class TDto>
class JsonRequest : public WithRequestDto<JsonRequest<>, TDto> {
 public:
  JsonRequest(TDto dto, std::optional<std::string> url, std::string httpMethod)
      : JsonRequest::WithRequestDto(std::move(dto), std::move(url), std::move(httpMethod)) {}

 protected:
  void OnPreBuildWebRequest() override { this->SetHttpBody(this->Json()); }
};

}  // namespace core
