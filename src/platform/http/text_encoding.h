#pragma once

// Text encodings by name for reply bodies (glibc iconv): decoding to UTF-8, byte-order marks.
// The client reports no character set of its own: a reply's "charset=" parameter decides, and
// without one the text is UTF-8.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::http {

// The character set of a Content-Type value: the text after the first "charset=" (matched
// exactly, case-sensitively) up to the first space, double quote or ";", or to the end; empty
// when the parameter is absent.
std::string CharsetFromContentType(std::string_view contentType);

class TextEncoding {
 public:
  static const TextEncoding& Utf8();
  // The encoding of that name ("utf-8", "ISO-8859-1", "windows-1251", "UTF-16LE", ...; letter
  // case ignored); UTF-8 for an empty name. An unknown name is base::ArgumentException
  // "'{name}' is not a supported encoding name." naming "name".
  static TextEncoding GetEncoding(std::string_view name);

  // The name iconv converts from, in upper case ("UTF-8", "ISO-8859-1", "UTF-16LE").
  const std::string& Name() const noexcept { return _name; }
  bool IsUtf8() const noexcept { return _name == "UTF-8"; }
  // The encoding's byte-order mark; empty for encodings without one.
  std::span<const std::uint8_t> Preamble() const noexcept { return _preamble; }
  // The length of the byte-order mark `bytes` begin with; 0 without one.
  std::size_t PreambleLength(std::span<const std::uint8_t> bytes) const noexcept;

  // The text as UTF-8. A leading byte-order mark is left out, and every byte sequence that is not
  // valid in the encoding becomes U+FFFD: in UTF-8 one per maximal invalid subpart, in UTF-16 and
  // UTF-32 one per invalid code unit.
  std::string Decode(std::span<const std::uint8_t> bytes) const;

 private:
  TextEncoding(std::string name, std::vector<std::uint8_t> preamble)
      : _name(std::move(name)), _preamble(std::move(preamble)) {}

  std::string _name;
  std::vector<std::uint8_t> _preamble;
};

}  // namespace platform::http
