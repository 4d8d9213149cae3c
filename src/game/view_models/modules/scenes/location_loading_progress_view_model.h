#pragma once

// The switch screen's view of a location's bundle download, as the location navigation's
// visualizer: whether the bundle downloads and the bundles done of the total. Main thread.

#include <cstdint>
#include <string_view>

#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "game/view_models/modules/scenes/loading_visualizer.h"

namespace game {

class LocationLoadingProgressViewModel final : public core::SimpleViewModel,
                                               public ILoadingVisualizer {
 public:
  static constexpr std::string_view DownloadStatusKey = "l10n:switch-scene/download-scene#label";

  core::StringProperty LoadingStatus;
  core::BoolProperty BundlesLoading;
  core::StringProperty ItemsToLoad;
  // Set to 0 when loading starts; nothing sets another value.
  core::DoubleProperty LoadingProgress;
  core::DoubleProperty MaxLoadingProgress{1.0};

  VIEW_MODEL(LocationLoadingProgressViewModel, core::SimpleViewModel, VM_FIELD(LoadingStatus),
             VM_FIELD(BundlesLoading), VM_FIELD(ItemsToLoad), VM_FIELD(LoadingProgress),
             VM_FIELD(MaxLoadingProgress))

  void OnStartLoading() override;
  void OnFinishLoading() override;
  void SetBundleProgress(int32_t current, int32_t total) override;
};

}  // namespace game
