/*
 * Turns the download callbacks into bindable properties: start and finish switch the loading flag,
 * and each progress step becomes text such as "3 / 12".
 */
#include "game/view_models/modules/scenes/location_loading_progress_view_model.h"

#include "base/format.h"

namespace game {

void LocationLoadingProgressViewModel::OnStartLoading() {
  BundlesLoading.Set(true);
  LoadingProgress.Set(0.0);
}

void LocationLoadingProgressViewModel::OnFinishLoading() {
  BundlesLoading.Set(false);
  LoadingStatus.Set(std::string());
}

void LocationLoadingProgressViewModel::SetBundleProgress(int32_t current, int32_t total) {
  ItemsToLoad.Set(base::Format("{0} / {1}", current, total));
}

}  // namespace game
