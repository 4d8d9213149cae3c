/*
 * Points HOME and the persistent data path at the fixture's temporary folders for one test, and
 * builds bundles to fill them. The constructor saves process-wide state and the destructor puts
 * HOME and AllowTwoParts back; TearDown checks the home folder between the two. The builders work
 * in a chain: MakeBundleEntry feeds MakeManifest, and a BundleInfo gives BundleFileFor its header
 * and asset list and PutInBundleCache its path.
 */
#include "support/bundle_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include "logging/log_manager.h"
#include "platform/engine/application.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"

namespace bundles::test {

// NOLINTBEGIN(concurrency-mt-unsafe): HOME changes while only the test thread runs.
BundleFixture::BundleFixture() : _allowTwoParts(AppVersion::AllowTwoParts.load()) {
  // Copied into a string before setenv, which may invalidate the pointer getenv returned. An unset
  // HOME leaves _home empty, and the destructor then unsets it again instead of setting an empty
  // value.
  if (const char* home = std::getenv("HOME")) _home = home;
  ::setenv("HOME", homeFolder.Path().c_str(), 1);
  logging::LogManager::TryInitializeDefault();
  platform::engine::AssetBundle::UnloadAllAssetBundles(true);
  platform::engine::Application::SetPersistentDataPath(dataFolder.Path().string());
}

BundleFixture::~BundleFixture() {
  platform::engine::AssetBundle::UnloadAllAssetBundles(true);
  AppVersion::AllowTwoParts.store(_allowTwoParts);
  if (_home) {
    ::setenv("HOME", _home->c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}
// NOLINTEND(concurrency-mt-unsafe)

void BundleFixture::TearDown() {
  // The base tears down first, so whatever it writes under HOME is counted too.
  EngineFixture::TearDown();
  std::vector<std::string> written;
  for (const auto& item : std::filesystem::recursive_directory_iterator(homeFolder.Path())) {
    // Folders count as well as files, so even an empty directory left under HOME fails the test.
    written.push_back(std::filesystem::relative(item.path(), homeFolder.Path()).generic_string());
  }
  // The streamed part is evaluated only when the expectation fails, so front() is not reached on
  // an empty list.
  EXPECT_TRUE(written.empty()) << "written under HOME: " << written.front();
}

std::vector<std::string> BundleFixture::FilesInDataFolder() const {
  std::vector<std::string> files;
  for (const auto& item : std::filesystem::recursive_directory_iterator(dataFolder.Path())) {
    if (item.is_regular_file()) {
      files.push_back(std::filesystem::relative(item.path(), dataFolder.Path()).generic_string());
    }
  }
  // Directory iteration has no specified order; sorting lets tests compare the whole list.
  std::sort(files.begin(), files.end());
  return files;
}

BundleEntry MakeBundleEntry(const std::string& name, std::vector<BundleBuild> builds,
                            bool isRequired, bool isLocal, DownloadPriority priority,
                            int64_t size) {
  BundleEntry entry;
  entry.Name = name;
  entry.IsRequired = isRequired;
  entry.IsLocal = isLocal;
  entry.DownloadPriority = priority;
  entry.Size = size;
  for (auto& build : builds) {
    BundleClientVersionInfo info;
    info.BundleVersion = build.bundleVersion;
    info.Assets = std::move(build.assets);
    info.Dependencies = std::move(build.dependencies);
    // All builds of an entry share this path, which BundleFileFor later puts before each asset
    // name.
    info.BundlePath = "assets/bundles/" + name;
    entry.InfoByClientVersion.Set(build.versionKey, std::move(info));
  }
  return entry;
}

BundleManifest MakeManifest(std::vector<BundleEntry> entries) {
  BundleManifest manifest;
  for (auto& entry : entries) {
    // Copied out first, because the entry itself is moved from in the same call.
    std::string name = entry.Name;
    manifest.BundlesByName.Set(std::move(name), std::move(entry));
  }
  return manifest;
}

std::vector<uint8_t> BundleFileFor(const std::string& name, const std::string& versionKey,
                                   uint32_t bundleVersion,
                                   const std::vector<platform::engine::BundleFileAsset>& assets) {
  platform::engine::BundleFileHeader header;
  header.Name = name;
  header.VersionKey = versionKey;
  header.BundleVersion = bundleVersion;
  return platform::engine::AssetBundleFile::Write(header, assets);
}

std::vector<uint8_t> BundleFileFor(const BundleInfo& info) {
  std::vector<platform::engine::BundleFileAsset> assets;
  for (const auto& asset : info.ClientVersionInfo().Assets) {
    const std::string url = info.ClientVersionInfo().BundlePath + "/" + asset;
    // The asset's content is its own URL: asset "a.txt" under "assets/bundles/ui" holds the text
    // "assets/bundles/ui/a.txt", so a test can tell which asset it loaded.
    assets.push_back({url, platform::engine::BundleAssetType::Text,
                      std::vector<uint8_t>(url.begin(), url.end())});
  }
  return BundleFileFor(info.Name(), info.ClientVersion().ToString(),
                       static_cast<uint32_t>(info.ClientVersionInfo().BundleVersion), assets);
}

void PutInBundleCache(const BundleInfo& info, const std::vector<uint8_t>& bytes) {
  const auto path = *platform::engine::BundleCache::PathOf(info.Name(), info.GetHash128());
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

}  // namespace bundles::test
