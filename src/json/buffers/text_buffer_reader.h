#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace json {

class TextBuffer;

// A character reader over a TextBuffer, from a start position up to the buffer's length when the
// reader was made (later growth is not seen).
class TextBufferReader {
 public:
  TextBufferReader(const TextBuffer* buf, int32_t pos = 0);

  // The next unit, or -1 at the end.
  int32_t Peek() const;
  int32_t Read();
  // Copies up to count units into buffer[index...]; gives how many (0 at the end).
  int32_t Read(char16_t* buffer, int32_t bufferLength, int32_t index, int32_t count);
  // The units up to the next CR, LF or CRLF (which is consumed), or absent at the end.
  std::optional<std::u16string> ReadLine();
  std::u16string ReadToEnd();
  void Dispose() noexcept { _buf = nullptr; }

 private:
  void ThrowIfDisposed() const;

  const TextBuffer* _buf;
  int32_t _pos;
  int32_t _length;
};

}  // namespace json
