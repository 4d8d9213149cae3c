#pragma once

// The facade every message, stored setting and cache file goes through.
//
//   std::string text = json::ToJsonStr(fault);                 // {"c":5,"m":"Bad"}
//   std::optional<FaultDto> back = json::FromJsonStr<FaultDto>(text);
//
// Text is UTF-8. Typed reading streams from the text into the value without a tree; Parse gives
// the generic tree.

#include <any>
#include <atomic>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "json/buffers/text_buffer.h"
#include "json/contracts/contracts.h"
#include "json/dynamic.h"
#include "json/json_exception.h"
#include "json/readers/json_reader.h"
#include "json/readers/json_reader_str.h"
#include "json/readers/tree_walker.h"
#include "json/value.h"
#include "json/warnings.h"
#include "json/writers/buf_out.h"
#include "json/writers/str_out.h"

namespace json {

// What a typed read gives: the holder itself; an optional for kinds that stand for a reference
// (records, texts, sequences, maps, byte arrays, buffers); the plain value for value kinds
// (absent input then fails as a missing value).
template <class T>
using from_result_t =
    std::conditional_t<Holder<T>, T,
                       std::conditional_t<contract<T>::nullable, std::optional<T>, T>>;

// This thread's naming mode: while true, members go by their own names instead of their keys.
bool IgnoreNames();

namespace detail {

void SetIgnoreNames(bool value) noexcept;

// Sets the thread's flag for one facade call and puts the prior value back at its end, failure
// or not, so that a facade call nested in another (a converter's) leaves the outer one's mode.
class IgnoreNamesScope {
 public:
  explicit IgnoreNamesScope(bool ignoreNames) noexcept : _prior(IgnoreNames()) {
    SetIgnoreNames(ignoreNames);
  }
  ~IgnoreNamesScope() { SetIgnoreNames(_prior); }
  IgnoreNamesScope(const IgnoreNamesScope&) = delete;
  IgnoreNamesScope& operator=(const IgnoreNamesScope&) = delete;

