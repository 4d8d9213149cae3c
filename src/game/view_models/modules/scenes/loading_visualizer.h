#pragma once

#include <cstdint>

namespace game {

// What shows a location's bundle download while its scene navigation runs. Main thread.
class ILoadingVisualizer {
 public:
  virtual ~ILoadingVisualizer() = default;
  // The bundle download has started.
  virtual void OnStartLoading() = 0;
  // The bundle is there and the scene load has been requested.
  virtual void OnFinishLoading() = 0;
  // Bundles done and total.
  virtual void SetBundleProgress(int32_t current, int32_t total) = 0;
};

}  // namespace game
