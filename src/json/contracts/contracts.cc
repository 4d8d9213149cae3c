#include "json/contracts/contracts.h"

#include <algorithm>
#include <charconv>

#include "base/exceptions.h"
#include "base/utf16.h"

namespace json::detail {

void RecordDepth::ThrowMaxDepth() {
  throw JsonException("JSON serializer encountered maximum object depth of " +
                      std::to_string(RuntimeMaxDepth));
}

void ThrowMissingValue() {
  throw base::InvalidCastException("Null object cannot be converted to a value type.");
}

char16_t FirstUnit(std::string_view text) {
  if (text.empty()) throw base::IndexOutOfRangeException();
  return base::ToUtf16(text.substr(0, std::min<size_t>(text.size(), 4)))[0];
}

size_t FormatFloatingMilliseconds(char* buffer, const base::DateTime& value) {
  int64_t ticks = value.Ticks() - base::DateTime::UnixEpochTicks;
  if (ticks % base::TimeSpan::TicksPerMillisecond == 0) {
    return scalar_text::FormatInteger(buffer, ticks / base::TimeSpan::TicksPerMillisecond);
  }
  auto result = std::to_chars(buffer, buffer + 32,
                              static_cast<double>(ticks) / base::TimeSpan::TicksPerMillisecond,
                              std::chars_format::general, 15);
  std::replace(buffer, result.ptr, 'e', 'E');
  return static_cast<size_t>(result.ptr - buffer);
}

base::Guid GuidFromText(std::string_view text) {
  if (base::Utf16Length(text) > 30) return base::Guid::Parse(text);
  std::vector<uint8_t> bytes = scalar_text::FromBase64(text);
  if (bytes.size() != 16) scalar_text::ThrowFormat();
  return base::Guid::FromBytes(bytes);
}

std::atomic<bool>& DictionaryEmergencyMode() {
  static std::atomic<bool> emergencyMode{false};
  return emergencyMode;
}

std::string ToDictionaryName(std::string_view keyName, std::string_view valueName) {
  return "Dictionary<" + std::string(keyName.empty() ? "null" : keyName) + "," +
         std::string(valueName.empty() ? "null" : valueName) + ">";
}

void ThrowEmergencyNotSupported(const std::string& mapName) {
  throw base::Exception("Emergency parser for the type is not supported: " + mapName);
}

void ThrowAddStoppedWorking(const std::string& mapName) {
  throw base::Exception(mapName + ".Add() stopped working");
}

void ThrowAmbiguousName(std::string_view name, std::string_view typeName, bool property,
                        bool setter) {
  throw JsonException("Found ambigous JSON name '" + std::string(name) + "' in the type " +
                      std::string(typeName) + " on " + (property ? "property" : "field") +
                      (setter ? " setter" : " getter") + " generation");
}

}  // namespace json::detail
