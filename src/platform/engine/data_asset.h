#pragma once

#include <memory>
#include <type_traits>

#include "platform/engine/object.h"

namespace platform::engine {

// An engine data asset. The engine enables it once it exists (made by CreateInstance or added to
// Resources) and disables and destroys it once, when DestroyImmediate is called. A destroyed
// asset is no longer in Resources and counts as gone, though a shared_ptr still holds it.
// Main thread only.
class DataAsset : public Object {
 public:
  DataAsset() = default;

  // OnDisable, OnDestroy and removal from Resources, the first time only.
  void DestroyImmediate();

 protected:
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  void OnDestroyObject() override;

 private:
  friend class Resources;
  template <class T>
  friend std::shared_ptr<T> CreateInstance();

  void Enable();

  bool _enabled = false;
};

// A new asset of type T with default values, enabled.
template <class T>
std::shared_ptr<T> CreateInstance() {
  static_assert(std::is_base_of_v<DataAsset, T>);
  auto asset = std::make_shared<T>();
  static_cast<DataAsset&>(*asset).Enable();
  return asset;
}

}  // namespace platform::engine
