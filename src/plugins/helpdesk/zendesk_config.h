#pragma once

// The help desk's settings built into the application ("Config/ZendeskConfig"): the service's
// address, the SDK's application and client ids, a category id and the ticket forms' ids, one
// set for production and one for the sandbox, and the switch that picks one. Without the asset
// a runtime instance is made: the sandbox and no usable settings. Main thread only.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/app/project_configuration_object.h"
#include "json/record.h"

namespace plugins {

enum class BuildEnvironment : int32_t {
  Sandbox = 0,
  Production = 1,
};

class ZendeskConfigData {
 public:
  const std::string& ZendeskSupportUrl() const noexcept { return _zendeskSupportUrl; }
  const std::string& ZendeskSupportAppId() const noexcept { return _zendeskSupportAppId; }
  const std::string& ZendeskSupportClientId() const noexcept { return _zendeskSupportClientId; }
  const std::string& CategoryId() const noexcept { return _categoryId; }
  // Decimal ids separated by "," (blanks around them allowed).
  const std::string& FormIds() const noexcept { return _formIds; }

  JSON_RECORD(ZendeskConfigData, JF(_zendeskSupportUrl), JF(_zendeskSupportAppId),
              JF(_zendeskSupportClientId), JF(_categoryId), JF(_formIds));

 private:
  std::string _zendeskSupportUrl;
  std::string _zendeskSupportAppId;
  std::string _zendeskSupportClientId;
  std::string _categoryId;
  std::string _formIds;
};

// The asset's stored fields.
struct ZendeskConfigFields {
  BuildEnvironment _zendeskEnvironment = BuildEnvironment::Sandbox;
  ZendeskConfigData _productionConfigData;
  ZendeskConfigData _testConfigData;

  JSON_RECORD(ZendeskConfigFields, JF(_zendeskEnvironment), JF(_productionConfigData),
              JF(_testConfigData));
};

// The ids of a FormIds text: split at every ",", each piece trimmed and read as a decimal 64-bit
// integer, in order. A piece that is not one (the single empty piece of an empty text included)
// is base::FormatException naming the asset, never its values.
std::vector<int64_t> ParseFormIds(std::string_view formIds);

class ZendeskConfig final : public core::ProjectConfigurationObject<ZendeskConfig>,
                            public core::IProjectRuntimeConfig,
                            public ZendeskConfigFields {
 public:
  using JsonData = ZendeskConfigFields;

  // The production set when the switch is on Production; the sandbox set for any other value.
  const ZendeskConfigData& Configuration() const noexcept {
    return _zendeskEnvironment == BuildEnvironment::Production ? _productionConfigData
                                                               : _testConfigData;
  }
};

}  // namespace plugins
