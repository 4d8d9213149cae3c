#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace json {

class Stream;

// Byte encodings of text, without a byte-order mark.
enum class TextEncoding { Utf8, Utf16LE };

// Units to bytes (lone surrogates become U+FFFD in UTF-8) and back (invalid input becomes U+FFFD).
std::vector<uint8_t> EncodeText(std::u16string_view units, TextEncoding encoding);
std::u16string DecodeText(const std::vector<uint8_t>& bytes, TextEncoding encoding);

// Every byte left in the stream, then the stream is disposed.
std::vector<uint8_t> ReadToEndAndClose(Stream& stream);

// A character writer: where text buffers write their units.
class TextWriter {
 public:
  virtual ~TextWriter() = default;
  virtual void Write(char16_t unit) = 0;
  virtual void Write(std::u16string_view text) = 0;
};

}  // namespace json
