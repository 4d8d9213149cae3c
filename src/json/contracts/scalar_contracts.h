#pragma once

#include <string>
#include <string_view>
#include <type_traits>

#include "base/utf16.h"
#include "json/contracts/contract_base.h"
#include "json/contracts/enum_names.h"
#include "json/contracts/scalar_text.h"

namespace json {

namespace detail {

// The first UTF-16 unit of a UTF-8 text; an index failure for an empty one.
char16_t FirstUnit(std::string_view text);

// The milliseconds from 1970 with their fraction, in the general form of 15 digits.
size_t FormatFloatingMilliseconds(char* buffer, const base::DateTime& value);

base::Guid GuidFromText(std::string_view text);

// Integer text (white space and a sign allowed, an unnamed value too), an exact member name, or
// names joined by commas (ORed). Any other text is a format failure.
template <class E>
E ParseEnum(std::string_view text) {
  using U = std::underlying_type_t<E>;
  std::string_view t = text;
  while (!t.empty() && (t.front() == ' ' || (t.front() >= '\t' && t.front() <= '\r')))
    t.remove_prefix(1);
  if (t.empty()) scalar_text::ThrowFormat();
  char first = t.front();
  if ((first >= '0' && first <= '9') || first == '+' || first == '-') {
    return static_cast<E>(scalar_text::ParseInteger<U>(t));
  }
  if constexpr (NamedEnum<E>) {
    constexpr auto table = json_enum_table(static_cast<E*>(nullptr));
    U combined = 0;
    for (std::string_view part : SplitList(t)) {
      size_t i = 0;
      while (i < table.names.size() && table.names[i] != part) ++i;
      if (i == table.names.size()) scalar_text::ThrowFormat();
      combined = static_cast<U>(combined | static_cast<U>(table.values[i]));
    }
    return static_cast<E>(combined);
  } else {
    scalar_text::ThrowFormat();
  }
}

// The Read of kinds that take text only (a flag is the wrong kind): Self::FromText converts it.
template <class T, class Self>
struct ReadFromText {
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    value = ReadScalar<T>(src, token, ctx, Self::FromText, NoBool<T>);
  }
};

template <class T, class Out>
void WriteInteger(Out& out, T value) {
  if constexpr (requires { out.Reserve(24); }) {
    char* p = out.Reserve(24);
    out.Advance(p + scalar_text::FormatInteger(p, value));
  } else {
    char buffer[24];
    out.PutAscii(std::string_view(buffer, scalar_text::FormatInteger(buffer, value)));
  }
}

}  // namespace detail

// Short type names for messages.
template <class T>
constexpr std::string_view ShortTypeNameOf() {
  if constexpr (std::is_same_v<T, bool>)
    return "Boolean";
  else if constexpr (std::is_same_v<T, int8_t>)
    return "SByte";
  else if constexpr (std::is_same_v<T, uint8_t>)
    return "Byte";
  else if constexpr (std::is_same_v<T, int16_t>)
    return "Int16";
  else if constexpr (std::is_same_v<T, uint16_t>)
    return "UInt16";
  else if constexpr (std::is_same_v<T, int32_t>)
    return "Int32";
  else if constexpr (std::is_same_v<T, uint32_t>)
    return "UInt32";
  else if constexpr (std::is_same_v<T, int64_t>)
    return "Int64";
  else if constexpr (std::is_same_v<T, uint64_t>)
    return "UInt64";
  else if constexpr (std::is_same_v<T, float>)
    return "Single";
  else if constexpr (std::is_same_v<T, double>)
    return "Double";
  else if constexpr (std::is_same_v<T, char16_t>)
    return "Char";
  else if constexpr (std::is_same_v<T, std::string>)
    return "String";
  else if constexpr (std::is_same_v<T, base::Guid>)
    return "Guid";
  else if constexpr (std::is_same_v<T, base::DateTime>)
    return "DateTime";
  else if constexpr (std::is_same_v<T, base::TimeSpan>)
    return "TimeSpan";
  else if constexpr (Record<T>)
    return record_traits<T>::type_name;
  else if constexpr (NamedEnum<T>)
    return json_enum_table(static_cast<T*>(nullptr)).typeName;
  else
    return "Object";
}

