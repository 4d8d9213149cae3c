#pragma once

// The downloadable sound packages of the audio middleware: for each package the server names,
// the newest version that fits the client is brought into the persistent data folder (older
// files of the package go first) and loaded into the middleware; Unload takes them out again.
// Package names and version texts from the server are checked before they name a file, and a
// package file the middleware refuses is deleted so that the next start fetches it again.
// Main thread: the routines advance once per frame on the caller's component.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/models/common/sound/sound_service.h"
#include "game/models/gameplay/modules/scenes/sound_package_settings.h"
#include "platform/engine/audio_engine.h"
#include "platform/engine/routines.h"
#include "platform/engine/web_request.h"

namespace game {

class SoundPackages final {
 public:
  struct SoundPackage {
    std::string Name;
    std::string TargetVersion;
    std::optional<uint32_t> PackageId;  // none while not loaded

    // The version of `info` that fits `clientVersion`: the greatest not above it, the last of
    // equal ones. None fits: InvalidOperationException.
    static SoundPackage FromInfo(const SoundPackageInfo& info, std::string_view clientVersion);
    static std::string GetTargetVersion(const std::vector<std::string>& versions,
                                        std::string_view clientVersion);

    // "<Name>_<TargetVersion>.pck".
    std::string FileName() const;
    // The file in the persistent data folder.
    std::filesystem::path FilePath() const;
    // "<downloadUrl>/<Name>/<platform>/<file name>".
    std::string Address(std::string_view downloadUrl) const;
  };

  // Up to 512 MiB per package file.
  static constexpr int64_t kMaxPackageBytes = int64_t{512} << 20;

  explicit SoundPackages(platform::engine::IAudioEngine& audioEngine);

  // Keeps both; builds the package list when the settings carry one (a package whose name is no
  // plain file name is skipped with a warning). A package without a fitting version throws.
  void Initialize(const std::optional<SoundPackageSettings>& settings,
                  std::shared_ptr<platform::engine::CertificateHandler> certificateHandler);

  // Every package on disk and in the middleware, then `onFinished` and the handler's OnOk.
  platform::engine::Routine Load(std::shared_ptr<IAssetBundleLoadingProgressHandler> handler,
                                 std::function<void()> onFinished);
  // One package file.
  platform::engine::Routine Download(SoundPackage& package,
                                     std::shared_ptr<IAssetBundleLoadingProgressHandler> handler);
  void Unload();
  // Removes every version file of every package from the persistent data folder.
  void DeleteAll();

  const std::vector<SoundPackage>& Packages() const noexcept { return _packages; }

 private:
  bool HasValidSettings() const;
  // Removes the package's version files and their parts; with `keepTarget` the target
  // version's part stays for a resume.
  void DeleteOlderFiles(const SoundPackage& package, bool keepTarget);
  void LoadToSoundEngine(SoundPackage& package);

  platform::engine::IAudioEngine& _audioEngine;
  std::optional<SoundPackageSettings> _settings;
  std::vector<SoundPackage> _packages;
  std::shared_ptr<platform::engine::CertificateHandler> _certificateHandler;
};

}  // namespace game
