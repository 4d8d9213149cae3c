#pragma once

// An IAssetBundleLoader for tests of the request processor and the manager: each attempt of a
// bundle's load follows the bundle's script (default: two steps, then success) and records its
// steps; a success can put the bundle into the storage's memory. A load dropped before it ended
// (its layer reset, the processor unloaded) counts as aborted.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bundles/asset_bundle_loader.h"
#include "bundles/asset_bundle_storage.h"
#include "platform/engine/asset_bundle_file.h"

namespace bundles::test {

class ScriptedBundleLoader final : public IAssetBundleLoader {
 public:
  struct Script {
    int steps = 2;                 // MoveNext calls of one attempt, the last one ending it
    int failingAttempts = 0;       // the first attempts that end with `failure`
    bool throwInstead = false;     // a failing attempt throws "scripted throw" instead
    bool intoMemory = false;       // a success registers the bundle with the storage
    float progressPerStep = 0.0f;  // the progress after each step; 0: step / steps
    LoadingFailedError failure{"", 404, "HTTP/1.1 404 Not Found"};  // no path: the bundle's
    // The bundle's assets when loaded into memory; empty: a text asset per listed asset.
    std::vector<platform::engine::BundleFileAsset> assets{};
  };

  void Initialize(std::shared_ptr<IAssetBundleStorage> storage,
                  std::shared_ptr<BundlesFailover> failover, TextureCompressionType compressionType,
                  std::string runtimePlatform) override;
  void SetLocalUrlBuilder(std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) override {
    localUrlBuilder = std::move(urlBuilder);
  }
  void SetRemoteUrlBuilder(std::shared_ptr<const BundleUrlBuilderWrapper> urlBuilder) override {
    remoteUrlBuilder = std::move(urlBuilder);
  }
  void LoadLocalBundlesSync() override { ++localSyncLoads; }
  platform::engine::Routine LoadAssetBundle(std::shared_ptr<BundleRequest> request) override;

  // Loads of `name` begun (attempts), steps taken, and loads dropped unfinished.
  int Attempts(const std::string& name) const { return Count(attempts, name); }
  int Steps(const std::string& name) const { return Count(steps, name); }
  int Aborted(const std::string& name) const { return Count(aborted, name); }

  std::map<std::string, Script> scripts;
  std::shared_ptr<IAssetBundleStorage> storage;
  std::shared_ptr<BundlesFailover> failover;
  std::shared_ptr<const BundleUrlBuilderWrapper> localUrlBuilder;
  std::shared_ptr<const BundleUrlBuilderWrapper> remoteUrlBuilder;
  std::optional<TextureCompressionType> compression;
  std::string platform;
  int localSyncLoads = 0;
  std::vector<std::string> loadOrder;  // the bundle of every attempt, in order begun

 private:
  static int Count(const std::map<std::string, int>& counts, const std::string& name) {
    const auto found = counts.find(name);
    return found == counts.end() ? 0 : found->second;
  }

  std::map<std::string, int> attempts;
  std::map<std::string, int> steps;
  std::map<std::string, int> aborted;
};

// Registers the bundle of `info` with the storage, as a load into memory does.
void PutInMemory(IAssetBundleStorage& storage, const BundleInfo& info);
// The same with these assets.
void PutInMemory(IAssetBundleStorage& storage, const BundleInfo& info,
                 const std::vector<platform::engine::BundleFileAsset>& assets);

}  // namespace bundles::test
