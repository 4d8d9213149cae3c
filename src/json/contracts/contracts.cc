#include "json/contracts/contracts.h"

#include "core/system/exceptions.h"

namespace json::detail {

void RecordDepth::ThrowMaxDepth() {
  throw JsonException("JSON serializer encountered maximum object depth of " + std::to_string(RuntimeMaxDepth));
}

void ThrowMissingValue() { throw core::InvalidCastException("Null object cannot be converted to a value type."); }

char16_t FirstUnit(std::string_view text) {
  if (text.empty()) throw core::IndexOutOfRangeException();
  const char* p = text.data();
  char32_t cp = utf::DecodeUtf8(p, p + text.size());
  return cp < 0x10000 ? static_cast<char16_t>(cp) : static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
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
  throw core::Exception("Emergency parser for the type is not supported: " + mapName);
}

void ThrowAddStoppedWorking(const std::string& mapName) { throw core::Exception(mapName + ".Add() stopped working"); }

void ThrowAmbiguousName(std::string_view name, std::string_view typeName, bool property, bool setter) {
  throw JsonException("Found ambigous JSON name '" + std::string(name) + "' in the type " + std::string(typeName) +
                      " on " + (property ? "property" : "field") + (setter ? " setter" : " getter") + " generation");
}

}  // namespace json::detail
