#pragma once

// The view fixture with what the window and tooltip services pull: the start scene's view layers
// (TestLayers, in the layer service's slot) and a resource manager on the kept object "App" (in
// its slot), the recording windows registered, and templates of recording windows registered by
// code. RecordedWindowCalls() is emptied at the start.

#include <memory>
#include <optional>
#include <string>

#include "core/views/services/resource_manager.h"
#include "support/scoped_service.h"
#include "support/views/recording_window.h"
#include "support/views/test_layers.h"
#include "support/views/view_fixture.h"

namespace core::test {

// What a template of RegisterWindowTemplate holds.
struct WindowTemplateShape {
  bool window = true;  // a RecordingWindow (or a RecordingTooltipWindow with tooltip)
  bool tooltip = false;
  bool canvas = true;  // a Canvas and a UiInputReceiver on a child "Body"
  bool failCreate = false;
};

class WindowServicesFixture : public ViewFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A template named after the path's last part, registered at `path`.
  static void RegisterWindowTemplate(const std::string& path, WindowTemplateShape shape = {});

  TestLayers testLayers;
  std::shared_ptr<ResourceManager> resources;

 private:
  std::optional<ScopedService<ILayerService>> _layersSlot;
  std::optional<ScopedService<ResourceManager>> _resourcesSlot;
};

}  // namespace core::test
