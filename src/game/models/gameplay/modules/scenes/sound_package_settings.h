#pragma once

// The server's sound package switches (section "s" of the game settings): where the sound
// packages are downloaded from and which versions of each exist. The sound service picks the
// version of each package that fits the running client.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/record.h"

namespace game {

struct SoundPackageInfo final {
  std::optional<std::string> Name;  // the start of the package's file names
  // Each the client version the package version is made for.
  std::optional<std::vector<std::string>> Versions;

  JSON_RECORD(SoundPackageInfo, JF(Name, "n"), JF(Versions, "v"));
};

struct SoundPackageSettings {
  static constexpr bool kSetting = true;
  static constexpr std::string_view kSettingName = "SoundPackageSettings";

  std::optional<std::string> SoundPackageDownloadUrl;  // the base address of the package files
  std::optional<std::vector<SoundPackageInfo>> SoundPackages;  // none: nothing to load

  JSON_RECORD_DECL(SoundPackageSettings, JF(SoundPackageDownloadUrl, "u"), JF(SoundPackages, "p"));
};

}  // namespace game