template <class T>
struct contract_impl<T, Kind::Text> {
  static constexpr bool nullable = true;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    out.PutEscaped(value);
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    if (token == JsonToken::Null) {
      value.clear();
      return;
    }
    // Decoded or copied straight into the member, whose capacity is reused.
    if constexpr (requires { src.ReadStringInto(value); }) {
      if (token == JsonToken::String) {
        src.ReadStringInto(value);
        return;
      }
    }
    if (token == JsonToken::String || token == JsonToken::Number) {
      value.assign(src.ReadText(token, ctx.scratch));
      return;
    }
    value = detail::ReadScalar<std::string>(
        src, token, ctx, [](std::string_view t) { return std::string(t); },
        detail::NoBool<std::string>);
  }
};

template <class T>
struct contract_impl<T, Kind::CharArray> {
  static constexpr bool nullable = true;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    out.PutEscapedUnits(std::u16string_view(value.data(), value.size()));
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    if (token == JsonToken::Null) {
      value.clear();
      return;
    }
    std::u16string units = detail::ReadScalar<std::u16string>(src, token, ctx, base::ToUtf16,
                                                              detail::NoBool<std::u16string>);
    value.assign(units.begin(), units.end());
  }
};

template <class T>
struct contract_impl<T, Kind::Buffer> {
  static constexpr bool nullable = true;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    out.PutEscapedUnits(value.ToString());
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    if (token == JsonToken::Null) {
      value = TextBuffer();
      return;
    }
    value = detail::ReadScalar<TextBuffer>(
        src, token, ctx, [](std::string_view t) { return TextBuffer(base::ToUtf16(t)); },
        detail::NoBool<TextBuffer>);
  }
};

template <class T>
struct contract_impl<T, Kind::Char> {
  static constexpr bool nullable = false;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    out.PutEscapedUnits(std::u16string_view(&value, 1));
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    value = detail::ReadScalar<T>(src, token, ctx, detail::FirstUnit, detail::NoBool<T>);
  }
};

// GUID text in quotes, lower-case 8-4-4-4-12. Read from text of more than 30 units as any
// standard GUID text, else as the Base64 of exactly 16 bytes (a format failure otherwise). The
// string run-time writer in fast mode writes the Base64 of the 16 bytes.
template <class T>
struct contract_impl<T, Kind::Guid> : detail::ReadFromText<T, contract_impl<T, Kind::Guid>> {
  static constexpr bool nullable = false;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx& ctx) {
    if (ctx.fastGuid) {
      out.PutFast(scalar_text::ToBase64(value.ToByteArray().data(), value.ToByteArray().size()));
    } else {
      out.PutFast(value.ToString());
    }
  }
  static T FromText(std::string_view text) { return detail::GuidFromText(text); }
};

// Whole milliseconds from 1970-01-01 00:00 to the clock reading, truncated toward zero, the kind
// ignored; the string run-time writer writes them as a floating-point number with the fraction.
template <class T>
struct contract_impl<T, Kind::DateTime>
    : detail::ReadFromText<T, contract_impl<T, Kind::DateTime>> {
  static constexpr bool nullable = false;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    if constexpr (Out::floating_dates) {
      char buffer[32];
      out.PutAscii(std::string_view(buffer, detail::FormatFloatingMilliseconds(buffer, value)));
    } else {
      detail::WriteInteger(out, value.ToUnixTimeMilliseconds());
    }
  }
  // CreateLong milliseconds from 1970; out of range outside 0001..9999.
  static T FromText(std::string_view text) {
    return T::FromUnixTimeMilliseconds(scalar_text::CreateLong(text));
  }
};

// The count of 100-ns ticks.
template <class T>
struct contract_impl<T, Kind::TimeSpan>
    : detail::ReadFromText<T, contract_impl<T, Kind::TimeSpan>> {
  static constexpr bool nullable = false;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    detail::WriteInteger(out, value.Ticks());
  }
  static T FromText(std::string_view text) { return T::FromTicks(scalar_text::CreateLong(text)); }
};

