#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <limits>
#include <list>
#include <memory>
#include <optional>
#include <queue>
#include <set>
#include <stack>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "base/boxed.h"
#include "base/date_time.h"
#include "base/exceptions.h"
#include "base/guid.h"
#include "json/buffers/text_buffer.h"
#include "json/json_exception.h"
#include "json/readers/json_token.h"
#include "json/record.h"
#include "json/utils/serialization_constraints.h"
#include "json/value.h"

namespace json {

// State of one write: the naming mode, the nesting depth and the skip rules in force, and the
// switches of the run-time writers.
struct WriteCtx {
  Mode mode = Mode::Keys;
  int depth = 0;
  // Created when the first member with skip rules is written.
  std::unique_ptr<ConstraintLevels> levels;
  // Run-time writers only: write absent members and map values, and count open records
  // against RuntimeMaxDepth.
  bool serializeNulls = false;
  bool fastGuid = false;
  int32_t* recordDepth = nullptr;
};

// The deepest nesting of records the run-time writers accept.
inline constexpr int32_t RuntimeMaxDepth = 10;

// Outputs tell the typed writers (runtime false) from the run-time ones (runtime true).
template <class Out>
concept RuntimeOut = Out::runtime;

// State of one read.
struct ReadCtx {
  Mode mode = Mode::Keys;
  std::string scratch;  // escaped texts; a view into it lasts until the next text is read
};

// One level of nesting of a written record, sequence or map.
class WriteNesting {
 public:
  WriteNesting(WriteCtx& ctx, size_t index) : _ctx(ctx) {
    if (++_ctx.depth > MaxNestingDepth) {
      throw JsonException("JSON nesting depth exceeds " + std::to_string(MaxNestingDepth) +
                          " at index " + std::to_string(index));
    }
  }
  ~WriteNesting() { --_ctx.depth; }
  WriteNesting(const WriteNesting&) = delete;
  WriteNesting& operator=(const WriteNesting&) = delete;

 private:
  WriteCtx& _ctx;
};

// One level of nesting of a read record, sequence or map.
template <class Src>
class ReadNesting {
 public:
  explicit ReadNesting(Src& src) : _src(src) { _src.EnterNesting(); }
  ~ReadNesting() { _src.LeaveNesting(); }
  ReadNesting(const ReadNesting&) = delete;
  ReadNesting& operator=(const ReadNesting&) = delete;

 private:
  Src& _src;
};

// Holders: a member or item that may be absent.
template <class T>
struct holder_traits {
  static constexpr bool is_holder = false;
};
template <class U>
struct holder_traits<std::optional<U>> {
  static constexpr bool is_holder = true;
  using inner = U;
};
template <class U>
struct holder_traits<std::shared_ptr<U>> {
  static constexpr bool is_holder = true;
  using inner = U;
};
template <class U>
struct holder_traits<std::unique_ptr<U>> {
  static constexpr bool is_holder = true;
  using inner = U;
};
template <class U>
struct holder_traits<base::Boxed<U>> {
  static constexpr bool is_holder = true;
  using inner = U;
};
template <class T>
concept Holder = holder_traits<T>::is_holder;

// Sequences by how they are filled and walked.
enum class SequenceForm { None, Indexed, Enumerated, Set, Stack, Queue };
template <class T>
struct sequence_traits {
  static constexpr SequenceForm form = SequenceForm::None;
};
template <class U, class A>
struct sequence_traits<std::vector<U, A>> {
  static constexpr SequenceForm form = SequenceForm::Indexed;
  using item = U;
};
template <class U, class A>
struct sequence_traits<std::deque<U, A>> {
  static constexpr SequenceForm form = SequenceForm::Indexed;
  using item = U;
};
template <class U, class A>
struct sequence_traits<std::list<U, A>> {
  static constexpr SequenceForm form = SequenceForm::Enumerated;
  using item = U;
};
template <class U, class C, class A>
struct sequence_traits<std::set<U, C, A>> {
  static constexpr SequenceForm form = SequenceForm::Set;
  using item = U;
};
template <class U, class H, class E, class A>
struct sequence_traits<std::unordered_set<U, H, E, A>> {
  static constexpr SequenceForm form = SequenceForm::Set;
  using item = U;
};
template <class U, class C>
struct sequence_traits<std::stack<U, C>> {
  static constexpr SequenceForm form = SequenceForm::Stack;
  using item = U;
};
template <class U, class C>
struct sequence_traits<std::queue<U, C>> {
  static constexpr SequenceForm form = SequenceForm::Queue;
  using item = U;
};

// A map: insertion-ordered base::Dictionary, or any type with the same face.
template <class T>
concept Map = requires(T& m, const T& cm, typename T::key_type k, typename T::mapped_type v) {
  m.Add(std::move(k), std::move(v));
  { cm.Count() } -> std::convertible_to<int32_t>;
  cm.begin();
  cm.end();
};

template <class T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
                  !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> &&
                  !std::is_same_v<T, char16_t> && !std::is_same_v<T, char32_t>;

// The kinds of value, tested in this order.
enum class Kind {
  Unsupported,
  Holder,
  Text,
  CharArray,
  Buffer,
  Char,
  Guid,
  Bool,
  Integer,
  Floating,
  DateTime,
  TimeSpan,
  Enum,
  Bytes,
  Map,
  Sequence,
  Record,
  Untyped,
};

template <class T>
constexpr Kind kind_of() {
  if constexpr (Holder<T>)
    return Kind::Holder;
  else if constexpr (std::is_same_v<T, std::string>)
    return Kind::Text;
  else if constexpr (std::is_same_v<T, std::vector<char16_t>>)
    return Kind::CharArray;
  else if constexpr (std::is_same_v<T, TextBuffer>)
    return Kind::Buffer;
  else if constexpr (std::is_same_v<T, char16_t>)
    return Kind::Char;
  else if constexpr (std::is_same_v<T, base::Guid>)
    return Kind::Guid;
  else if constexpr (std::is_same_v<T, bool>)
    return Kind::Bool;
  else if constexpr (Integer<T>)
    return Kind::Integer;
  else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>)
    return Kind::Floating;
  else if constexpr (std::is_same_v<T, base::DateTime>)
    return Kind::DateTime;
  else if constexpr (std::is_same_v<T, base::TimeSpan>)
    return Kind::TimeSpan;
  else if constexpr (std::is_enum_v<T>)
    return Kind::Enum;
  else if constexpr (std::is_same_v<T, std::vector<uint8_t>>)
    return Kind::Bytes;
  else if constexpr (Map<T>)
    return Kind::Map;
  else if constexpr (sequence_traits<T>::form != SequenceForm::None)
    return Kind::Sequence;
  else if constexpr (Record<T>)
    return Kind::Record;
  else if constexpr (std::is_same_v<T, Value>)
    return Kind::Untyped;
  else
    return Kind::Unsupported;
}

