/*
 * Adds the layer tree and the resource manager to the view fixture and puts each in its service
 * slot. Both live on the base fixture's host, so they are made after the base SetUp.
 */
#include "support/views/window_services_fixture.h"

#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "support/engine/template_builder.h"

namespace core::test {

void WindowServicesFixture::SetUp() {
  ViewFixture::SetUp();
  auto& registry = platform::engine::ComponentRegistry::Shared();
  registry.Register<RecordingWindow>();
  registry.Register<RecordingTooltipWindow>();
  RecordedWindowCalls().clear();
  testLayers = MakeTestLayers(*host);
  _layersSlot.emplace(testLayers.root);
  resources = host->CreateObject("App")->AddComponent<ResourceManager>();
  _resourcesSlot.emplace(resources);
}

void WindowServicesFixture::TearDown() {
  // The host ends first, while both slots are still filled, so hooks that run as its objects end
  // can still reach these services.
  ViewFixture::TearDown();
  _resourcesSlot.reset();
  _layersSlot.reset();
  resources.reset();
  testLayers = {};
}

void WindowServicesFixture::RegisterWindowTemplate(const std::string& path,
                                                   WindowTemplateShape shape) {
  // "Forms/Shop" gives "Shop"; without a slash rfind returns npos, adding 1 wraps to 0 and the
  // whole path is the name.
  platform::engine::test::TemplateBuilder root(path.substr(path.rfind('/') + 1));
  // A tooltip shape needs window set as well; tooltip alone adds neither component.
  if (shape.window && shape.tooltip) {
    root.With<RecordingTooltipWindow>();
  } else if (shape.window) {
    root.With<RecordingWindow>(
        [fail = shape.failCreate](RecordingWindow& w) { w.FailCreate = fail; });
  }
  if (shape.canvas) {
    root.Child(platform::engine::test::TemplateBuilder("Body")
                   .With<platform::engine::Canvas>()
                   .With<platform::engine::UiInputReceiver>());
  }
  root.RegisterAt(path);
}

}  // namespace core::test
