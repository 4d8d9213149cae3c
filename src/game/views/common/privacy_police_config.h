#pragma once

// The project's privacy-policy texts ("Config/PrivacyPoliceConfig"): each item names a text
// asset of the engine's resources by its path, under a language code.

#include <string>
#include <vector>

#include "core/app/project_configuration_object.h"
#include "json/record.h"

namespace game {

namespace PrivacyPolice {

struct TextResource {
  std::string Name;   // the language code ("en")
  std::string Asset;  // the text asset's path ("PrivacyPolicy/en")

  JSON_RECORD(TextResource, JF(Name), JF(Asset));
};

}  // namespace PrivacyPolice

struct PrivacyPoliceConfigData {
  std::vector<PrivacyPolice::TextResource> Items;

  JSON_RECORD(PrivacyPoliceConfigData, JF(Items));
};

class PrivacyPoliceConfig final : public core::ProjectConfigurationObject<PrivacyPoliceConfig>,
                                  public core::IProjectRuntimeConfig,
                                  public PrivacyPoliceConfigData {
 public:
  using JsonData = PrivacyPoliceConfigData;
};

}  // namespace game
