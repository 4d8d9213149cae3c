#include "core/views/wide_screen_fit.h"

#include "platform/engine/screen.h"

namespace core {

void ScreenAspectController::OnCreate() {
  const auto fitter = RatioFitter.Get();
  if (!fitter) return;
  fitter->SetEnabled(false);
  const int height = platform::engine::Screen::Height();
  // A screen without height has no ratio: the fitter stays disabled.
  if (height <= 0) return;
  const double screenRatio =
      static_cast<double>(platform::engine::Screen::Width()) / static_cast<double>(height);
  if (ReferenceAspectRatio < screenRatio) {
    fitter->Mode = platform::engine::AspectMode::FitInParent;
    fitter->AspectRatio = ReferenceAspectRatio;
    fitter->SetEnabled(true);
  }
}

}  // namespace core
