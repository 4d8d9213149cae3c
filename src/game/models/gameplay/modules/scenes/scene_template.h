#pragma once

// What a scene is built from: the scene file to load and the layout inside it.

#include <cstdint>
#include <optional>
#include <string>

#include "json/record.h"

namespace game {

struct SceneTemplate final {
  std::optional<std::string> FileId;  // the scene file
  std::optional<std::string> MapId;   // the layout inside it

  // The model hash: FileId, then MapId.
  int32_t CalcHash() const;

  JSON_RECORD(SceneTemplate, JF(FileId, "i"), JF(MapId, "m"));
};

}  // namespace game
