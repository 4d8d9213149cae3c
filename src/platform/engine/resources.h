#pragma once

// The engine's resources: assets by path ("Config/Configs"), held in memory. A path is looked up
// in the registered assets first, then, for a template (a GameObject), in the code builders
// registered by path and in the resources folder ("<path>.json", ResourceFolder::LoadTemplate,
// whose FormatException Load passes on), then in the further providers in the order they were
// added; what a builder, the folder or a provider gives is kept as the asset at that path. Main
// thread by design; the registry is locked all the same, for tests that fill it elsewhere (builders
// and providers run outside the lock).

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/engine/async_operation.h"
#include "platform/engine/data_asset.h"

namespace platform::engine {

class GameObject;

// An asset loaded over frames: done at the host's step of the frame after the request (progress
// 0, then 1), with the asset of the asked type or none (also when the load threw: the console
// has the error).
class ResourceRequest final : public AsyncOperation {
 public:
  ResourceRequest(std::string path, std::type_index type) : _path(std::move(path)), _type(type) {}
  const std::string& Path() const { return _path; }
  const std::shared_ptr<void>& Asset() const { return _asset; }
  template <class T>
  std::shared_ptr<T> AssetAs() const {
    return _type == typeid(T) ? std::static_pointer_cast<T>(_asset) : nullptr;
  }

 private:
  friend class Resources;
  std::string _path;
  std::type_index _type;
  std::shared_ptr<void> _asset;
  uint64_t _askedFrame = 0;
};

// Unloads, at the host's step of the next frame, every asset at a path that nothing else holds.
class UnloadAssetsOperation final : public AsyncOperation {
 public:
  // The paths it unloaded, once done.
  const std::vector<std::string>& Unloaded() const { return _unloaded; }

 private:
  friend class Resources;
  std::vector<std::string> _unloaded;
  uint64_t _askedFrame = 0;
};

class Resources {
 public:
  // Puts `asset` at `path`, in place of what was there; a data asset is enabled.
  template <class T>
  static void Add(std::string path, std::shared_ptr<T> asset) {
    DataAsset* dataAsset = nullptr;
    if constexpr (std::is_base_of_v<DataAsset, T>) dataAsset = asset.get();
    if (dataAsset) dataAsset->Enable();
    Put(std::move(path), Entry{typeid(T), std::move(asset), dataAsset});
  }

  // The asset at `path` when it is exactly of type T; empty otherwise.
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    auto entry = Find(path);
    if (!entry.asset) entry = Provide(path, typeid(T));
    if (!entry.asset || entry.type != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(std::move(entry.asset));
  }

  // The asset at `path` when it is exactly of `type` (for readers that know the type at run time).
  static std::shared_ptr<void> LoadUntyped(std::string_view path, std::type_index type) {
    auto entry = Find(path);
    if (!entry.asset) entry = Provide(path, type);
    if (!entry.asset || entry.type != type) return nullptr;
    return std::move(entry.asset);
  }

  // Builds the template at `path` at its first load: a root in no scene, on which no hook runs.
  // Replaces an earlier builder of that path (a template built already stays until removed).
  using TemplateBuilder = std::function<std::shared_ptr<GameObject>()>;
  static void AddTemplateBuilder(std::string path, TemplateBuilder builder);
  // A provider answers the asset of the asked type at the path, or none.
  using Provider =
      std::function<std::shared_ptr<void>(std::string_view path, std::type_index type)>;
  static void AddProvider(Provider provider);

  // The asset at `path` over frames (see ResourceRequest).
  template <class T>
  static std::shared_ptr<ResourceRequest> LoadAsync(std::string path) {
    return QueueLoad(std::move(path), typeid(T));
  }
  // Forgets every path of an asset (a data asset is also destroyed); a scene object or a
  // component is InvalidOperationException: they go with their objects only.
  static void UnloadAsset(Object& asset);
  // Assets (never templates) at paths that nothing but the registry holds.
  static std::shared_ptr<UnloadAssetsOperation> UnloadUnusedAssets();
  // A garbage collection, counted (no collector runs here).
  static void CollectGarbage();
  static int CollectionCount();
  // The host's step of the pending requests and unloads, once per frame.
  static void StepPending(uint64_t frame);

  // Whether something was at `path`.
  static bool Remove(std::string_view path);
  // Every asset, builder and provider.
  static void Clear();

 private:
  friend class DataAsset;

  struct Entry {
    std::type_index type = typeid(void);
    std::shared_ptr<void> asset;
    DataAsset* dataAsset = nullptr;
  };
  struct Registry {
    std::mutex mutex;
    std::map<std::string, Entry, std::less<>> entries;
    std::map<std::string, TemplateBuilder, std::less<>> builders;
    std::vector<Provider> providers;
    std::vector<std::shared_ptr<ResourceRequest>> requests;
    std::vector<std::shared_ptr<UnloadAssetsOperation>> unloads;
    int collections = 0;
  };

  static Registry& Instance();
  static void Put(std::string path, Entry entry);
  static Entry Find(std::string_view path);
  static std::shared_ptr<ResourceRequest> QueueLoad(std::string path, std::type_index type);
  // The builders' and providers' asset at `path`, kept when there is one.
  static Entry Provide(std::string_view path, std::type_index type);
  // Drops every entry of `asset` (a destroyed asset).
  static void Forget(const DataAsset& asset);
};

}  // namespace platform::engine
