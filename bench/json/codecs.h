#pragma once

// The third-party libraries under test, each reading into and writing from the records of
// static_data.h the way a careful user of that library would.

#include <cstdint>
#include <string>
#include <string_view>

#include <rapidjson/stringbuffer.h>
#include <simdjson.h>

#include "documents.h"
#include "static_data.h"

namespace bench {

// The members of a row, for key dispatch by every hand-written binder.
enum class RowField : uint8_t {
  Id,
  TypeId,
  Price,
  Weight,
  Chance,
  Stackable,
  Tradable,
  MaxStack,
  Name,
  Description,
  Level,
  Texts,
  Tags,
  Costs,
  Drops,
  Grid,
  Unknown
};
RowField RowKey(std::string_view key);

// A map key as its integer ("-12" -> -12); throws on anything else.
int32_t IntKey(std::string_view key);

namespace rapid {
// DOM parse only (the text must end in a NUL, as std::string's does); the root's member count.
size_t ParseDom(const std::string& text);
// In-situ DOM parse of a writable copy of the document.
size_t ParseInsitu(std::string& copy);
// DOM parse, then the tree mapped by hand.
StaticData ReadDom(const std::string& text);
// The SAX reader driving a binder straight into the records.
StaticData ReadSax(const std::string& text);
// Booleans as 1 and 0, as our writer does.
void Write(const StaticData& data, rapidjson::StringBuffer& out);
// The public benchmark documents: DOM parse, then the tree mapped by hand; and their writers
// (absent optionals left out, as ours leaves them out).
Tweets ReadTweetsDom(const std::string& text);
Citm ReadCitmDom(const std::string& text);
FullTweets ReadFullTweetsDom(const std::string& text);
void Write(const Tweets& tweets, rapidjson::StringBuffer& out);
void Write(const Citm& citm, rapidjson::StringBuffer& out);
void Write(const FullTweets& tweets, rapidjson::StringBuffer& out);
}  // namespace rapid

namespace simd {
size_t ParseDom(const simdjson::padded_string& text);
StaticData ReadOnDemand(const simdjson::padded_string& text);
Tweets ReadTweetsOnDemand(const simdjson::padded_string& text);
Citm ReadCitmOnDemand(const simdjson::padded_string& text);
FullTweets ReadFullTweetsOnDemand(const simdjson::padded_string& text);
}  // namespace simd

namespace nlohmann_json {
StaticData Read(const std::string& text);
std::string Write(const StaticData& data);
Tweets ReadTweets(const std::string& text);
Citm ReadCitm(const std::string& text);
FullTweets ReadFullTweets(const std::string& text);
}  // namespace nlohmann_json

}  // namespace bench
