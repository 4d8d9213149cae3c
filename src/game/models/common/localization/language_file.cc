/*
 * Turns the text of a language file into a table of texts by key. Parse takes one line at a time,
 * cuts it at its '=' runs, trims both parts and unescapes the value before storing it. Trimming
 * works on UTF-8 sequences rather than bytes, so a multi-byte space comes off as one unit. No
 * state is kept between calls.
 */
#include "game/models/common/localization/language_file.h"

#include <cstdint>

namespace game {
namespace {

bool LanguageFileIsSpace(char32_t c) {
  return (c >= 9 && c <= 13) || c == 32 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

// The code point of the well-formed UTF-8 sequence text[at, at + length), or U+FFFD.
char32_t LanguageFileDecode(std::string_view sequence) {
  const auto lead = static_cast<uint8_t>(sequence[0]);
  // A lone byte of 0x80 or above becomes U+FFFD, which is no space, so a stray 0xA0 byte is not
  // trimmed as a no-break space.
  if (sequence.size() == 1) return lead < 0x80 ? lead : 0xFFFD;
  // The lead byte gives its low 5, 4 or 3 bits and each further byte adds 6: C2 A0 gives 2, then
  // (2 << 6) | 0x20 = 0xA0.
  char32_t code = sequence.size() == 2   ? (lead & 0x1F)
                  : sequence.size() == 3 ? (lead & 0x0F)
                                         : (lead & 0x07);
  for (size_t i = 1; i < sequence.size(); ++i) {
    code = (code << 6) | (static_cast<uint8_t>(sequence[i]) & 0x3F);
  }
  return code;
}

size_t LanguageFileSequenceLength(uint8_t lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

std::string LanguageFileUnescape(std::string_view value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash before another character, or at the very end, is copied as it stands.
    if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
      out.push_back('\n');
      ++i;
    } else {
      out.push_back(value[i]);
    }
  }
  return out;
}

}  // namespace

std::string_view LanguageFile::Trim(std::string_view text) noexcept {
  while (!text.empty()) {
    size_t length = LanguageFileSequenceLength(static_cast<uint8_t>(text[0]));
    if (length > text.size()) break;
    if (!LanguageFileIsSpace(LanguageFileDecode(text.substr(0, length)))) break;
    text.remove_prefix(length);
  }
  while (!text.empty()) {
    size_t start = text.size() - 1;
    // Steps back over at most three continuation bytes to reach the lead: for E3 80 80 it stops at
    // E3, whose length of 3 matches the bytes taken, and U+3000 is removed.
    while (start > 0 && text.size() - start < 4 &&
           (static_cast<uint8_t>(text[start]) & 0xC0) == 0x80) {
      --start;
    }
    const auto sequence = text.substr(start);
    if (LanguageFileSequenceLength(static_cast<uint8_t>(sequence[0])) != sequence.size()) break;
    if (!LanguageFileIsSpace(LanguageFileDecode(sequence))) break;
    text.remove_suffix(sequence.size());
  }
  return text;
}

LocalizationTable LanguageFile::Parse(std::string_view text,
                                      const std::function<void(size_t line)>& onDropped) {
  LocalizationTable table;
  size_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line.starts_with("//")) continue;

    // For "=a=b" keyStart is 1, keyEnd 2 and valueStart 3; for "a=" no valueStart is found and the
    // line is reported.
    const size_t keyStart = line.find_first_not_of('=');
    const size_t keyEnd =
        keyStart == std::string_view::npos ? std::string_view::npos : line.find('=', keyStart);
    const size_t valueStart = keyEnd == std::string_view::npos
                                  ? std::string_view::npos
                                  : line.find_first_not_of('=', keyEnd);
    if (valueStart == std::string_view::npos) {
      if (onDropped) onDropped(lineNumber);
      continue;
    }
    // Trimming comes after the drop test, so "a= " is kept as key "a" with an empty text.
    const auto key = Trim(line.substr(keyStart, keyEnd - keyStart));
    const auto value = Trim(line.substr(valueStart));
    table.insert_or_assign(std::string(key), LanguageFileUnescape(value));
  }
  return table;
}

std::string LanguageFile::KeyInFile(std::string_view key) {
  std::string spelled;
  spelled.reserve(key.size());
  for (const char c : key) {
    if (c == '=') {
      spelled += "%3D";
    } else {
      spelled += c;
    }
  }
  return spelled;
}

}  // namespace game
