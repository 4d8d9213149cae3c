/*
 * Carries out one load attempt for a bundle request, as a coroutine that yields while it waits.
 * LoadAssetBundle picks the local or the remote routine, steps it, and turns an exception from it
 * into the request's error. The remote routine checks the name and address, downloads or takes the
 * cached build, checks the contents and only then registers the bundle with the storage. Progress,
 * byte counts and errors travel back through the shared request. Initialize and the setters of the
 * URL builders must have run before a load starts.
 */
#include "bundles/asset_bundle_loader.h"

#include <chrono>
#include <exception>
#include <utility>

#include "base/format.h"
#include "base/int_parse.h"
#include "logging/log_manager.h"
#include "platform/engine/asset_bundle.h"
#include "platform/engine/bundle_cache.h"
#include "platform/engine/bundle_download_request.h"
#include "platform/engine/console.h"
#include "platform/engine/file_download.h"
#include "platform/engine/scene_manager.h"

namespace bundles {
namespace {

constexpr std::string_view kLoaderTag = "[Asset Bundles]";
// Accepts the plain bytes and refuses every other encoding, so that Content-Length and the byte
// count can be compared with the bundle's size in the manifest.
constexpr std::string_view kIdentityEncoding = "identity;q=1.0, *;q=0.0";

logging::ILog& AssetBundleLoaderLog() {
  static logging::ILog& log = logging::LogManager::GetLogger("AssetBundleLoader");
  return log;
}

// Compares the lower-case form of the name with the names of all loaded bundles. It is used after
// a load gave no bundle, to tell whether one of that name is in memory already.
bool IsLoadedUnderLowerName(const std::string& name) {
  const std::string lower = platform::engine::BundleCache::LowerName(name);
  for (const auto& bundle : platform::engine::AssetBundle::GetAllLoadedAssetBundles()) {
    if (bundle->Name() == lower) return true;
  }
  return false;
}

// Gives 0 for a header that is absent, empty, not purely digits or too large, so 0 means an
// unknown total and not an empty file.
int64_t ContentLengthOf(const platform::engine::BundleDownloadRequest& download) {
  const auto text = download.GetResponseHeader("Content-Length");
  if (!text) return 0;
  int64_t value = 0;
  for (char c : *text) {
    // The limit is tested before multiplying: a value of at most 922337203685477579 times ten plus
    // nine still fits in 64 bits.
    if (c < '0' || c > '9' || value > (INT64_MAX - 9) / 10) return 0;
    value = value * 10 + (c - '0');
  }
  return text->empty() ? 0 : value;
}

// Why a bundle with checked contents still cannot serve its build: a digest other than the
// manifest's (when it gives one), or a scene that does not read. Empty when it can.
std::string BundleLoadProblem(const platform::engine::AssetBundle& bundle,
                              const std::string& digest) {
  // The digests are compared as text, so the manifest's must use the same letter case as
  // DigestHex.
  if (!digest.empty() && bundle.DigestHex() != digest) return "its digest is not the manifest's";
  for (const std::string& path : bundle.GetAllScenePaths()) {
    const std::optional<std::string> text = bundle.LoadText(path);
    if (!text) return "the scene " + path + " has no text";
    try {
      // The result is dropped; the call is made only to see whether the scene's text parses
      // without throwing.
      platform::engine::SceneManager::ReadSceneDescription(*text, path);
    } catch (const std::exception& e) {
      return std::string("the scene ") + e.what();
    }
  }
  return {};
}

// The code is left empty when the failure came before any download answered, as with a refused
// name or an exception.
LoadingFailedError LoaderFailure(const BundleInfo& info, std::optional<int64_t> code,
                                 std::string message) {
  return LoadingFailedError{info.ClientVersionInfo().BundlePath, code, std::move(message)};
}

}  // namespace

AssetBundleLoader::AssetBundleLoader() {
  RequestProgressChanged.Subscribe([](BundleRequest&) {});
}

// The storage is used without a null check, so it must be given. The failover may be null: then
// there is no delay and the default timeout applies.
void AssetBundleLoader::Initialize(std::shared_ptr<IAssetBundleStorage> storage,
                                   std::shared_ptr<BundlesFailover> failover,
                                   TextureCompressionType compressionType,
                                   std::string runtimePlatform) {
  _storage = std::move(storage);
  _failover = std::move(failover);
  _compressionType = compressionType;
  _runtimePlatform = std::move(runtimePlatform);
}

// Steps the chosen routine by hand instead of handing it on, because this is the place where its
// exceptions are caught. The caller sees a routine that ends normally and finds the failure in the
// request's Error.
platform::engine::Routine AssetBundleLoader::LoadAssetBundle(
    std::shared_ptr<BundleRequest> request) {
  auto inner =
      request->BundleInfo()->IsLocal() ? LoadLocalBundle(request) : LoadRemoteBundle(request);
  while (true) {
    bool more = false;
    try {
      more = inner.MoveNext();
    } catch (const std::exception& e) {
      // An exception leaves `more` false, so the routine ends just below and the failed inner
      // routine is not stepped again.
      request->Error = LoaderFailure(*request->BundleInfo(), std::nullopt, e.what());
    }
    if (!more) co_return;
    // A wait (the delay before a retry) is passed on; anything else lets the frame pass.
    if (inner.Current().Wait()) {
      co_yield inner.Current().Wait();
    } else {
      co_yield {};
    }
  }
}

// The request is taken by value, so the coroutine's frame keeps it, and the bundle info referred
// to below, alive across the yields.
platform::engine::Routine AssetBundleLoader::LoadLocalBundle(
    std::shared_ptr<BundleRequest> request) {
  const BundleInfo& info = *request->BundleInfo();
  // Checked before the URL is built, so a name that is not plain never becomes part of a file
  // path.
  if (!platform::engine::BundleCache::IsValidName(info.Name())) {
    request->Error = LoaderFailure(info, std::nullopt, "Invalid bundle name");
    co_return;
  }
  const std::string url = _localUrlBuilder->Build(info);
  AssetBundleLoaderLog().DebugFormat("{1} Loading \"{0}\" from \"{2}\".", info.Name(), kLoaderTag,
                                     url);
  const auto load = platform::engine::AssetBundle::LoadFromFileAsync(url);
  while (!load->IsDone()) {
    request->Progress = load->Progress();
    co_yield {};
  }
  AssetBundleLoaderLog().DebugFormat("{1} \"{0}\" loading finished.", info.Name(), kLoaderTag);
  if (load->assetBundle()) {
    _storage->RegisterLoadedBundle(info, load->assetBundle());
    co_return;
  }
  AssetBundleLoaderLog().WarnFormat("{1} LoadLocalBundle return NULL for {0}", info.Name(),
                                    kLoaderTag);
  // The first value in the message is the answer of the lookup, True or False, and not the
  // bundle's name.
  AssetBundleLoaderLog().WarnFormat("{1} LoadLocalBundle bundle exist in loaded list: {0}",
                                    IsLoadedUnderLowerName(info.Name()) ? "True" : "False",
                                    kLoaderTag);
  AssetBundleLoaderLog().Error("[Asset Bundles] LoadLocalBundle return NULL");
}

platform::engine::Routine AssetBundleLoader::LoadRemoteBundle(
    std::shared_ptr<BundleRequest> request) {
  const BundleInfo& info = *request->BundleInfo();
  // Attempt counts from 0, so the first try starts at once. The failover's delay is in
  // milliseconds: 1500 becomes a wait of 1.5 seconds.
  if (request->Attempt > 0) {
    const int32_t delay = _failover ? _failover->FetchDelay(request->Attempt) : 0;
    if (delay > 0) {
      co_yield std::make_shared<platform::engine::WaitSecondsRealtime>(static_cast<float>(delay) /
                                                                       1000.0f);
    }
  }
  if (!platform::engine::BundleCache::IsValidName(info.Name())) {
    request->Error = LoaderFailure(info, std::nullopt, "Invalid bundle name");
    co_return;
  }
  // What the bundle file must say about itself, taken from the manifest entry and the settings
  // given to Initialize. The cached load and the download are both handed the same expectation.
  platform::engine::BundleFileHeader expected;
  expected.Name = info.Name();
  expected.VersionKey = info.ClientVersion().ToString();
  expected.BundleVersion = static_cast<uint32_t>(info.ClientVersionInfo().BundleVersion);
  expected.Platform = _runtimePlatform;
  expected.Compression = std::string(ToString(_compressionType));
  if (!_urlBuilder || !platform::engine::IsAllowedDownloadAddress(_urlBuilder->CdnBaseUrl())) {
    // Nothing is asked of a refused address; a verified cached build stays usable.
    if (platform::engine::BundleCache::IsVersionCached(info.Name(), info.GetHash128())) {
      auto bundle =
          platform::engine::BundleCache::LoadVerified(info.Name(), info.GetHash128(), expected);
      // The cache is asked again after the load. No bundle but a version still cached counts as
      // success with nothing registered; if the version is gone as well, the request fails with
      // the address error below.
      if (bundle ||
          platform::engine::BundleCache::IsVersionCached(info.Name(), info.GetHash128())) {
        request->Progress = 1.0f;
        request->FromCache = true;
        if (bundle) _storage->RegisterLoadedBundle(info, bundle);
        co_return;
      }
    }
    request->Error = LoaderFailure(info, std::nullopt, "Invalid bundle address");
    co_return;
  }
  const std::string url = _urlBuilder->Build(info);
  const std::string& digest = info.ClientVersionInfo().Digest;
  // A cached build that does not load is moved aside and fetched once more in the same attempt.
  for (bool again = false;; again = true) {
    AssetBundleLoaderLog().DebugFormat("{1} Loading \"{0}\" from \"{2}\".", info.Name(), kLoaderTag,
                                       url);
    // Each round needs a new request object; the second round differs only in what the cache holds
    // by then.
    auto download = std::make_unique<platform::engine::BundleDownloadRequest>(
        url, info.Name(), info.GetHash128(), expected);
    download->SetRequestHeader("Accept-Encoding", kIdentityEncoding);
    download->SetExpectedDigest(digest);
    // The timeout may depend on the attempt and on the bundle's size, so it is worked out for each
    // request.
    const int32_t timeout = _failover ? _failover->FetchTimeout(request->Attempt, info.Size())
                                      : BundlesFailover::DefaultTimeout;
    download->SetTimeout(timeout);
    // Both numbers are shifted to count from one and to include the first try: Attempt 0 with 3
    // further attempts is passed as 1 of 4.
    download->SetAttempt(request->Attempt + 1, (_failover ? _failover->MaxAttempts() : 0) + 1);
    const std::string fileName = BundleFileNameWithoutExtension(url);
    platform::engine::Console::Warning(
        base::Format("[Bundle-L]         '{0}' ,   timeout:  {1}  s, bundle size: {2} KB.",
                     fileName, timeout, info.Size() / 1000));
    const auto started = std::chrono::steady_clock::now();
    download->Send();
    while (!download->IsDone()) {
      // Until there is some progress the request keeps its earlier figures.
      if (download->Progress() > 0) {
        request->Progress = download->Progress();
        request->DownloadedBytes = download->DownloadedBytes();
        request->TotalBytes = ContentLengthOf(*download);
      }
      co_yield {};
    }
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                             std::chrono::steady_clock::now() - started)
                             .count();
    // Errors are handled before the code is read as a sign of the source, since a code of 0 means
    // "from the cache" only for a download without an error.
    const int64_t code = download->ResponseCode();
    if (!download->Error().empty()) {
      AssetBundleLoaderLog().WarnFormat("[Bundle-E]         {1} \"{0}\" was not loaded: {2} - {3}",
                                        info.Name(), kLoaderTag, code, download->Error());
      AssetBundleLoaderLog().Error("Asset bundle was not loaded with error");
      request->Error = LoaderFailure(info, code, download->Error());
      co_return;
    }
    platform::engine::Console::Warning(
        base::Format("[Bundle-D]         '{0}' ,   loaded time {1} ms.", fileName,
                     static_cast<int64_t>(elapsed)));
    request->Progress = 1.0f;
    request->FromCache = code == 0;
    AssetBundleLoaderLog().DebugFormat("{1} Loaded \"{0}\" from \"{2}\" ({3}).", info.Name(),
                                       kLoaderTag, url, request->FromCache ? "Cached" : "");
    if (!request->FromCache) {
      request->DownloadedBytes = download->DownloadedBytes();
      request->TotalBytes = ContentLengthOf(*download);
      // A different size is only logged and does not fail the load; a manifest size of 0 means
      // unknown and skips the comparison.
      if (info.Size() != 0 && request->DownloadedBytes != info.Size()) {
        AssetBundleLoaderLog().WarnFormat("{1} {0} has {2} bytes, the manifest says {3}",
                                          info.Name(), kLoaderTag, request->DownloadedBytes,
                                          info.Size());
      }
    }
    const auto& bundle = download->assetBundle();
    if (!bundle) {
      // No bundle and no error is accepted when one of that name is already in memory: the request
      // ends without an error and nothing is registered again. Otherwise it fails with an empty
      // message.
      if (IsLoadedUnderLowerName(info.Name())) {
        AssetBundleLoaderLog().WarnFormat("{1} {0} bundle is already loaded and requested again",
                                          info.Name(), kLoaderTag);
      } else {
        request->Error = LoaderFailure(info, code, std::string());
        AssetBundleLoaderLog().WarnFormat("{1} {0} was downloaded but asset bundle is null",
                                          info.Name(), kLoaderTag);
        AssetBundleLoaderLog().Error("Asset bundle was downloaded but is null");
      }
      co_return;
    }
    // Registration waits for this check, so the storage is not handed a bundle whose digest or
    // scenes are wrong.
    std::string problem = BundleLoadProblem(*bundle, digest);
    if (problem.empty()) {
      _storage->RegisterLoadedBundle(info, bundle);
      co_return;
    }
    // Its file stays aside, out of the cache, so that no later start meets it again.
    bundle->Unload(true);
    // An empty result means the file could not be moved. That changes only the log text; the
    // decision below is the same.
    const auto aside =
        platform::engine::BundleCache::MoveVersionAside(info.Name(), info.GetHash128());
    const std::string moved = aside ? aside->string() : std::string("(not moved)");
    // Only a cached build in the first round gets another go. The loop's step then sets `again`,
    // so there are at most two rounds: a second bad build, cached or downloaded, ends in the error
    // below.
    if (request->FromCache && !again) {
      AssetBundleLoaderLog().WarnFormat(
          "{1} Cached bundle {0} does not load ({2}): moved aside to {3}, downloading it again",
          info.Name(), kLoaderTag, problem, moved);
      // Progress was set to 1 when the cached build arrived, so it starts over for the download.
      request->Progress = 0.0f;
      continue;
    }
    AssetBundleLoaderLog().WarnFormat("{1} Bundle {0} does not load ({2}): moved aside to {3}",
                                      info.Name(), kLoaderTag, problem, moved);
    request->Error = LoaderFailure(info, code, "The bundle does not load: " + problem);
    co_return;
  }
}

// Blocks the caller until each local bundle has been tried. One that fails is logged and the rest
// still load. The local URL builder must have been set before.
void AssetBundleLoader::LoadLocalBundlesSync() {
  for (const auto& info : _storage->GetLocalBundleInfos()) {
    if (_storage->HasInMemory(*info)) continue;
    std::shared_ptr<platform::engine::AssetBundle> bundle;
    // A refused name leaves `bundle` null and so is logged in the same way as a file that did not
    // load.
    if (platform::engine::BundleCache::IsValidName(info->Name())) {
      const std::string url = _localUrlBuilder->Build(*info);
      AssetBundleLoaderLog().DebugFormat("{1} Loading sync \"{0}\" from \"{2}\".", info->Name(),
                                         kLoaderTag, url);
      bundle = platform::engine::AssetBundle::LoadFromFile(url);
    }
    if (bundle) {
      _storage->RegisterLoadedBundle(*info, bundle);
    } else {
      AssetBundleLoaderLog().WarnFormat("{1} \"{0}\" was not loaded", info->Name(), kLoaderTag);
      AssetBundleLoaderLog().Error("Bundle was not loaded");
    }
  }
}

}  // namespace bundles
