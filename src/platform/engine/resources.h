#pragma once

// The engine's resources: assets by path ("Config/Configs"), held in memory. A path is looked up
// in the registered assets first, then, for a template (a GameObject), in the code builders
// registered by path, then in the further providers in the order they were added; what a
// builder or provider gives is kept as the asset at that path. Main thread by design; the
// registry is locked all the same, for tests that fill it elsewhere (builders and providers run
// outside the lock).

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

#include "platform/engine/data_asset.h"

namespace platform::engine {

class GameObject;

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
  };

  static Registry& Instance();
  static void Put(std::string path, Entry entry);
  static Entry Find(std::string_view path);
  // The builders' and providers' asset at `path`, kept when there is one.
  static Entry Provide(std::string_view path, std::type_index type);
  // Drops every entry of `asset` (a destroyed asset).
  static void Forget(const DataAsset& asset);
};

}  // namespace platform::engine
