#pragma once

// The client's fixed texts and pictures of the event scene types: the events list shows the
// title and description, the map-event popup the title and short description; the bundle path
// names the event's picture in the asset bundles.

#include <optional>
#include <string>

#include "game/models/gameplay/ids/scenes/scene_type_id.h"

namespace game {

class MapEventConfiguration {
 public:
  std::string TitleKey;
  std::string DescriptionKey;
  std::string ShortDescriptionKey;
  std::string BundleUrl;

  MapEventConfiguration& Title(std::string key);
  MapEventConfiguration& Description(std::string key);
  MapEventConfiguration& ShortDescription(std::string key);
  MapEventConfiguration& Bundle(std::string path);
};

class MapEventConfig {
 public:
  // The configuration of an event scene type; none for any other type.
  static std::optional<MapEventConfiguration> Get(SceneTypeId typeId);
};

}  // namespace game
