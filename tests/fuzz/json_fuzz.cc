// libFuzzer target over the JSON readers. For each input and each of a few types it checks that
//  - streaming (FromJsonStr) and casting the parsed tree (Cast of Parse) give the same value or
//    the same failure message;
//  - the text-buffer road (FromJson) agrees with them on valid UTF-8;
//  - reading into a value that holds an earlier read (FromJsonStrInto) gives the same outcome;
//  - what was read writes, reads back to the same text, and both writers write the same text.
// Any disagreement aborts with both outcomes printed.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/date_time.h"
#include "base/dictionary.h"
#include "base/utf16.h"
#include "json/json_main.h"

namespace {

enum class Kind : int32_t { Gold = 1, Gems = 2, Wood = 4 };
JSON_ENUM(Kind, Gold, Gems, Wood);

struct Leaf {
  int32_t Id = 0;
  std::optional<std::string> Name;
  std::optional<base::DateTime> At;
  std::optional<Kind> Type;
  double Real = 0;
  bool Flag = false;
  JSON_RECORD(Leaf, JF(Id, "i"), JF(Name, "n"), JF(At, "a"), JF(Type, "k"), JF(Real, "r"),
              JF(Flag, "f"));
};

struct Base {
  int64_t Big = 0;
  base::TimeSpan Span;
  JSON_RECORD(Base, JF(Big, "b"), JF(Span, "s"));
};

struct Node : Base {
  base::DateTime When;
  std::string Text;
  std::vector<Leaf> Leaves;
  base::Dictionary<int32_t, Leaf> ByIndex;
  std::optional<base::Dictionary<Kind, int64_t>> Counts;
  std::vector<std::vector<int32_t>> Grid;
  std::shared_ptr<Node> Child;
  json::Value Extra;
  JSON_RECORD_BASE(Node, Base, JF(When, "w"), JF(Text, "t"), JF(Leaves, "l"), JF(ByIndex, "m"),
                   JF(Counts, "c"), JF(Grid, "g"), JF(Child, "x"), JF(Extra, "e"));
  JSON_REMOVED("q");
};

[[noreturn]] void Fail(const char* what, std::string_view input, const std::string& a,
                       const std::string& b) {
  std::fprintf(stderr, "json_fuzz: %s\ninput: %.*s\n  one: %s\nother: %s\n", what,
               static_cast<int>(input.size()), input.data(), a.c_str(), b.c_str());
  __builtin_trap();
}

// The written text of a read's value, "<absent>", or "!" and the read's failure message.
template <class T>
std::string Outcome(std::string_view input, auto&& read) {
  std::optional<json::from_result_t<T>> result;
  try {
    result.emplace(read());
  } catch (const std::exception& e) {
    return std::string("!") + e.what();
  }
  try {
    if constexpr (std::is_same_v<json::from_result_t<T>, T>) {
      return json::ToJsonStr(*result);
    } else {
      return *result ? json::ToJsonStr(**result) : "<absent>";
    }
  } catch (const std::exception& e) {
    Fail("a value that was read cannot be written", input, e.what(), "");
  }
}

// The outcome of reading the input into a value that holds the seed's read, then into the
// value that holds that read.
template <class T>
void CheckInto(std::string_view input, std::string_view seed, bool ignoreNames,
               const std::string& streamed) {
  T value{};
  try {
    json::FromJsonStrInto(seed, value, ignoreNames);
  } catch (const std::exception&) {
    value = T{};
  }
  for (const char* what : {"FromJsonStrInto over the seed's value and FromJsonStr differ",
                           "FromJsonStrInto over its own value and FromJsonStr differ"}) {
    std::string into;
    try {
      bool present = json::FromJsonStrInto(input, value, ignoreNames);
      into = !present && !std::is_same_v<json::from_result_t<T>, T> ? "<absent>"
                                                                    : json::ToJsonStr(value);
    } catch (const std::exception& e) {
      into = std::string("!") + e.what();
    }
    if (into != streamed) Fail(what, input, streamed, into);
  }
}

template <class T>
void Check(std::string_view input, const std::u16string* units, bool ignoreNames,
           std::string_view seed) {
  std::string streamed =
      Outcome<T>(input, [&] { return json::FromJsonStr<T>(input, ignoreNames); });
  CheckInto<T>(input, seed, ignoreNames, streamed);
  if (!ignoreNames) {
    std::string cast = Outcome<T>(input, [&] { return json::Cast<T>(json::Parse(input)); });
    if (streamed != cast) Fail("FromJsonStr and Cast of Parse differ", input, streamed, cast);
    if (units) {
      std::string buffered =
          Outcome<T>(input, [&] { return json::FromJson<T>(json::TextBuffer(*units)); });
      if (streamed != buffered) Fail("FromJsonStr and FromJson differ", input, streamed, buffered);
    }
  }
  if (streamed.empty() || streamed[0] == '!' || streamed == "<absent>") return;

  // Written in keys mode above; the round trip runs in keys mode too.
  std::string again = Outcome<T>(streamed, [&] { return json::FromJsonStr<T>(streamed); });
  if (again != streamed) Fail("write then read changed the value", input, streamed, again);
  if (!units) return;  // invalid UTF-8 in a text becomes U+FFFD in a buffer
  auto value = json::FromJsonStr<T>(streamed);
  const auto& plain = [&]() -> const T& {
    if constexpr (std::is_same_v<json::from_result_t<T>, T>)
      return value;
    else
      return *value;
  }();
  std::string buffered = base::ToUtf8(json::ToJson(plain).ToString());
  if (buffered != streamed) Fail("ToJsonStr and ToJson differ", input, streamed, buffered);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  // The buffer road sees UTF-16; only valid UTF-8 converts without loss.
  std::u16string units = base::ToUtf16(input);
  const std::u16string* lossless = base::ToUtf8(units) == input ? &units : nullptr;

  // Values the reads into a held value start from.
  constexpr std::string_view node =
      R"({"b":1,"s":2,"w":3,"t":"a text longer than the small-string room","l":[{"i":1,"n":)"
      R"("leaf","a":5,"k":2,"r":1.5,"f":1},{"i":2},{"n":"x"}],"m":{"1":{"i":1},"2":{"n":"y"}},)"
      R"("c":{"1":1,"2":2},"g":[[1,2,3],[],[4]],"x":{"t":"child","l":[{"i":3}]},"e":[1]})";
  constexpr std::string_view node_names =
      R"({"Big":1,"Text":"a text longer than the small-string room","Leaves":[{"Id":1,)"
      R"("Name":"leaf"},{"Id":2}],"Grid":[[1,2],[3]],"Child":{"Text":"child"}})";

  Check<json::Value>(input, lossless, false, R"({"a":[1,"b",{"c":null}]})");
  Check<Leaf>(input, lossless, false, R"({"i":1,"n":"a name longer than sixteen","r":2})");
  Check<Node>(input, lossless, false, node);
  Check<Node>(input, lossless, true, node_names);
  Check<std::vector<std::optional<Kind>>>(input, lossless, false, "[1,null,2,4,1]");
  Check<base::Dictionary<std::string, base::DateTime>>(input, lossless, false,
                                                       R"({"a":1,"b":2,"c":3})");
  Check<int32_t>(input, lossless, false, "5");
  Check<std::string>(input, lossless, false, R"("a text longer than the small-string room")");
  return 0;
}
