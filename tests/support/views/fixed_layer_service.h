#pragma once

// A layer service over roots a test makes: one layer per root, with no cameras and no sorting
// layers. Stands in for the layers root where a test needs only GetLayer to answer.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/views/layer.h"
#include "platform/engine/game_object.h"

namespace core::test {

class FixedLayerService final : public ILayerService {
 public:
  platform::engine::Vector2 ReferenceResolution() const override { return {1920, 1080}; }
  std::vector<Layer>& Layers() override { return layers; }
  std::optional<std::string> GetSortingLayerName(int32_t) override { return std::nullopt; }

  // A layer of `id` over `root`.
  void AddLayer(int32_t id, const std::shared_ptr<platform::engine::GameObject>& root) {
    layers.emplace_back(id,
                        std::static_pointer_cast<platform::engine::Transform>(
                            root->GetTransform().shared_from_this()),
                        std::vector<platform::engine::ObjectRef<platform::engine::Camera>>{});
  }

  std::vector<Layer> layers;
};

}  // namespace core::test
