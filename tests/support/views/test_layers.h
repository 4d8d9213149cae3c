#pragma once

// The view layers as the start scene sets them up, on a host: the kept object "Layers" with a
// LayersRoot, its twelve roots (named after their LayerId, on the engine layers "Ground" 8, "Map"
// 9, "Minimap" 10 and "UI" 5), and the ground, build-mode ground, minimap and UI cameras.

#include <map>
#include <memory>

#include "core/view_models/navigation/layer_id.h"
#include "core/views/services/layers_root.h"
#include "platform/engine/camera.h"
#include "platform/engine/game_object.h"
#include "platform/engine/host.h"

namespace core::test {

struct TestLayers {
  static constexpr int kGroundLayer = 8;
  static constexpr int kMapLayer = 9;
  static constexpr int kMinimapLayer = 10;
  static constexpr int kUiLayer = 5;

  std::shared_ptr<platform::engine::GameObject> object;
  std::shared_ptr<LayersRoot> root;
  std::map<LayerId, std::shared_ptr<platform::engine::GameObject>> roots;
  std::shared_ptr<platform::engine::Camera> groundCamera;
  std::shared_ptr<platform::engine::Camera> buildGroundCamera;
  std::shared_ptr<platform::engine::Camera> minimapCamera;
  std::shared_ptr<platform::engine::Camera> uiCamera;
};

TestLayers MakeTestLayers(platform::engine::Host& host);

}  // namespace core::test
