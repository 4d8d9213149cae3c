#pragma once

// The engine's asset bundles: a checked bundle file held in memory (asset_bundle_file.h), its
// asset names and scene paths, and the assets loaded from it. A loaded bundle is in the
// process-wide list of loaded bundles until it is unloaded; its name is the file's bundle name in
// ASCII lower case, and no two loaded bundles share one. Main thread only.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/engine/asset_bundle_file.h"
#include "platform/engine/async_operation.h"
#include "platform/engine/graphic.h"
#include "platform/engine/object.h"

namespace platform::engine {

class AssetBundle;

// A bundle file loaded over frames: done at the main-thread drain after the request.
class AssetBundleCreateRequest final : public AsyncOperation {
 public:
  const std::shared_ptr<AssetBundle>& assetBundle() const noexcept { return _bundle; }

 private:
  friend class AssetBundle;
  std::shared_ptr<AssetBundle> _bundle;
};

// An asset loaded over frames: done at the main-thread drain after the request.
class AssetBundleRequest final : public AsyncOperation {
 public:
  const std::shared_ptr<Object>& asset() const noexcept { return _asset; }

 private:
  friend class AssetBundle;
  std::shared_ptr<Object> _asset;
};

class AssetBundle final : public Object {
 public:
  // The most bytes a bundle file may have.
  static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 30;

  explicit AssetBundle(BundleFileContents contents);

  // The bundle of the file at `path`, loaded: none when the file is missing, unreadable or fails
  // its checks, and none with the console error "Bundle {0} is already loaded" when a bundle of
  // its name is.
  static std::shared_ptr<AssetBundle> LoadFromFile(const std::filesystem::path& path);
  // The same for contents already checked (a verified download or cache file).
  static std::shared_ptr<AssetBundle> LoadFromContents(BundleFileContents contents);
  static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(std::filesystem::path path);

  static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
  // Unloads every loaded bundle (tests put the process back so).
  static void UnloadAllAssetBundles(bool unloadAllObjects);

  const BundleFileHeader& Header() const noexcept { return _contents.Header; }
  // The file's digest (BundleFileContents::DigestHex).
  std::string DigestHex() const { return _contents.DigestHex(); }
  bool IsLoaded() const noexcept { return _loaded; }

  // The urls of the assets that are not scenes, and of the scenes, in file order.
  std::vector<std::string> GetAllAssetNames() const;
  std::vector<std::string> GetAllScenePaths() const;
  bool Contains(std::string_view name) const;

  // A texture or sprite asset of that url (ASCII case ignored) and exactly that type; none when
  // there is none, its type differs or its payload is malformed. Each call makes a new object.
  std::shared_ptr<Texture> LoadTexture(std::string_view name);
  std::shared_ptr<Sprite> LoadSprite(std::string_view name);
  // The text of a text, template or scene asset (a text asset's leading UTF-8 byte-order mark
  // dropped); none otherwise.
  std::optional<std::string> LoadText(std::string_view name) const;
  std::optional<BundleAssetType> TypeOf(std::string_view name) const;
  // The texture or sprite of that url when `type` is its type, or Object for either; none
  // otherwise.
  std::shared_ptr<Object> LoadAsset(std::string_view name, std::type_index type);
  // The same, handed out at the main-thread drain after the call.
  std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name, std::type_index type);

  // Leaves the list of loaded bundles; with `unloadAllLoadedObjects` every object loaded from
  // the bundle is destroyed. A second call does nothing.
  void Unload(bool unloadAllLoadedObjects);

 private:
  BundleFileContents _contents;
  std::vector<std::weak_ptr<Object>> _loadedObjects;
  uint64_t _loadOrder = 0;  // its key in the loaded table while loaded
  bool _loaded = false;
};

}  // namespace platform::engine
