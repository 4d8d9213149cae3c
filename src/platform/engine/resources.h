#pragma once

// The engine's resources: assets by path ("Config/Configs"), held in memory. Main thread by
// design; the registry is locked all the same, for tests that fill it elsewhere.

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "platform/engine/data_asset.h"

namespace platform::engine {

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
    if (!entry.asset || entry.type != typeid(T)) return nullptr;
    return std::static_pointer_cast<T>(std::move(entry.asset));
  }

  // Whether something was at `path`.
  static bool Remove(std::string_view path);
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
  };

  static Registry& Instance();
  static void Put(std::string path, Entry entry);
  static Entry Find(std::string_view path);
  // Drops every entry of `asset` (a destroyed asset).
  static void Forget(const DataAsset& asset);
};

}  // namespace platform::engine
