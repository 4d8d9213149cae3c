#pragma once

// Responses with a JSON body: JsonResponse<TRequest> decodes the body into Json (a trailing
// signature split off); JsonResponse<TRequest, TDto> also reads it into Dto.
//
// A reply that carries a credential (a session, a key, a device state, a purchase) is sensitive:
// its response type says so (IsSensitive), or its record does,
//   static constexpr bool kSensitiveReply = true;
// and a failed parse of it is logged by its length only, never with an excerpt.

#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/models/network/http_response.h"
#include "json/json_main.h"
#include "logging/log_manager.h"

namespace core {

namespace detail {
// The JSON text as a failed parse logs it: its first 64 characters and "..." from 64 on; none
// as nothing.
std::string JsonExcerpt(const std::optional<std::string>& json);
// Logs "Failed to parse Response JSON to {0}: {1}" with `failure` and throws JsonException
// "Failed to parse Response JSON to {0}" over it. A sensitive reply shows only its length.
[[noreturn]] void ThrowParseFailure(std::string_view typeName,
                                    const std::optional<std::string>& json, bool sensitive,
                                    const std::exception_ptr& failure);
logging::ILog& JsonResponseLog();
}  // namespace detail

// The body data of a reply; none is an Exception "Response JSON is null".
std::span<const uint8_t> BodyData(const HttpResponseBase& response);

// The body text of a reply, decoded by its character set and without a trailing signature. No
// body data is an Exception "Response JSON is null".
std::string DecodeBody(const HttpResponseBase& response);

template <class TRequest, class TDto = void>
class JsonResponse;

template <class T>
concept SensitiveReply = requires {
  requires T::kSensitiveReply;
};

template <class TRequest>
class JsonResponse<TRequest, void> : public HttpResponse<TRequest> {
 public:
  const std::optional<std::string>& Json() const noexcept { return _json; }

 protected:
  // No body data is an Exception "Response JSON is null"; otherwise Json is the decoded text and
  // OnJsonOk runs.
  void InitOnOk(TRequest& request) override {
    _json = DecodeBody(*this);
    OnJsonOk(request);
  }
  void InitOnError(TRequest& request) override { OnJsonError(request); }

  virtual void OnJsonOk(TRequest& /*request*/) {}
  virtual void OnJsonError(TRequest& /*request*/) {}

  void SetJson(std::optional<std::string> json) { _json = std::move(json); }

  // Replies that may carry secrets log a failed parse by length only.
  virtual bool IsSensitive() const { return false; }

  // Json read as T with its JSON keys. A failure is logged as a warning "Failed to parse
  // Response JSON to {0}: {1}" and thrown as JsonException "Failed to parse Response JSON to {0}".
  template <class T>
  json::from_result_t<T> ParseJson() const {
    try {
      return json::FromJsonStr<T>(_json.value_or(std::string()));
    } catch (...) {
      detail::ThrowParseFailure(base::FullTypeName<T>(), _json, IsSensitive(),
                                std::current_exception());
    }
  }

 private:
  std::optional<std::string> _json;
};

// Adds Dto, the body read as TDto, to a JSON response TBase.
template <class TBase, class TRequest, class TDto>
class WithJsonDto : public TBase {
 public:
  const json::from_result_t<TDto>& Dto() const noexcept { return _dto; }

 protected:
  void OnJsonOk(TRequest& /*request*/) override { _dto = this->template ParseJson<TDto>(); }
  bool IsSensitive() const override { return SensitiveReply<TDto> || TBase::IsSensitive(); }

 private:
  json::from_result_t<TDto> _dto{};
};

template <class TRequest, class TDto>
class JsonResponse : public WithJsonDto<JsonResponse<TRequest>, TRequest, TDto> {};

// A response's Dto as a command output of type T. A read that may give none (records, texts,
// sequences; an output-cached run has no reply) gives a holder T (std::optional<Record>) empty
// and any other T its empty value (a default record, "").
template <class T>
T OutputValue(const json::from_result_t<T>& dto) {
  if constexpr (std::is_same_v<json::from_result_t<T>, T>) {
    return dto;
  } else {
    return dto.value_or(T{});
  }
}

}  // namespace core
