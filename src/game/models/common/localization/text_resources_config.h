#pragma once

// The project's list of named text resources ("Config/TextResourcesConfig"): each item names a
// text asset of the engine's resources by its path.

#include <string>
#include <vector>

#include "core/app/project_configuration_object.h"
#include "json/record.h"

namespace game {

struct TextResource {
  std::string Name;
  std::string Asset;  // the text asset's path ("TextResources/ErrorCodes")

  JSON_RECORD(TextResource, JF(Name), JF(Asset));
};

struct TextResourcesConfigData {
  std::vector<TextResource> Items;

  JSON_RECORD(TextResourcesConfigData, JF(Items));
};

class TextResourcesConfig final : public core::ProjectConfigurationObject<TextResourcesConfig>,
                                  public core::IProjectRuntimeConfig,
                                  public TextResourcesConfigData {
 public:
  using JsonData = TextResourcesConfigData;
};

}  // namespace game
