// Must not compile: a settings record whose part is only declared here, so the walk could not
// tell whether the part is a record to store. Built only by the CTest test
// settings_walk_forward_declared_part_does_not_compile, which expects the walk's sizeof to fail.
#include <memory>

#include "core/models/settings/object_settings_storage.h"
#include "json/record.h"

struct OnlyDeclaredSettingsPart;

struct SettingsWithDeclaredPart {
  static constexpr bool kSetting = true;
  std::shared_ptr<OnlyDeclaredSettingsPart> Part;

  JSON_RECORD(SettingsWithDeclaredPart, JF(Part, "p"));
};

int main() {
  core::ObjectSettingsStorage storage;
  storage.Put(std::make_shared<SettingsWithDeclaredPart>());
  return 0;
}
