/*
 * Forwards characters to a TextBuffer, with every write passing through Target, which refuses once
 * the writer is closed. Closing leaves the buffer itself intact and still reachable.
 */
#include "json/buffers/text_buffer_writer.h"

#include "base/exceptions.h"
#include "json/buffers/buffer_checks.h"
#include "json/buffers/text_buffer.h"

namespace json {

// _owned is declared before _buf and so is initialised first, which this line relies on.
TextBufferWriter::TextBufferWriter() : _owned(std::make_unique<TextBuffer>()), _buf(_owned.get()) {}

TextBufferWriter::TextBufferWriter(TextBuffer& buffer) : _buf(&buffer) {}

// Defined here because destroying _owned needs the complete TextBuffer type.
TextBufferWriter::~TextBufferWriter() = default;

TextBuffer& TextBufferWriter::Target() {
  if (_closed) throw base::ObjectDisposedException("Disposed");
  return *_buf;
}

void TextBufferWriter::Write(char16_t unit) { Target().Append(unit); }

void TextBufferWriter::Write(std::u16string_view text) {
  // Fetched before the empty test, so a closed writer fails even for an empty text.
  TextBuffer& target = Target();
  if (!text.empty()) target.Append(text);
}

void TextBufferWriter::Write(const char16_t* buffer, int32_t bufferLength, int32_t index,
                             int32_t count) {
  TextBuffer& target = Target();
  buffer_checks::CheckArrayRange(buffer, bufferLength, index, count, "buffer length");
  if (count > 0) target.Append(buffer, bufferLength, index, count);
}

}  // namespace json
