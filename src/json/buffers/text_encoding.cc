#include "json/buffers/text_encoding.h"

#include "base/utf16.h"
#include "json/utils/stream.h"

namespace json {

std::vector<uint8_t> EncodeText(std::u16string_view units, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    std::string utf8 = base::ToUtf8(units);
    return std::vector<uint8_t>(utf8.begin(), utf8.end());
  }
  std::vector<uint8_t> bytes;
  bytes.reserve(units.size() * 2);
  for (char16_t unit : units) {
    bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
    bytes.push_back(static_cast<uint8_t>(unit >> 8));
  }
  return bytes;
}

std::u16string DecodeText(const std::vector<uint8_t>& bytes, TextEncoding encoding) {
  if (encoding == TextEncoding::Utf8) {
    return base::ToUtf16(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  std::u16string units;
  units.reserve(bytes.size() / 2 + 1);
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    units.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
  }
  if (bytes.size() % 2 != 0) units.push_back(u'\uFFFD');
  return units;
}

std::vector<uint8_t> ReadToEndAndClose(Stream& stream) {
  std::vector<uint8_t> bytes;
  uint8_t block[4096];
  for (int32_t n; (n = stream.Read(block, 0, sizeof block)) > 0;)
    bytes.insert(bytes.end(), block, block + n);
  stream.Dispose();
  return bytes;
}

}  // namespace json
