/*
 * Finds a reply's character set and turns its bytes into UTF-8. The name cut from the Content-Type
 * goes to GetEncoding, which settles the iconv name and the byte-order mark; Decode then drops a
 * leading mark and converts the rest. UTF-8 input goes to the base decoder, everything else
 * through an iconv loop that puts a replacement character where input is invalid. An encoding
 * object holds no iconv handle, since each Decode opens its own.
 */
#include "platform/http/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <utility>

#include "base/exceptions.h"
#include "base/utf16.h"

namespace platform::http {

// "text/html; charset=utf-8; x=1" gives "utf-8". When no end character follows, find_first_of
// returns npos and substr takes the whole rest.
std::string CharsetFromContentType(std::string_view contentType) {
  constexpr std::string_view kParameter = "charset=";
  const auto start = contentType.find(kParameter);
  if (start == std::string_view::npos) return {};
  const auto value = contentType.substr(start + kParameter.size());
  return std::string(value.substr(0, value.find_first_of(" \";")));
}

namespace {

// One row of the table: name is compared with the upper-cased request, so it must be in upper case
// itself; iconvName is what iconv_open gets.
struct Alias {
  std::string_view name;
  std::string_view iconvName;
  std::string_view preamble;
};

// Names whose iconv reading differs from the platform's: bare UTF-16 and UTF-32 are
// little-endian with a mark there, while iconv would take them as big-endian.
constexpr std::array kAliases{
    Alias{"UTF-8", "UTF-8", "\xEF\xBB\xBF"},
    Alias{"UTF8", "UTF-8", "\xEF\xBB\xBF"},
    Alias{"UTF-16", "UTF-16LE", "\xFF\xFE"},
    Alias{"UNICODE", "UTF-16LE", "\xFF\xFE"},
    Alias{"UTF-16LE", "UTF-16LE", "\xFF\xFE"},
    Alias{"UTF-16BE", "UTF-16BE", "\xFE\xFF"},
    Alias{"UTF-32", "UTF-32LE", std::string_view("\xFF\xFE\0\0", 4)},
    Alias{"UTF-32LE", "UTF-32LE", std::string_view("\xFF\xFE\0\0", 4)},
    Alias{"UTF-32BE", "UTF-32BE", std::string_view("\0\0\xFE\xFF", 4)},
};

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

// The bytes of one code unit of an iconv encoding name: what an invalid unit spans.
std::size_t UnitSize(std::string_view name) {
  // Matching by prefix covers the LE and BE variants too. Names not listed here count as one byte
  // per unit, multi-byte sets included.
  for (std::string_view prefix : {"UTF-16", "UTF16", "UCS-2", "UCS2", "UNICODE"}) {
    if (name.starts_with(prefix)) return 2;
  }
  for (std::string_view prefix : {"UTF-32", "UTF32", "UCS-4", "UCS4"}) {
    if (name.starts_with(prefix)) return 4;
  }
  return 1;
}

// Owns one iconv handle for its scope. Copying is deleted because two owners would close the same
// handle twice.
class Converter {
 public:
  explicit Converter(const std::string& from) : _handle(iconv_open("UTF-8", from.c_str())) {}
  ~Converter() {
    if (Valid()) iconv_close(_handle);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // iconv_open reports failure as (iconv_t)-1, not as null, and that value must not reach
  // iconv_close.
  bool Valid() const noexcept { return _handle != reinterpret_cast<iconv_t>(-1); }
  iconv_t Handle() const noexcept { return _handle; }

 private:
  iconv_t _handle;
};

}  // namespace

const TextEncoding& TextEncoding::Utf8() {
  // Relies on the UTF-8 row staying first in kAliases.
  static const TextEncoding utf8("UTF-8", Bytes(kAliases[0].preamble));
  return utf8;
}

TextEncoding TextEncoding::GetEncoding(std::string_view name) {
  if (name.empty()) return Utf8();
  std::string upper(name);
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  // The table is searched before iconv is asked, or bare "UTF-16" would reach iconv under its own
  // name and get the other byte order.
  for (const Alias& alias : kAliases) {
    if (alias.name == upper)
      return TextEncoding(std::string(alias.iconvName), Bytes(alias.preamble));
  }
  // "//" would pass iconv options; names are plain.
  const bool plain = std::all_of(upper.begin(), upper.end(), [](unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == ':';
  });
  // The converter is opened only to learn whether iconv knows the name, and is closed again at
  // once.
  if (!plain || !Converter(upper).Valid()) {
    throw base::ArgumentException("'" + std::string(name) + "' is not a supported encoding name.",
                                  "name");
  }
  // Encodings from outside the table carry no byte-order mark, so Decode strips nothing for them.
  return TextEncoding(std::move(upper), {});
}

// The size test comes before std::equal, which would otherwise read past short input: EF BB alone
// gives 0 for UTF-8, EF BB BF gives 3.
std::size_t TextEncoding::PreambleLength(std::span<const std::uint8_t> bytes) const noexcept {
  return !_preamble.empty() && bytes.size() >= _preamble.size() &&
                 std::equal(_preamble.begin(), _preamble.end(), bytes.begin())
             ? _preamble.size()
             : 0;
}

std::string TextEncoding::Decode(std::span<const std::uint8_t> bytes) const {
  constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  bytes = bytes.subspan(PreambleLength(bytes));
  // iconv's UTF-8 takes code points above U+10FFFF and 5-byte forms; the own decoder replaces
  // each maximal invalid subpart.
  if (IsUtf8()) {
    return base::ToValidUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  }
  const Converter converter(_name);
  if (!converter.Valid()) {
    throw base::ArgumentException("'" + _name + "' is not a supported encoding name.", "name");
  }
  const std::size_t unit = UnitSize(_name);
  std::string out;
  std::array<char, 4096> block;
  // iconv wants a non-const input pointer but only advances it and does not write to the bytes.
  auto* in = reinterpret_cast<char*>(const_cast<std::uint8_t*>(bytes.data()));
  std::size_t inLeft = bytes.size();
  while (inLeft > 0) {
    char* next = block.data();
    std::size_t outLeft = block.size();
    const std::size_t result = iconv(converter.Handle(), &in, &inLeft, &next, &outLeft);
    // Saved at once, because the append below may allocate and change errno.
    const int error = errno;
    // Done before the result is looked at: even a call that fails has written the text converted
    // up to that point.
    out.append(block.data(), static_cast<std::size_t>(next - block.data()));
    if (result != static_cast<std::size_t>(-1)) break;
    // The block was full. in and inLeft already point behind the converted part, so the next round
    // goes on from there with an empty block.
    if (error == E2BIG) continue;
    // In UTF-16LE the bytes 00 DC 41 00 start with a lone surrogate: U+FFFD is added, two bytes
    // are skipped, and the next round yields "A".
    out += kReplacement;
    if (error == EINVAL) break;  // an incomplete sequence at the end
    // EILSEQ: skip the offending unit (a lone surrogate is two bytes of UTF-16).
    const std::size_t skipped = std::min(unit, inLeft);
    in += skipped;
    // At least one byte goes on each skip, so the loop ends on wholly invalid input too.
    inLeft -= skipped;
  }
  return out;
}

}  // namespace platform::http
