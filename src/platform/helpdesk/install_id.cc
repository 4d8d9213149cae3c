#include "platform/helpdesk/install_id.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <system_error>
#include <vector>

#include "base/exceptions.h"
#include "base/files.h"
#include "platform/helpdesk/raw_json.h"

namespace platform::helpdesk {

namespace {

constexpr std::size_t kInstallIdDigits = 32;
constexpr std::size_t kInstallIdFileBound = 4096;

bool IsInstallId(const std::string& text) {
  return text.size() == kInstallIdDigits && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
         });
}

// The id the file holds; none when it holds none that is readable.
std::optional<std::string> ReadInstallId(const std::filesystem::path& path) {
  try {
    const std::vector<std::uint8_t> bytes = base::ReadFile(path, kInstallIdFileBound);
    const RawValue file =
        ParseRawJson(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    std::optional<std::string> id =
        file.GetKind() == RawValue::Kind::Record ? file["installId"].TextValue() : std::nullopt;
    if (id && IsInstallId(*id)) return id;
  } catch (const std::exception&) {
    // Unreadable: moved aside by the caller.
  }
  return std::nullopt;
}

std::string NewInstallId() {
  std::random_device random;
  static constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                      '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
  std::string id;
  id.reserve(kInstallIdDigits);
  while (id.size() < kInstallIdDigits) {
    uint32_t bits = random();
    for (int i = 0; i < 8 && id.size() < kInstallIdDigits; ++i, bits >>= 4)
      id += kHexDigits[bits & 0xf];
  }
  return id;
}

}  // namespace

std::string LoadOrCreateInstallId(const std::filesystem::path& dataFolder) {
  const std::filesystem::path path = dataFolder / kInstallIdFileName;
  std::error_code error;
  const bool present =
      std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
  if (present) {
    if (std::optional<std::string> id = ReadInstallId(path)) {
      std::filesystem::permissions(
          path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
      return *id;
    }
    base::MoveAside(path);
  }
  std::string id = NewInstallId();
  const std::string text = ToRawJson(RawValue::FromRecord({{"installId", RawValue::Text(id)}}));
  base::WriteFileReplacing(path, base::BytesOf(text));
  return id;
}

}  // namespace platform::helpdesk
