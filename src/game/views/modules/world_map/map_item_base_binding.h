#pragma once

// The base of the world map's item bindings: an item takes its clicks from a click provider of
// its scene object. Main thread only.

#include "base/event_handlers.h"
#include "core/views/single_binding.h"
#include "game/views/common/colors/button_renderer_highlight.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"

namespace game {

class MapItemBaseBinding : public core::SingleBinding {
 public:
  // Subscribes the item's click handling to the provider's Clicked; an earlier subscription
  // stays.
  void ForceUpdateClickProvider(ButtonRendererHighlight& provider) {
    const platform::engine::ObjectRef<MapItemBaseBinding> self(
        std::static_pointer_cast<MapItemBaseBinding>(shared_from_this()));
    provider.Clicked().Subscribe([self] {
      if (auto item = self.Get()) item->OnClicked();
    });
  }

  ENGINE_COMPONENT(MapItemBaseBinding, core::SingleBinding);

 protected:
  // The item's click handling.
  virtual void OnClicked() {}
};

}  // namespace game
