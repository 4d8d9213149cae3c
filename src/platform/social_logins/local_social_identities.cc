#include "platform/social_logins/local_social_identities.h"

#include <cstdint>
#include <exception>
#include <optional>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/files.h"
#include "json/json_main.h"
#include "json/record.h"

namespace platform::social_logins {
namespace {

constexpr std::size_t kFileBound = 4096;

struct IdentitiesFile {
  std::optional<std::string> FacebookUserId;
  std::optional<std::string> FacebookName;
  std::optional<std::string> FacebookToken;
  std::optional<std::string> GamesPlayerId;
  std::optional<std::string> GamesAuthSecret;
  std::optional<std::string> AppleId;

  JSON_RECORD(IdentitiesFile, JF(FacebookUserId, "facebookUserId"),
              JF(FacebookName, "facebookName"), JF(FacebookToken, "facebookToken"),
              JF(GamesPlayerId, "gamesPlayerId"), JF(GamesAuthSecret, "gamesAuthSecret"),
              JF(AppleId, "appleId"));
};

bool Filled(const std::optional<std::string>& text) { return text && !text->empty(); }

// `count` characters of `alphabet` from the system's random source.
std::string RandomText(std::size_t count, std::string_view alphabet) {
  std::random_device random;
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  std::string text;
  text.reserve(count);
  while (text.size() < count) text += alphabet[pick(random)];
  return text;
}

constexpr std::string_view kDigits = "0123456789";
constexpr std::string_view kHex = "0123456789abcdef";

LocalSocialIdentities NewIdentities() {
  LocalSocialIdentities made;
  made.FacebookUserId = RandomText(1, "123456789") + RandomText(14, kDigits);
  made.FacebookName = "Local Facebook User";
  made.FacebookToken = "EAAL" + RandomText(60, kHex);
  made.GamesPlayerId = "g" + RandomText(20, kDigits);
  made.GamesAuthSecret = RandomText(32, kHex);
  made.AppleId = RandomText(6, kDigits) + "." + RandomText(32, kHex) + "." + RandomText(4, kDigits);
  return made;
}

std::optional<LocalSocialIdentities> ReadIdentities(const std::filesystem::path& path) {
  try {
    const std::vector<std::uint8_t> bytes = base::ReadFile(path, kFileBound);
    const auto file = json::FromJsonStr<IdentitiesFile>(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!file || !Filled(file->FacebookUserId) || !Filled(file->FacebookName) ||
        !Filled(file->FacebookToken) || !Filled(file->GamesPlayerId) ||
        !Filled(file->GamesAuthSecret) || !Filled(file->AppleId)) {
      return std::nullopt;
    }
    return LocalSocialIdentities{*file->FacebookUserId,  *file->FacebookName,
                                 *file->FacebookToken,   *file->GamesPlayerId,
                                 *file->GamesAuthSecret, *file->AppleId};
  } catch (const std::exception&) {
    return std::nullopt;  // unreadable: moved aside by the caller
  }
}

}  // namespace

LocalSocialIdentities LoadOrCreateLocalSocialIdentities(const std::filesystem::path& dataFolder) {
  const std::filesystem::path path = dataFolder / kLocalSocialFileName;
  std::error_code error;
  const bool present =
      std::filesystem::symlink_status(path, error).type() != std::filesystem::file_type::not_found;
  if (present) {
    if (std::optional<LocalSocialIdentities> kept = ReadIdentities(path)) {
      std::filesystem::permissions(
          path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, error);
      return *kept;
    }
    base::MoveAside(path);
  }
  LocalSocialIdentities made = NewIdentities();
  IdentitiesFile file{made.FacebookUserId, made.FacebookName,    made.FacebookToken,
                      made.GamesPlayerId,  made.GamesAuthSecret, made.AppleId};
  base::WriteFileReplacing(path, base::BytesOf(json::ToJsonStr(file)));
  return made;
}

}  // namespace platform::social_logins
