/*
 * Turns a reply's raw body into JSON text and gives every failed parse passed to it the same
 * outcome, a logged warning and then a JsonException. DecodeBody takes its bytes from BodyData,
 * which rejects a reply without data, and JsonExcerpt bounds what ThrowParseFailure logs.
 */
#include "core/models/network/json_response.h"

#include "base/format.h"
#include "core/models/network/response_reader.h"
#include "json/json_exception.h"

namespace core {

std::span<const uint8_t> BodyData(const HttpResponseBase& response) {
  const auto& data = response.HttpData();
  if (!data) throw base::Exception("Response JSON is null");
  return *data;
}

std::string DecodeBody(const HttpResponseBase& response) {
  // The reader borrows the body and owns the decoded text, so the text is returned by value before
  // the reader goes.
  ResponseReader reader(BodyData(response), response.HttpCharset());
  return reader.Json();
}

namespace detail {

namespace {
constexpr size_t kExcerptCharacters = 64;
}

std::string JsonExcerpt(const std::optional<std::string>& json) {
  if (!json) return {};
  // Counts characters, not bytes: a UTF-8 continuation byte does not start one.
  size_t characters = 0;
  for (size_t i = 0; i < json->size(); ++i) {
    if ((static_cast<unsigned char>((*json)[i]) & 0xC0) == 0x80) continue;
    // Reached at the first byte of the 65th character, so the cut never splits a multi-byte
    // character.
    if (characters == kExcerptCharacters) return json->substr(0, i) + "...";
    ++characters;
  }
  // A text of exactly 64 characters is whole here yet still gets the dots; one of 63 comes back
  // unchanged.
  return characters == kExcerptCharacters ? *json + "..." : *json;
}

logging::ILog& JsonResponseLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("JsonResponse");
  return log;
}

void ThrowParseFailure(std::string_view typeName, const std::optional<std::string>& json,
                       bool sensitive, const std::exception_ptr& failure) {
  std::string shown =
      sensitive ? base::Format("<{0} characters>", json ? json->size() : 0) : JsonExcerpt(json);
  JsonResponseLog().Warn(base::Format("Failed to parse Response JSON to {0}: {1}", typeName, shown),
                         failure);
  throw json::JsonException(base::Format("Failed to parse Response JSON to {0}", typeName),
                            failure);
}

}  // namespace detail
}  // namespace core
