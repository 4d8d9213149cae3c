#pragma once

// The run-time writers: the same contracts as the typed writers, with switches of their own
// (absent members and map values written as null, GUIDs as Base64), at most RuntimeMaxDepth
// nested records, stacks written bottom to top and enums as 32-bit integers.

#include <memory>
#include <string>
#include <string_view>

#include "json/buffers/text_buffer.h"
#include "json/contracts/contracts.h"
#include "json/json_main.h"
#include "json/writers/buf_out.h"
#include "json/writers/str_out.h"

namespace json {

// StrOut with the string run-time writer's own escapes: only TAB, LF, CR, quotation mark and
// backslash; every other unit, other controls included, is copied as it is.
class RuntimeStrOut : public StrOut {
 public:
  static constexpr bool runtime = true;
  static constexpr bool empty_text_for_null = true;
  static constexpr bool floating_dates = true;
  using room_type = RoomOut<RuntimeStrOut>;
  using StrOut::StrOut;

  void PutEscaped(std::string_view utf8);
  void PutEscapedUnits(std::u16string_view units) { PutEscaped(base::ToUtf8(units)); }
};

// BufOut as the run-time writer over a TextBuffer uses it (the typed writers' escapes).
class RuntimeBufOut : public BufOut {
 public:
  static constexpr bool runtime = true;
  static constexpr bool empty_text_for_null = false;
  static constexpr bool floating_dates = false;
  using BufOut::BufOut;
};

class Json2WriterStr {
 public:
  static constexpr int32_t MaxDepth = RuntimeMaxDepth;

  explicit Json2WriterStr(bool useFastGuid = false, bool serializeNulls = false)
      : _fastGuid(useFastGuid), _serializeNulls(serializeNulls) {}

  // Writes the value into an emptied builder from depth 0 and gives the text.
  template <class T>
  std::string Serialize(const T& value) {
    _sb.clear();
    _depth = 0;
    {
      RuntimeStrOut out(_sb);
      WriteCtx ctx = MakeCtx();
      contract<T>::Write(out, value, ctx);
    }
    return _sb;
  }
  std::string Serialize(std::nullptr_t) { return "null"; }

 private:
  WriteCtx MakeCtx() {
    WriteCtx ctx;
    ctx.mode = detail::CurrentMode();
    ctx.serializeNulls = _serializeNulls;
    ctx.fastGuid = _fastGuid;
    ctx.recordDepth = &_depth;
    return ctx;
  }

  bool _fastGuid;
  bool _serializeNulls;
  std::string _sb;
  int32_t _depth = 0;
};

class Json2Writer {
 public:
  // Writes into `json`, or into a buffer of its own when none is given (`json` must outlive
  // the writer).
  explicit Json2Writer(TextBuffer* json = nullptr, bool serializeNulls = false)
      : SerializeNulls(serializeNulls),
        _owned(json ? nullptr : std::make_unique<TextBuffer>()),
        _json(json ? json : _owned.get()) {}

  bool SerializeNulls;
  TextBuffer& Json() const noexcept { return *_json; }
  int32_t Depth() const noexcept { return _depth; }

  // Writes one value and gives the buffer.
  template <class T>
  TextBuffer& Serialize(const T& value) {
    Write(value);
    return *_json;
  }

  // Writes one value. The record depth starts from 0 on every call, also after a failed one.
  template <class T>
  void Write(const T& value) {
    _depth = 0;
    RuntimeBufOut out(*_json);
    WriteCtx ctx;
    ctx.mode = detail::CurrentMode();
    ctx.serializeNulls = SerializeNulls;
    ctx.recordDepth = &_depth;
    contract<T>::Write(out, value, ctx);
  }

 private:
  std::unique_ptr<TextBuffer> _owned;
  TextBuffer* _json;
  int32_t _depth = 0;
};

}  // namespace json
