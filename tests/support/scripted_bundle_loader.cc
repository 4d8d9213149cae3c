/*
 * Plays a per-bundle script in place of real loading, as a coroutine that yields between steps and
 * reports through the request's Progress and Error. A successful attempt may build the bundle from
 * a fixture file and register it with the storage received by Initialize. Scripts and counters are
 * keyed by bundle name, so repeated loads of one name add up across requests.
 */
#include "support/scripted_bundle_loader.h"

#include <stdexcept>
#include <string>
#include <utility>

#include "platform/engine/asset_bundle.h"
#include "platform/engine/asset_bundle_file.h"
#include "support/bundle_fixture.h"

namespace bundles::test {
namespace {

// Counts the load as aborted unless it was marked finished before it went.
class ScriptedLoadGuard {
 public:
  explicit ScriptedLoadGuard(int& aborted) : _aborted(aborted) {}
  ~ScriptedLoadGuard() {
    if (!finished) ++_aborted;
  }
  ScriptedLoadGuard(const ScriptedLoadGuard&) = delete;
  ScriptedLoadGuard& operator=(const ScriptedLoadGuard&) = delete;

  bool finished = false;

 private:
  int& _aborted;
};

}  // namespace

// A fixture that cannot be read throws with the reader's error text, and nothing is registered.
void PutInMemory(IAssetBundleStorage& storage, const BundleInfo& info) {
  std::string error;
  auto contents = platform::engine::AssetBundleFile::Read(BundleFileFor(info), &error);
  if (!contents) throw std::runtime_error("bundle file: " + error);
  storage.RegisterLoadedBundle(info, platform::engine::AssetBundle::LoadFromContents(*contents));
}

void PutInMemory(IAssetBundleStorage& storage, const BundleInfo& info,
                 const std::vector<platform::engine::BundleFileAsset>& assets) {
  std::string error;
  const auto& version = info.ClientVersionInfo();
  auto contents = platform::engine::AssetBundleFile::Read(
      BundleFileFor(info.Name(), info.ClientVersion().ToString(),
                    static_cast<uint32_t>(version.BundleVersion), assets),
      &error);
  if (!contents) throw std::runtime_error("bundle file: " + error);
  storage.RegisterLoadedBundle(info, platform::engine::AssetBundle::LoadFromContents(*contents));
}

void ScriptedBundleLoader::Initialize(std::shared_ptr<IAssetBundleStorage> storageArg,
                                      std::shared_ptr<BundlesFailover> failoverArg,
                                      TextureCompressionType compressionType,
                                      std::string runtimePlatform) {
  storage = std::move(storageArg);
  failover = std::move(failoverArg);
  compression = compressionType;
  platform = std::move(runtimePlatform);
}

platform::engine::Routine ScriptedBundleLoader::LoadAssetBundle(
    std::shared_ptr<BundleRequest> request) {
  const std::string name = request->BundleInfo()->Name();
  // The script is copied, so a test that edits it during an attempt affects only later attempts. A
  // name without a script gets a default one.
  const Script script = scripts[name];
  // Counts from zero: with failingAttempts 2, attempts 0 and 1 fail and the third load succeeds.
  const int attempt = attempts[name]++;
  loadOrder.push_back(name);
  // The guard keeps a reference into the map, which stays valid when other names are inserted
  // while this load is suspended.
  ScriptedLoadGuard guard(aborted[name]);
  // With steps 2 this runs once, sets 0.5 and yields; the second step is counted after the loop.
  // With steps 1 nothing is yielded.
  for (int step = 1; step < script.steps; ++step) {
    ++steps[name];
    request->Progress = script.progressPerStep > 0.0f
                            ? script.progressPerStep * static_cast<float>(step)
                            : static_cast<float>(step) / static_cast<float>(script.steps);
    co_yield {};
  }
  ++steps[name];
  // Set before the outcome, so a scripted failure or throw is not counted as aborted; only
  // destruction at a yield is.
  guard.finished = true;
  if (attempt < script.failingAttempts) {
    if (script.throwInstead) throw std::runtime_error("scripted throw");
    request->Error = script.failure;
    if (request->Error->Path.empty()) {
      request->Error->Path = request->BundleInfo()->ClientVersionInfo().BundlePath;
    }
    co_return;
  }
  request->Progress = 1.0f;
  if (script.intoMemory && storage) {
    if (script.assets.empty()) {
      PutInMemory(*storage, *request->BundleInfo());
    } else {
      PutInMemory(*storage, *request->BundleInfo(), script.assets);
    }
  }
}

}  // namespace bundles::test
