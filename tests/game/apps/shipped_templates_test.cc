// Every template file of the shipped resources folder loads through the engine's resources with
// the client's component registry, and holds what the window services and layers rely on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/view_models/navigation/tooltip_window.h"
#include "core/view_models/navigation/window.h"
#include "core/views/view_components.h"
#include "game/views/common/view_components.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resource_folder.h"
#include "platform/engine/resources.h"
#include "platform/engine/template_reader.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"
#include "support/shipped_resources.h"
#include "support/views/recording_window.h"

namespace game {
namespace {

using ::testing::IsEmpty;

// What is wrong with the template at `path` ("Prefabs/Popups/AlertPopup"): an active or scaled
// root; a window template (under the forms' and popups' folders, or holding a window) without
// exactly one IWindow, a tooltip template without exactly one ITooltipWindow.
std::vector<std::string> ShippedTemplateFindings(const platform::engine::GameObject& root,
                                                 std::string_view path) {
  std::vector<std::string> findings;
  if (root.ActiveSelf()) findings.push_back("the root is active");
  if (root.GetTransform().LocalScale() != platform::engine::Vector3::One()) {
    findings.push_back("the root is scaled");
  }
  std::vector<std::shared_ptr<core::IWindow>> windows;
  root.GetComponentsInChildren(windows, true);
  std::vector<std::shared_ptr<core::ITooltipWindow>> tooltips;
  root.GetComponentsInChildren(tooltips, true);
  const bool windowFolder =
      path.starts_with("Prefabs/Forms/") || path.starts_with("Prefabs/Popups/");
  const bool tooltipFolder = path.starts_with("Prefabs/Tooltips/");
  if ((windowFolder || !windows.empty()) && windows.size() != 1) {
    findings.push_back(std::to_string(windows.size()) + " IWindow components");
  }
  if ((tooltipFolder || !tooltips.empty()) && tooltips.size() != 1) {
    findings.push_back(std::to_string(tooltips.size()) + " ITooltipWindow components");
  }
  return findings;
}

class ShippedTemplatesTest : public platform::engine::test::EngineFixture {
 protected:
  ShippedTemplatesTest() {
    auto& registry = platform::engine::ComponentRegistry::Shared();
    core::RegisterViewComponents(registry);
    RegisterViewComponents(registry);
  }

  // The template paths under "Prefabs" of the folder, sorted, without ".json".
  static std::vector<std::string> TemplatePaths(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "Prefabs")) {
      if (!entry.is_regular_file()) continue;
      auto relative = std::filesystem::relative(entry.path(), folder);
      EXPECT_EQ(relative.extension(), ".json") << relative;
      paths.push_back(relative.replace_extension().generic_string());
    }
    std::sort(paths.begin(), paths.end());
    return paths;
  }
};

TEST_F(ShippedTemplatesTest, EveryShippedTemplateLoadsAndPassesTheLint) {
  const auto folder = test_support::ShippedResourcesDir();
  platform::engine::ResourceFolder::Set(folder);
  const auto paths = TemplatePaths(folder);
  EXPECT_THAT(paths, ::testing::Contains("Prefabs/BlockUI/BlockUIWindow"));
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    std::shared_ptr<platform::engine::GameObject> root;
    try {
      root = platform::engine::Resources::Load<platform::engine::GameObject>(path);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    ASSERT_TRUE(root);
    EXPECT_THAT(ShippedTemplateFindings(*root, path), IsEmpty());
  }
}

TEST_F(ShippedTemplatesTest, TheLintFindsWhatTheServicesWouldStumbleOver) {
  auto& registry = platform::engine::ComponentRegistry::Shared();
  registry.Register<core::test::RecordingWindow>();
  registry.Register<core::test::RecordingTooltipWindow>();
  struct Case {
    const char* path;
    const char* json;
    std::vector<std::string> findings;
  };
  const Case cases[] = {
      {"Prefabs/BlockUI/BlockUIWindow", R"({"active": false})", {}},
      {"Prefabs/BlockUI/BlockUIWindow", R"({})", {"the root is active"}},
      {"Prefabs/BlockUI/BlockUIWindow",
       R"({"active": false, "components": [{"type": "Transform", "localScale": [2, 1, 1]}]})",
       {"the root is scaled"}},
      {"Prefabs/Popups/Empty", R"({"active": false})", {"0 IWindow components"}},
      {"Prefabs/Forms/Empty",
       R"({"active": false, "components": [{"type": "UiInputReceiver"}]})",
       {"0 IWindow components"}},
      {"Prefabs/Tooltips/Empty", R"({"active": false})", {"0 ITooltipWindow components"}},
      {"Prefabs/Popups/One",
       R"({"active": false, "components": [{"type": "RecordingWindow"}]})",
       {}},
      {"Prefabs/Popups/Two",
       R"({"active": false, "components": [{"type": "RecordingWindow"}],
           "children": [{"name": "Inner", "active": false,
                         "components": [{"type": "RecordingWindow"}]}]})",
       {"2 IWindow components"}},
      {"Prefabs/Other/Window",
       R"({"active": false, "children": [{"name": "A", "components": [{"type": "RecordingWindow"}]},
                                          {"name": "B", "components": [{"type": "RecordingWindow"}]}]})",
       {"2 IWindow components"}},
      {"Prefabs/Tooltips/One",
       R"({"active": false, "components": [{"type": "RecordingTooltipWindow"}]})",
       {}},
      {"Prefabs/Tooltips/Two",
       R"({"active": false, "components": [{"type": "RecordingTooltipWindow"},
                                            {"type": "RecordingTooltipWindow"}]})",
       {"2 IWindow components", "2 ITooltipWindow components"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    const auto root = platform::engine::ReadTemplate(c.json, std::string(c.path) + ".json");
    EXPECT_EQ(ShippedTemplateFindings(*root, c.path), c.findings);
  }
}

}  // namespace
}  // namespace game
