#pragma once

// Tests of the bundle library: an engine fixture whose persistent data folder and HOME are fresh
// temporary folders (HOME must stay empty: the test fails when anything was written there), with
// no bundle loaded before or after the test and AllowTwoParts put back; and builders of manifest
// entries and bundle files.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bundles/bundle_info.h"
#include "bundles/bundle_manifest.h"
#include "platform/engine/asset_bundle_file.h"
#include "support/engine/engine_fixture.h"
#include "support/temp_folder.h"

namespace bundles::test {

class BundleFixture : public platform::engine::test::EngineFixture {
 protected:
  BundleFixture();
  ~BundleFixture() override;
  void TearDown() override;

  // Every file under the data folder, relative to it, sorted.
  std::vector<std::string> FilesInDataFolder() const;

  test_support::TempFolder dataFolder;
  test_support::TempFolder homeFolder;

 private:
  bool _allowTwoParts;
  std::optional<std::string> _home;
};

// One build of an entry: its version key and bundle version, with its assets and dependencies.
struct BundleBuild {
  BundleBuild(std::string versionKey, int32_t bundleVersion, std::vector<std::string> assets = {},
              std::vector<std::string> dependencies = {})
      : versionKey(std::move(versionKey)),
        bundleVersion(bundleVersion),
        assets(std::move(assets)),
        dependencies(std::move(dependencies)) {}

  std::string versionKey;
  int32_t bundleVersion;
  std::vector<std::string> assets;
  std::vector<std::string> dependencies;
};

BundleEntry MakeBundleEntry(const std::string& name, std::vector<BundleBuild> builds,
                            bool isRequired = true, bool isLocal = false,
                            DownloadPriority priority = DownloadPriority::Regular,
                            int64_t size = 0);
// A manifest of the entries, keyed by their names.
BundleManifest MakeManifest(std::vector<BundleEntry> entries);

// A bundle file of `info`'s build: a text asset for each listed asset (BundlePath + "/" + path).
std::vector<uint8_t> BundleFileFor(const BundleInfo& info);
std::vector<uint8_t> BundleFileFor(
    const std::string& name, const std::string& versionKey, uint32_t bundleVersion,
    const std::vector<platform::engine::BundleFileAsset>& assets = {});
// Writes `bytes` as the cache file of `info`'s version.
void PutInBundleCache(const BundleInfo& info, const std::vector<uint8_t>& bytes);

}  // namespace bundles::test
