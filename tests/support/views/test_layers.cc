/*
 * Builds the whole layer tree on a host and hands it back as one struct. The cameras and layer
 * roots are made first as children of one parent object; then a LayersRoot is added to that parent
 * and its fields are pointed at them. Tests can therefore reach the same objects through the
 * struct or through the LayersRoot.
 */
#include "support/views/test_layers.h"

#include <string>
#include <utility>

namespace core::test {

namespace {

std::shared_ptr<platform::engine::Camera> MakeTestLayerCamera(platform::engine::GameObject& parent,
                                                              std::string name) {
  return platform::engine::GameObject::Create(std::move(name), parent)
      ->AddComponent<platform::engine::Camera>();
}

}  // namespace

TestLayers MakeTestLayers(platform::engine::Host& host) {
  using platform::engine::LayerNames;
  // These names are process-wide rather than per host; ViewFixture's destructor resets them.
  LayerNames::SetLayerName(TestLayers::kGroundLayer, "Ground");
  LayerNames::SetLayerName(TestLayers::kMapLayer, "Map");
  LayerNames::SetLayerName(TestLayers::kMinimapLayer, "Minimap");

  TestLayers layers;
  layers.object = host.CreateObject("Layers");
  layers.groundCamera = MakeTestLayerCamera(*layers.object, "GroundCamera");
  layers.buildGroundCamera = MakeTestLayerCamera(*layers.object, "BuildGroundCamera");
  layers.minimapCamera = MakeTestLayerCamera(*layers.object, "MinimapCamera");
  layers.uiCamera = MakeTestLayerCamera(*layers.object, "UICamera");
  // Each id used with the transform lambda below needs a row here, since the rows are what fill
  // layers.roots.
  const std::pair<LayerId, const char*> names[] = {
      {LayerId::Ground, "Ground"},
      {LayerId::Map, "Map"},
      {LayerId::Forms, "Forms"},
      {LayerId::Minimap, "Minimap"},
      {LayerId::HUD, "HUD"},
      {LayerId::Popups, "Popups"},
      {LayerId::Tooltips, "Tooltips"},
      {LayerId::Adviser, "Adviser"},
      {LayerId::AlertPopups, "AlertPopups"},
      {LayerId::BlockUI, "BlockUI"},
      {LayerId::LoadingScreen, "LoadingScreen"},
      {LayerId::SupportForm, "SupportForm"},
  };
  for (const auto& [id, name] : names) {
    auto root = platform::engine::GameObject::Create(name, *layers.object);
    // Three ids get an engine layer of their own and the other nine share the UI one: Map gets 9,
    // while Forms, HUD and Popups all get 5.
    root->SetLayer(id == LayerId::Ground    ? TestLayers::kGroundLayer
                   : id == LayerId::Map     ? TestLayers::kMapLayer
                   : id == LayerId::Minimap ? TestLayers::kMinimapLayer
                                            : TestLayers::kUiLayer);
    layers.roots[id] = root;
  }
  auto root = layers.object->AddComponent<LayersRoot>();
  // at() throws for an id without a root, so a row left out of the table fails here instead of
  // leaving a null field.
  const auto transform = [&layers](LayerId id) {
    return std::static_pointer_cast<platform::engine::Transform>(
        layers.roots.at(id)->GetTransform().shared_from_this());
  };
  root->_groundRoot = transform(LayerId::Ground);
  root->_groundCamera = layers.groundCamera;
  root->_buildGroundCamera = layers.buildGroundCamera;
  root->_mapRoot = transform(LayerId::Map);
  root->_minimapRoot = transform(LayerId::Minimap);
  root->_minimapCamera = layers.minimapCamera;
  root->_uiCamera = layers.uiCamera;
  root->_hudRoot = transform(LayerId::HUD);
  root->_formsRoot = transform(LayerId::Forms);
  root->_popupsRoot = transform(LayerId::Popups);
  root->_tooltipsRoot = transform(LayerId::Tooltips);
  root->_adviserRoot = transform(LayerId::Adviser);
  root->_loadingScreenRoot = transform(LayerId::LoadingScreen);
  root->_supportFormRoot = transform(LayerId::SupportForm);
  root->_alertPopupsRoot = transform(LayerId::AlertPopups);
  root->_blockUIRoot = transform(LayerId::BlockUI);
  layers.root = root;
  return layers;
}

}  // namespace core::test