template <class T>
struct contract_impl<T, Kind::Bool> {
  static constexpr bool nullable = false;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    out.Put(value ? '1' : '0');
  }
  static bool FromText(std::string_view text) { return scalar_text::CreateLong(text) != 0; }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    value = detail::ReadScalar<T>(src, token, ctx, FromText, [](bool b) { return b; });
  }
};

template <class T>
struct contract_impl<T, Kind::Integer> {
  static constexpr bool nullable = false;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    detail::WriteInteger(out, value);
  }
  // 32- and 64-bit signed integers read leniently (CreateLong); the other kinds strictly.
  static T FromText(std::string_view text) {
    if constexpr (std::is_same_v<T, int32_t>)
      return scalar_text::CreateInt(text);
    else if constexpr (std::is_same_v<T, int64_t>)
      return scalar_text::CreateLong(text);
    else
      return scalar_text::ParseInteger<T>(text);
  }
  static T FromBool(bool b) {
    if constexpr (std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)
      return detail::NoBool<T>(b);
    else
      return b ? 1 : 0;
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    if constexpr ((std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t>)&&requires {
                    src.ReadLong();
                  }) {
      // A number's text converted as it is scanned, by the same rules as FromText.
      if (token == JsonToken::Number) {
        value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(src.ReadLong()));
        return;
      }
    }
    value = detail::ReadScalar<T>(src, token, ctx, FromText, FromBool);
  }
};

template <class T>
struct contract_impl<T, Kind::Floating> {
  static constexpr bool nullable = false;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    if constexpr (requires { out.Reserve(scalar_text::FloatingTextRoom); }) {
      char* p = out.Reserve(scalar_text::FloatingTextRoom);
      out.Advance(p + Format(p, value));
    } else {
      char buffer[scalar_text::FloatingTextRoom];
      out.PutAscii(std::string_view(buffer, Format(buffer, value)));
    }
  }
  static size_t Format(char* to, T value) {
    if constexpr (std::is_same_v<T, float>) {
      return scalar_text::FormatFloat(to, value);
    } else {
      return scalar_text::FormatDouble(to, value);
    }
  }
  static T FromText(std::string_view text) { return scalar_text::ParseFloat<T>(text); }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    value =
        detail::ReadScalar<T>(src, token, ctx, FromText, [](bool b) { return b ? T(1) : T(0); });
  }
};

template <class T>
struct contract_impl<T, Kind::Enum> : detail::ReadFromText<T, contract_impl<T, Kind::Enum>> {
  static constexpr bool nullable = false;
  // The typed writers write the underlying integer; the run-time ones the value as an int32.
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    if constexpr (RuntimeOut<Out>) {
      detail::WriteInteger(out, static_cast<int32_t>(value));
    } else {
      detail::WriteInteger(out, static_cast<std::underlying_type_t<T>>(value));
    }
  }
  static T FromText(std::string_view text) { return detail::ParseEnum<T>(text); }
};

template <class T>
struct contract_impl<T, Kind::Bytes> {
  static constexpr bool nullable = true;
  template <class Out>
  static void Write(Out& out, const T& value, WriteCtx&) {
    out.PutFast(scalar_text::ToBase64(value.data(), value.size()));
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx& ctx) {
    if (token == JsonToken::Null) {
      value.clear();
      return;
    }
    value = detail::ReadScalar<T>(src, token, ctx, scalar_text::FromBase64, detail::NoBool<T>);
  }
};

// An untyped member keeps the tree (numbers stay texts). Declared as no particular type, it is
// written as an empty object.
template <class T>
struct contract_impl<T, Kind::Untyped> {
  static constexpr bool nullable = true;
  template <class Out>
  static void Write(Out& out, const T&, WriteCtx&) {
    out.PutAscii("{}");
  }
  template <class Src>
  static void Read(Src& src, JsonToken token, T& value, ReadCtx&) {
    value = src.ParseValue(token);
  }
};

}  // namespace json
