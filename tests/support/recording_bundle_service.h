#pragma once

// A bundle service that stands in for the assets side: it records what it is asked, in order,
// and hands out watched loadings that the test drives as the manager's routine would
// (Report(loaded, total) runs the start handler at the first report and the count handler at
// each change; Succeed() and Fail(error) end the loading with the ok or error handler, then the
// complete handler). A loading made while `cachedBundles` holds the loaded name ends with
// success inside Load, as a bundle already on the disk and in memory does. Main thread, like
// the real service; the records may be read from any thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bundles/bundle_manifest.h"
#include "game/models/common/bundles/bundle_service.h"

namespace game::test {

class RecordingBundleService;

class ScriptedBundlesLoading final : public ILoggedBundlesLoading {
 public:
  explicit ScriptedBundlesLoading(RecordingBundleService& service) : _service(service) {}

  ILoggedBundlesLoading& OnStart(std::function<void()> onStart) override {
    _onStart = std::move(onStart);
    return *this;
  }
  ILoggedBundlesLoading& OnOk(std::function<void()> onOk) override {
    _onOk = std::move(onOk);
    return *this;
  }
  ILoggedBundlesLoading& OnProgress(std::function<void(int32_t, int32_t)> onProgress) override {
    _onProgress = std::move(onProgress);
    return *this;
  }
  ILoggedBundlesLoading& OnLoadingProgress(
      std::function<void(float, int64_t, int64_t)> onLoadingProgress) override {
    _onLoadingProgress = std::move(onLoadingProgress);
    return *this;
  }
  ILoggedBundlesLoading& OnComplete(std::function<void()> onComplete) override {
    _onComplete = std::move(onComplete);
    return *this;
  }
  ILoggedBundlesLoading& OnError(
      std::function<void(const bundles::LoadingFailedError&)> onError) override {
    _onError = std::move(onError);
    return *this;
  }
  void LoadRequired() override;
  void Warmup() override;
  void Load(std::string_view name, bundles::DownloadPriority priority) override;
  bool IsFailed() const override { return _failed; }

  // The manager's progress report.
  void Report(int32_t loaded, int32_t total) {
    if (!_started) {
      _started = true;
      if (_onStart) _onStart();
    }
    if (loaded == _loaded) return;
    _loaded = loaded;
    if (_onProgress) _onProgress(loaded, total);
  }
  void Succeed() { End(std::nullopt); }
  void Fail(bundles::LoadingFailedError error) {
    _failed = true;
    End(std::move(error));
  }

 private:
  void End(std::optional<bundles::LoadingFailedError> error) {
    // Taken out first: a handler may drop the last reference to this loading.
    auto onOk = std::move(_onOk);
    auto onError = std::move(_onError);
    auto onComplete = std::move(_onComplete);
    if (error) {
      if (onError) onError(*error);
    } else if (onOk) {
      onOk();
    }
    if (onComplete) onComplete();
  }

  RecordingBundleService& _service;
  std::function<void()> _onStart;
  std::function<void()> _onOk;
  std::function<void(int32_t, int32_t)> _onProgress;
  std::function<void(float, int64_t, int64_t)> _onLoadingProgress;
  std::function<void()> _onComplete;
  std::function<void(const bundles::LoadingFailedError&)> _onError;
  bool _started = false;
  bool _failed = false;
  int32_t _loaded = -1;
};

class RecordingBundleService final : public IBundleService {
 public:
  std::optional<std::string> GetManifestHash() override {
    Note("GetManifestHash");
    return manifestHash;
  }
  void SetManifest(const std::string& cdnUrl, const std::optional<std::string>& /*manifest*/,
                   const std::optional<std::string>& hash) override {
    Note("SetManifest " + cdnUrl + " " + hash.value_or(""));
  }
  void SetFailoverSettings(const NetworkFailoverSettings& settings) override {
    Note("SetFailoverSettings");
    failover = settings;
  }
  void SetMaxInProcessingFor(bundles::LoadingLayer layer, int32_t max) override {
    Note("SetMaxInProcessingFor " + std::string(bundles::ToString(layer)) + " " +
         std::to_string(max));
  }
  void ResetSetMaxInProcessing(bundles::LoadingLayer layer) override {
    Note("ResetSetMaxInProcessing " + std::string(bundles::ToString(layer)));
  }
  void LoadCachedManifest(const std::string& cdnUrl) override {
    Note("LoadCachedManifest " + cdnUrl);
  }
  bool IsBundleDownloaded(std::string_view assetUrl) override {
    return cachedBundles.count(std::string(assetUrl)) != 0;
  }
  std::optional<int64_t> GetRequiredBundlesSize() override { return requiredBundlesSize; }
  std::shared_ptr<ILoggedBundlesLoading> WatchProgress() override {
    auto loading = std::make_shared<ScriptedBundlesLoading>(*this);
    std::lock_guard lock(_mutex);
    _loadings.push_back(loading);
    return loading;
  }
  void Unload() override { Note("Unload"); }
  void Unload(std::string_view bundleName) override { Note("Unload " + std::string(bundleName)); }
  void LoadDescriptors() override { Note("LoadDescriptors"); }
  std::vector<std::string> GetAllLoadedBundlesNames() override { return loadedNames; }

  // "Load <name> <priority>", "LoadRequired", "Warmup", and the other calls by name.
  std::vector<std::string> Calls() const {
    std::lock_guard lock(_mutex);
    return _calls;
  }
  // The loadings handed out, oldest first (kept alive here, as the manager's routine does).
  std::vector<std::shared_ptr<ScriptedBundlesLoading>> Loadings() const {
    std::lock_guard lock(_mutex);
    return _loadings;
  }
  // Drops the loadings and their handlers (which may hold navigations).
  void Reset() {
    std::lock_guard lock(_mutex);
    _loadings.clear();
  }

  void Note(std::string call) {
    std::lock_guard lock(_mutex);
    _calls.push_back(std::move(call));
  }

  std::optional<std::string> manifestHash;
  std::optional<int64_t> requiredBundlesSize;
  std::set<std::string> cachedBundles;
  std::vector<std::string> loadedNames;             // what GetAllLoadedBundlesNames answers
  std::optional<NetworkFailoverSettings> failover;  // the last settings handed over

 private:
  mutable std::mutex _mutex;  // guards the records below
  std::vector<std::string> _calls;
  std::vector<std::shared_ptr<ScriptedBundlesLoading>> _loadings;
};

inline void ScriptedBundlesLoading::LoadRequired() { _service.Note("LoadRequired"); }

inline void ScriptedBundlesLoading::Warmup() { _service.Note("Warmup"); }

inline void ScriptedBundlesLoading::Load(std::string_view name,
                                         bundles::DownloadPriority priority) {
  _service.Note("Load " + std::string(name) + " " + std::string(bundles::ToString(priority)));
  if (_service.IsBundleDownloaded(name)) {
    Report(1, 1);
    Succeed();
  }
}

}  // namespace game::test
