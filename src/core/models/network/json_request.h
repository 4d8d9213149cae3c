#pragma once

// Requests with a JSON body: JsonRequest<> carries a JSON text and sends no body of its own;
// JsonRequest<TDto> writes its value with its JSON keys once and sends the UTF-8 of that text.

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
      : HttpRequest(std::move(url), std::move(httpMethod)) {
    SetContentType("application/json");
  }

  const std::optional<std::string>& Json() const noexcept { return _json; }

 protected:
  void SetJson(std::optional<std::string> json) { _json = std::move(json); }

 private:
  std::optional<std::string> _json;
};

template <class TDto>
class JsonRequest : public JsonRequest<> {
 public:
  JsonRequest(TDto dto, std::optional<std::string> url, std::string httpMethod)
      : JsonRequest<>(std::move(url), std::move(httpMethod)), _dto(std::move(dto)) {
    SetJson(json::ToJsonStr(_dto));
  }

  const TDto& Dto() const noexcept { return _dto; }

 protected:
  void OnPreBuildWebRequest() override { SetHttpBody(Json()); }

 private:
  TDto _dto;
};

}  // namespace core
