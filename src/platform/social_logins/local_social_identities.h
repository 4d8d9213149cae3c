#pragma once

// The identities and secrets of the local social-login layers, which stand in on the desktop
// for the phone's SDKs: the local Facebook user (its numeric id, its profile name and its access
// token), the games service's player id and the secret its auth codes are made from, and the
// Apple id. Made from the system's random source on first use and kept in "local-social.json"
// of the data folder, owner-only, written through a temporary file, so that every run of one
// folder is the same person. The tokens, the auth-code secret and the ids are secrets: never
// logged, printed or shown.

#include <filesystem>
#include <string>

namespace platform::social_logins {

inline constexpr const char* kLocalSocialFileName = "local-social.json";

struct LocalSocialIdentities {
  std::string FacebookUserId;  // decimal digits, as the Graph API numbers its users
  std::string FacebookName;
  std::string FacebookToken;
  std::string GamesPlayerId;
  std::string GamesAuthSecret;
  std::string AppleId;
};

// The kept identities, or new ones written to the folder. A file that cannot be read as a
// complete set is moved aside ("local-social.json.unreadable"), never overwritten; a file others
// may read is made owner-only. A folder that cannot be written is base::IOException.
LocalSocialIdentities LoadOrCreateLocalSocialIdentities(const std::filesystem::path& dataFolder);

}  // namespace platform::social_logins