 private:
  const bool _prior;
};

inline Mode CurrentMode() { return IgnoreNames() ? Mode::Names : Mode::Keys; }

// Runs the grammar of Parse over the whole text: a syntax error there outranks a failure of the
// binder, as if the text had been parsed into a tree first.
void ThrowSyntaxError(std::string_view utf8, size_t start);

// What an absent value gives: nothing for holders and reference kinds; a missing-value failure
// for plain value kinds.
template <class T>
from_result_t<T> AbsentResult() {
  using R = from_result_t<T>;
  if constexpr (std::is_same_v<R, T> && !Holder<T>)
    ThrowMissingValue();
  else
    return R();
}

// Reads the root value that starts with `token` from any token source.
template <class T, class Src>
from_result_t<T> ReadRoot(Src& src, JsonToken token) {
  using R = from_result_t<T>;
  ReadCtx ctx;
  ctx.mode = CurrentMode();
  if constexpr (std::is_same_v<R, T>) {
    T value{};
    contract<T>::Read(src, token, value, ctx);
    return value;
  } else {
    if (token == JsonToken::Null) return R();
    R value(std::in_place, NewValue<T>());
    ReadFresh(src, token, *value, ctx);
    return value;
  }
}

// Reads one value from the text from byte `start` on.
template <class T>
from_result_t<T> ReadText(std::string_view utf8, size_t start) {
  JsonReaderStr reader(utf8, start);
  try {
    if (reader.IsNullOrEmpty()) return AbsentResult<T>();
    return ReadRoot<T>(reader, reader.NextToken());
  } catch (...) {
    ThrowSyntaxError(utf8, start);
    throw;
  }
}

// Reads one value from the text from byte `start` into `value`, which ends as ReadText<T> would
// give it: false, and a new value, where that is absent. On failure the value is a new one too.
template <class T>
bool ReadTextInto(std::string_view utf8, size_t start, T& value) {
  using R = from_result_t<T>;
  constexpr bool absentAllowed = !std::is_same_v<R, T> || Holder<T>;
  JsonReaderStr reader(utf8, start);
  try {
    if (reader.IsNullOrEmpty()) {
      if constexpr (!absentAllowed) ThrowMissingValue();
      value = NewValue<T>();
      return false;
    }
    JsonToken token = reader.NextToken();
    if (absentAllowed && token == JsonToken::Null) {
      value = NewValue<T>();
      return false;
    }
    ReadCtx ctx;
    ctx.mode = CurrentMode();
    ReadReusing(reader, token, value, ctx);
    return true;
  } catch (...) {
    value = NewValue<T>();
    ThrowSyntaxError(utf8, start);
    throw;
  }
}

}  // namespace detail

namespace JsonCore {

// Writes the value by its type in the thread's naming mode (a Dynamic by its run-time type).
template <class T>
std::string SerializeStr(const T& value) {
  // The last text of this type sizes the next one's buffer, with room to spare: the writer's
  // last steps ask for more than they write, and a text one byte longer would double it.
  static std::atomic<size_t> lastSize{0};
  std::string text;
  size_t last = lastSize.load(std::memory_order_relaxed);
  text.reserve(last + last / 8 + 64);
  {
    StrOut out(text);
    WriteCtx ctx;
    ctx.mode = detail::CurrentMode();
    detail::WriteRoot(out, value, ctx);
  }
  lastSize.store(text.size(), std::memory_order_relaxed);
  return text;
}
inline std::string SerializeStr(std::nullptr_t) { return "null"; }

// Reads one value from the text in the thread's naming mode. Absent, empty or white-space-only
// text and null give absent; text after the value is not looked at.
template <class T>
from_result_t<T> DeserializeStr(std::string_view utf8) {
  return detail::ReadText<T>(utf8, 0);
}

// Writes the value at the end of the buffer; on failure the buffer is cut back to what it held.
template <class T>
void Serialize(TextBuffer& buffer, const T& value) {
  int32_t length = buffer.Length();
  try {
    BufOut out(buffer);
    WriteCtx ctx;
    ctx.mode = detail::CurrentMode();
    detail::WriteRoot(out, value, ctx);
  } catch (...) {
    if (!buffer.Disposed()) buffer.Truncate(length);
    throw;
  }
}

template <class T>
TextBuffer Serialize(const T& value) {
  TextBuffer buffer;
  Serialize(buffer, value);
  return buffer;
}

// Reads one value from the buffer's text from the unit `start` on; indices in messages still
// count from the start of the buffer.
template <class T>
from_result_t<T> Deserialize(const TextBuffer& buffer, int32_t start = 0) {
  Utf8Source source(&buffer, start);
  return detail::ReadText<T>(source.text, source.start);
}

// The twins of the writers and readers above.
template <class T>
TextBuffer SerializeT(const T& value) {
  return Serialize(value);
}
template <class T>
void SerializeT(TextBuffer& buffer, const T& value) {
  Serialize(buffer, value);
}
template <class T>
std::string SerializeStrT(const T& value) {
  return SerializeStr(value);
}
template <class T>
from_result_t<T> DeserializeT(const TextBuffer& buffer, int32_t start = 0) {
  return Deserialize<T>(buffer, start);
}
template <class T>
from_result_t<T> DeserializeStrT(std::string_view utf8) {
  return DeserializeStr<T>(utf8);
}

}  // namespace JsonCore

template <class T>
std::string ToJsonStr(const T& value, bool ignoreNames = false) {
  detail::IgnoreNamesScope scope(ignoreNames);
  return JsonCore::SerializeStr(value);
}
inline std::string ToJsonStr(std::nullptr_t, bool = false) { return "null"; }

template <class T>
from_result_t<T> FromJsonStr(std::string_view utf8, bool ignoreNames = false) {
  detail::IgnoreNamesScope scope(ignoreNames);
  return JsonCore::DeserializeStr<T>(utf8);
}

// Reads the text into `value` as FromJsonStr<T> reads it, reusing the storage the value holds:
// its strings', vectors' and maps' room, and records and items of lists one by one. The value
// ends equal to what FromJsonStr gives, or to a new T where that gives absent (then false); on
// failure it is a new T and the failure is FromJsonStr's.
template <class T>
bool FromJsonStrInto(std::string_view utf8, T& value, bool ignoreNames = false) {
  detail::IgnoreNamesScope scope(ignoreNames);
  return detail::ReadTextInto(utf8, 0, value);
}

// A new buffer holding the value's JSON.
template <class T>
TextBuffer ToJson(const T& value) {
  return JsonCore::Serialize(value);
}

// Appends the value's JSON; on failure the buffer holds what it held before.
template <class T>
TextBuffer& AppendJson(TextBuffer& buffer, const T& value) {
  JsonCore::Serialize(buffer, value);
  return buffer;
}

template <class T>
from_result_t<T> FromJson(const TextBuffer& buffer, int32_t start = 0) {
  return JsonCore::Deserialize<T>(buffer, start);
}

// The generic tree of the text (null for absent, empty or white-space-only text).
Value Parse(std::string_view utf8);

// The typed value of a tree, by the same binders as FromJsonStr, in the thread's naming mode.
template <class T>
from_result_t<T> Cast(const Value& tree) {
  TreeWalker walker(tree);
  return detail::ReadRoot<T>(walker, walker.NextToken());
}

// A type chosen at run time: reads give std::any holding the type's value (empty when absent).
struct TypeHandle {
  std::string_view Name;
  std::any (*CastTree)(const Value& tree);

  template <class T>
  static const TypeHandle& Of() {
    static constexpr TypeHandle handle{ShortTypeNameOf<T>(), [](const Value& tree) -> std::any {
                                         auto result = Cast<T>(tree);
                                         if constexpr (std::is_same_v<decltype(result), T>) {
                                           return result;
                                         } else {
                                           if (!result) return std::any();
                                           return std::any(std::move(*result));
                                         }
                                       }};
    return handle;
  }
};

// The by-type reads: the text's tree cast to the type.
std::any FromJsonStr(std::string_view utf8, const TypeHandle& type);
std::any FromJson(const TextBuffer& buffer, const TypeHandle& type, int32_t start = 0);

}  // namespace json
