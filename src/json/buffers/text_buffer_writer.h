#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include "json/buffers/text_encoding.h"

namespace json {

class TextBuffer;

// A character writer that appends to a TextBuffer: its own new one, or the caller's (which must
// outlive the writer).
class TextBufferWriter : public TextWriter {
 public:
  TextBufferWriter();
  explicit TextBufferWriter(TextBuffer& buffer);
  ~TextBufferWriter() override;
  TextBufferWriter(const TextBufferWriter&) = delete;
  TextBufferWriter& operator=(const TextBufferWriter&) = delete;

  TextBuffer& GetBuffer() const { return *_buf; }
  // UTF-16 little-endian without a byte-order mark.
  static TextEncoding Encoding() noexcept { return TextEncoding::Utf16LE; }

  void Write(char16_t unit) override;
  // A null view (an absent text) writes nothing.
  void Write(std::u16string_view text) override;
  void Write(const char16_t* buffer, int32_t bufferLength, int32_t index, int32_t count);
  void Close() noexcept { _closed = true; }
  void Dispose() noexcept { _closed = true; }

 private:
  TextBuffer& Target();

  std::unique_ptr<TextBuffer> _owned;
  TextBuffer* _buf;
  bool _closed = false;
};

}  // namespace json
