/*
 * Reads a TextBuffer forward through one position, which each read moves on and Peek leaves alone.
 * The end is fixed at construction, and the buffer is borrowed, so it must outlive the reader.
 * Dispose merely drops the pointer, after which each read fails.
 */
#include "json/buffers/text_buffer_reader.h"

#include <algorithm>

#include "base/exceptions.h"
#include "json/buffers/buffer_checks.h"
#include "json/buffers/text_buffer.h"

namespace json {

TextBufferReader::TextBufferReader(const TextBuffer* buf, int32_t pos) : _buf(buf), _pos(pos) {
  if (buf == nullptr) throw base::ArgumentNullException("buf");
  _length = buf->Length();
  // Starting at the very end is allowed and gives a reader with nothing to read.
  if (pos < 0 || pos > _length)
    throw base::ArgumentException("Value does not fall within the expected range.", "pos");
}

void TextBufferReader::ThrowIfDisposed() const {
  if (_buf == nullptr) throw base::ObjectDisposedException("Disposed");
}

int32_t TextBufferReader::Peek() const {
  ThrowIfDisposed();
  // Units are 0 to 65535, so -1 cannot be mistaken for one.
  return _pos < _length ? (*_buf)[_pos] : -1;
}

int32_t TextBufferReader::Read() {
  ThrowIfDisposed();
  return _pos < _length ? (*_buf)[_pos++] : -1;
}

int32_t TextBufferReader::Read(char16_t* buffer, int32_t bufferLength, int32_t index,
                               int32_t count) {
  ThrowIfDisposed();
  buffer_checks::CheckArrayRange(buffer, bufferLength, index, count, "");
  int32_t n = std::min(count, _length - _pos);
  // Returning here matters at the end of the text, where CopyTo would reject the position even for
  // no units.
  if (n <= 0) return 0;
  _buf->CopyTo(_pos, std::span<char16_t>(buffer, static_cast<size_t>(bufferLength)), index, n);
  _pos += n;
  return n;
}

std::optional<std::u16string> TextBufferReader::ReadLine() {
  ThrowIfDisposed();
  if (_pos >= _length) return std::nullopt;
  int32_t end = _pos;
  while (end < _length && (*_buf)[end] != u'\r' && (*_buf)[end] != u'\n') ++end;
  std::u16string line = end > _pos ? _buf->Substring(_pos, end - _pos) : std::u16string();
  _pos = end;
  // Steps over the line end, and over an LF only after a CR. From "ab\r\ncd" the calls give "ab",
  // "cd", then absent; a lone "\n" gives one empty line.
  if (_pos < _length && (*_buf)[_pos++] == u'\r' && _pos < _length && (*_buf)[_pos] == u'\n')
    ++_pos;
  return line;
}

std::u16string TextBufferReader::ReadToEnd() {
  ThrowIfDisposed();
  // Substring refuses a position at the end, so that case gives an empty text directly.
  std::u16string rest = _pos < _length ? _buf->Substring(_pos, _length - _pos) : std::u16string();
  _pos = _length;
  return rest;
}

}  // namespace json