// The contract of each kind: Write(out, value, ctx) appends the value's JSON; Read(src, token,
// value, ctx) replaces the value by the one that starts with `token`. `nullable` tells a kind
// that stands for a reference (absent input gives an absent or empty value) from a plain value
// kind (absent input fails as a missing value).
template <class T, Kind K>
struct contract_impl {
  static_assert(K != Kind::Unsupported, "no JSON contract for this type");
};

template <class T>
struct contract : contract_impl<T, kind_of<T>()> {};

namespace detail {

// An output that can make room for a run of writes once (see RoomOut).
template <class Out>
concept RoomOutput = requires {
  typename Out::room_type;
};

// The most bytes the typed writers write for any value of T, or 0 when a value's length has no
// bound known at compile time. A record's members are bounded when every member is, and a record
// compiled apart never is; only optionals are looked into among the holders (a pointer may lead
// back to its own record).
template <class T>
constexpr size_t WriteBound() {
  constexpr Kind kind = kind_of<T>();
  if constexpr (kind == Kind::Bool) {
    return 1;
  } else if constexpr (kind == Kind::Integer) {
    return std::numeric_limits<T>::digits10 + 1 + (std::is_signed_v<T> ? 1 : 0);
  } else if constexpr (kind == Kind::Floating) {
    return scalar_text::FloatingTextRoom;
  } else if constexpr (kind == Kind::Holder) {
    if constexpr (std::is_same_v<T, std::optional<typename holder_traits<T>::inner>>) {
      constexpr size_t inner = WriteBound<typename holder_traits<T>::inner>();
      return inner == 0 ? 0 : std::max(inner, std::string_view("null").size());
    } else {
      return 0;
    }
  } else if constexpr (kind == Kind::Record) {
    return contract<T>::WriteBound();
  } else {
    return 0;
  }
}

[[noreturn]] void ThrowMissingValue();
[[noreturn]] inline void ThrowInvalidCast() { throw base::InvalidCastException(); }
// The flag reader of kinds that take no flag.
template <class R>
[[noreturn]] R NoBool(bool) {
  ThrowInvalidCast();
}

// A token that is no scalar: an object or array is the wrong kind; anything else is no value.
template <class Src>
[[noreturn]] void ThrowNotScalar(Src& src, JsonToken token) {
  if (token == JsonToken::CurlyOpen || token == JsonToken::SquaredOpen) ThrowInvalidCast();
  src.ThrowUnrecognized();
}

// A token that does not start a container of the expected kind.
template <class Src>
[[noreturn]] void ThrowNotContainer(Src& src, JsonToken token) {
  if (token <= JsonToken::Comma && token != JsonToken::CurlyOpen &&
      token != JsonToken::SquaredOpen) {
    src.ThrowUnrecognized();
  }
  ThrowInvalidCast();
}

// A scalar: text (a string or a number's text) goes to fromText, a flag to fromBool.
template <class R, class Src, class FromText, class FromBool>
R ReadScalar(Src& src, JsonToken token, ReadCtx& ctx, FromText&& fromText, FromBool&& fromBool) {
  switch (token) {
    case JsonToken::String:
    case JsonToken::Number:
      return fromText(src.ReadText(token, ctx.scratch));
    case JsonToken::True:
      return fromBool(true);
    case JsonToken::False:
      return fromBool(false);
    case JsonToken::Null:
      ThrowMissingValue();
    default:
      ThrowNotScalar(src, token);
  }
}

// Writes a value by its declared type: an absent holder is "null".
template <class T, class Out>
void WriteDeclared(Out& out, const T& value, WriteCtx& ctx) {
  contract<T>::Write(out, value, ctx);
}

template <class T, class Src>
void ReadInto(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
  contract<T>::Read(src, token, value, ctx);
}

// Reads into a value that holds an earlier one. The value ends exactly as Read leaves it, but
// the storage of the old one (strings, vectors, maps; records and items in lists one by one) is
// reused where the kind allows.
template <class T, class Src>
void ReadReusing(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
  if constexpr (requires { contract<T>::ReadReusing(src, token, value, ctx); }) {
    contract<T>::ReadReusing(src, token, value, ctx);
  } else {
    contract<T>::Read(src, token, value, ctx);
  }
}

// Reads into a value that was just created, which records need not reset first.
template <class T, class Src>
void ReadFresh(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
  if constexpr (kind_of<T>() == Kind::Record) {
    contract<T>::ReadFresh(src, token, value, ctx);
  } else {
    contract<T>::Read(src, token, value, ctx);
  }
}

}  // namespace detail

}  // namespace json
