// libFuzzer target over the JSON readers and binders: any input must parse or fail with a
// library failure, never crash or over-read; streaming into a record and casting the parsed tree
// must agree in value or in the failure's message.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/system/date_time.h"
#include "core/system/dictionary.h"
#include "core/system/guid.h"
#include "json/json_main.h"

namespace {

enum class Kind : int16_t { A = 1, B = 2 };
JSON_ENUM(Kind, A, B);

struct Leaf {
  std::optional<std::string> Text;
  std::vector<double> Reals;
  JSON_RECORD(Leaf, JF(Text, "t"), JF(Reals, "r"));
};

struct Fuzzed {
  int32_t I = 0;
  int64_t L = 0;
  uint16_t U = 0;
  bool B = false;
  double D = 0;
  std::string S;
  char16_t C = 0;
  Kind E = Kind::A;
  std::optional<core::DateTime> When;
  std::optional<core::TimeSpan> Span;
  std::optional<core::Guid> Id;
  std::vector<uint8_t> Bytes;
  std::optional<core::Dictionary<int32_t, int64_t>> Counts;
  std::optional<core::Dictionary<std::string, Leaf>> Named;
  std::vector<std::optional<int32_t>> Items;
  std::shared_ptr<Fuzzed> Next;
  json::Value Any;
  JSON_RECORD(Fuzzed, JF(I, "i"), JF(L, "l"), JF(U, "u"), JF(B, "b"), JF(D, "d"), JF(S, "s"), JF(C, "c"), JF(E, "e"),
              JF(When, "w"), JF(Span, "p"), JF(Id, "g"), JF(Bytes, "y"), JF(Counts, "n"), JF(Named, "m"),
              JF(Items, "a"), JF(Next, "x"), JF(Any, "v"));
};

template <class T>
std::string Outcome(auto&& read) {
  try {
    auto result = read();
    return result ? json::ToJsonStr(*result) : "<absent>";
  } catch (const std::exception& e) {
    return std::string("!") + e.what();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    json::JsonReaderStr(text).Skip();
  } catch (const json::JsonException&) {
  }
  std::string streamed = Outcome<Fuzzed>([&] { return json::FromJsonStr<Fuzzed>(text); });
  std::string cast = Outcome<Fuzzed>([&] { return json::Cast<Fuzzed>(json::Parse(text)); });
  if (streamed != cast) std::abort();
  if (streamed[0] != '!' && streamed != "<absent>") {
    // What was read writes back to text that reads back to the same.
    std::string again = Outcome<Fuzzed>([&] { return json::FromJsonStr<Fuzzed>(streamed); });
    if (again != streamed) std::abort();
  }
  return 0;
}
