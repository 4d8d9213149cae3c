// Every template file of the shipped resources folder loads through the engine's resources with
// the client's component registry, holds what the window services and layers rely on, and binds
// only paths that its statically typed views' view models have.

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
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/view_model.h"
#include "core/view_models/window_simple_view_model.h"
#include "core/views/view.h"
#include "core/views/view_components.h"
#include "core/views/window.h"
#include "game/views/common/view_components.h"
#include "game/views/modules/account_links/account_links_components.h"
#include "game/views/modules/death_menu/death_menu_components.h"
#include "game/views/modules/effects/effects_components.h"
#include "game/views/modules/map/popups/map_popup_components.h"
#include "game/views/modules/popups/popup_components.h"
#include "game/views/modules/settings_form/settings_form_components.h"
#include "game/views/modules/support/support_components.h"
#include "game/views/modules/transports/transport_components.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/resource_folder.h"
#include "platform/engine/resources.h"
#include "platform/engine/template_reader.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"
#include "support/shipped_resources.h"
#include "support/views/binding_path_lint.h"
#include "support/views/recording_window.h"
#include "support/views/test_bindings.h"

namespace game {
namespace {

using ::testing::IsEmpty;

// What is wrong with the template at `path` ("Prefabs/Popups/AlertPopup"): an active or scaled
// root; a window template (under the forms' and popups' folders, or holding a window) without
// exactly one IWindow, a tooltip template without exactly one ITooltipWindow.
std::vector<std::string> ShippedTemplateFindings(const platform::engine::GameObject& root,
                                                 std::string_view path) {
  // Findings are collected and not returned at the first one, in the fixed order active, scaled,
  // windows, tooltips. The cases below compare the whole list, so reordering the checks changes
  // their expected results.
  std::vector<std::string> findings;
  if (root.ActiveSelf()) findings.push_back("the root is active");
  if (root.GetTransform().LocalScale() != platform::engine::Vector3::One()) {
    findings.push_back("the root is scaled");
  }
  std::vector<std::shared_ptr<core::IWindow>> windows;
  // The second argument includes inactive objects. A well-formed template has an inactive root,
  // and the case with an inactive "Inner" child expects that child's window to be counted too.
  root.GetComponentsInChildren(windows, true);
  std::vector<std::shared_ptr<core::ITooltipWindow>> tooltips;
  root.GetComponentsInChildren(tooltips, true);
  // The prefixes end in a slash, so a folder whose name merely begins with "Popups" or "Forms"
  // does not fall under the window rule.
  const bool windowFolder =
      path.starts_with("Prefabs/Forms/") || path.starts_with("Prefabs/Popups/");
  const bool tooltipFolder = path.starts_with("Prefabs/Tooltips/");
  // In the window folders the count must be exactly one, so an empty popup gives "0 IWindow
  // components". Elsewhere zero is fine, but once there is a window there may be just one: two
  // under "Prefabs/Other/" are reported as well.
  if ((windowFolder || !windows.empty()) && windows.size() != 1) {
    findings.push_back(std::to_string(windows.size()) + " IWindow components");
  }
  // The same rule for tooltips. A tooltip window may count as an IWindow too: the case with two
  // RecordingTooltipWindow components yields both the "2 IWindow" and the "2 ITooltipWindow"
  // finding.
  if ((tooltipFolder || !tooltips.empty()) && tooltips.size() != 1) {
    findings.push_back(std::to_string(tooltips.size()) + " ITooltipWindow components");
  }
  return findings;
}

// The view models of the binding-path lint's templates: a form with a final inner view model
// (its names are checked) and one that is not final (its names are known at run time only), and
// a panel of its own.
class LintDetailsViewModel final : public core::SimpleViewModel {
 public:
  core::IntProperty Count;
  VIEW_MODEL(LintDetailsViewModel, core::SimpleViewModel, VM_FIELD(Count))
};

// Left open for derivation on purpose of the test: a pointer of this type may hold a derived view
// model with more members, so the path "Loose.Anything" must give no finding. Marking it final
// would change that case.
class LintLooseViewModel : public core::SimpleViewModel {
 public:
  VIEW_MODEL(LintLooseViewModel, core::SimpleViewModel)
};

// Besides its own fields it inherits the window commands of its base class; the case with the path
// "Close" relies on that inherited member being found.
class LintFormViewModel final : public core::WindowSimpleViewModel<core::test::LabelledNavigation> {
 public:
  core::StringProperty Title;
  std::shared_ptr<LintDetailsViewModel> Details = std::make_shared<LintDetailsViewModel>();
  std::shared_ptr<LintLooseViewModel> Loose = std::make_shared<LintLooseViewModel>();
  VIEW_MODEL(LintFormViewModel, core::WindowSimpleViewModel<core::test::LabelledNavigation>,
             VM_FIELD(Title), VM_FIELD(Details), VM_FIELD(Loose))
};

// The base class ties this component to LintFormViewModel at compile time, which is how the lint
// knows the names to check under it. The JSON of the cases refers to it by its class name.
class LintFormWindow final : public core::Window<LintFormViewModel> {
 public:
  ENGINE_COMPONENT(LintFormWindow, Component);
};

// It has a Caption but no Title, the reverse of the form's view model, so a label with the path
// "Title" shows which of the two views the lint resolved it against.
class LintPanelViewModel final : public core::RootSimpleViewModel {
 public:
  core::StringProperty Caption;
  VIEW_MODEL(LintPanelViewModel, core::RootSimpleViewModel, VM_FIELD(Caption))
};

// A plain view and not a window, so a template with this at its root may be placed under another
// view. The last case of the path lint depends on that difference.
class LintPanelView final : public core::View<LintPanelViewModel> {
 public:
  ENGINE_COMPONENT(LintPanelView, Component);
};

class ShippedTemplatesTest : public platform::engine::test::EngineFixture {
 protected:
  // Templates name their components by type, so the types have to be in the shared registry before
  // any test loads or parses one. The qualified and the unqualified RegisterViewComponents are two
  // functions, one of core and one of game, and both sets are needed.
  ShippedTemplatesTest() {
    auto& registry = platform::engine::ComponentRegistry::Shared();
    core::RegisterViewComponents(registry);
    RegisterViewComponents(registry);
    RegisterMapPopupComponents(registry);
    // The window shells the shipped popup templates name.
    RegisterDeathMenuComponents(registry);
    RegisterEffectsComponents(registry);
    RegisterTransportComponents(registry);
    RegisterPopupComponents(registry);
    RegisterAccountLinksComponents(registry);
    RegisterSettingsFormComponents(registry);
    RegisterSupportComponents(registry);
  }

  // The template paths under "Prefabs" of the folder, sorted, without ".json".
  static std::vector<std::string> TemplatePaths(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "Prefabs")) {
      // The recursive walk also yields the folders themselves, which are not templates.
      if (!entry.is_regular_file()) continue;
      auto relative = std::filesystem::relative(entry.path(), folder);
      // Checked before the next line strips the extension. The check does not stop the walk, so a
      // stray file is reported here and its path still lands in the list.
      EXPECT_EQ(relative.extension(), ".json") << relative;
      // The generic form uses forward slashes on every platform, which the folder prefixes in
      // ShippedTemplateFindings need. "Prefabs/Popups/AlertPopup.json" becomes
      // "Prefabs/Popups/AlertPopup", the form in which resources are asked for.
      paths.push_back(relative.replace_extension().generic_string());
    }
    // Directory iteration has no specified order; sorting keeps the order of the failures the same
    // from run to run.
    std::sort(paths.begin(), paths.end());
    return paths;
  }
};

TEST_F(ShippedTemplatesTest, EveryShippedTemplateLoadsAndPassesTheLint) {
  const auto folder = test_support::ShippedResourcesDir();
  // The folder is set before the first Load, which takes paths relative to it.
  platform::engine::ResourceFolder::Set(folder);
  const auto paths = TemplatePaths(folder);
  // Guards against an empty or wrong folder, with which the loop below would have little or
  // nothing to check and the test would pass.
  EXPECT_THAT(paths, ::testing::Contains("Prefabs/BlockUI/BlockUIWindow"));
  for (const auto& path : paths) {
    SCOPED_TRACE(path);
    std::shared_ptr<platform::engine::GameObject> root;
    // A template that throws is recorded as a failure and skipped, so that one run reports the
    // other broken templates as well.
    try {
      root = platform::engine::Resources::Load<platform::engine::GameObject>(path);
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
      continue;
    }
    // Unlike the exception above, a null result ends the whole test, since both lints dereference
    // the root.
    ASSERT_TRUE(root);
    EXPECT_THAT(ShippedTemplateFindings(*root, path), IsEmpty());
    EXPECT_THAT(core::test::BindingPathFindings(*root), IsEmpty());
  }
}

TEST_F(ShippedTemplatesTest, TheLintFindsWhatTheServicesWouldStumbleOver) {
  auto& registry = platform::engine::ComponentRegistry::Shared();
  // The recording windows stand in for real ones: they let the cases below produce any number of
  // IWindow and ITooltipWindow components by type name.
  registry.Register<core::test::RecordingWindow>();
  registry.Register<core::test::RecordingTooltipWindow>();
  // The path matters as much as the JSON, because its folder decides which rule applies: the same
  // kind of inactive, empty root is fine under "Prefabs/BlockUI/" and a finding under
  // "Prefabs/Popups/".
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
    // The JSON is parsed directly, without the resource folder, so these templates need not exist
    // as files.
    const auto root = platform::engine::ReadTemplate(c.json, std::string(c.path) + ".json");
    EXPECT_EQ(ShippedTemplateFindings(*root, c.path), c.findings);
  }
}

TEST_F(ShippedTemplatesTest, TheLintFindsBindingPathsThatTheirViewModelsDoNotHave) {
  auto& registry = platform::engine::ComponentRegistry::Shared();
  // Supplies the binding types that the JSON below names, such as TestTextBinding; reading a case
  // needs them in the registry along with the form and the panel.
  core::test::RegisterTestBindings(registry);
  registry.Register<LintFormWindow>();
  registry.Register<LintPanelView>();
  // The type names in the expected messages are taken from the view models' own descriptions, so
  // they follow a renamed class or namespace.
  const std::string formType = LintFormViewModel::StaticDescription().FullName;
  const std::string detailsType = LintDetailsViewModel::StaticDescription().FullName;
  const std::string panelType = LintPanelViewModel::StaticDescription().FullName;
  // Builds the lint's exact message. The path is the complete one, with any master path in front,
  // while the name is the part that failed: for the path "Details.Cont" the name is "Cont" and the
  // type is that of the inner view model.
  const auto finding = [](const std::string& object, const std::string& path,
                          const std::string& name, const std::string& type) {
    return object + " (TestTextBinding): '" + path + "': no member or inner view model '" + name +
           "' in " + type;
  };
  // A label with the text binding's path, and what else its object holds.
  const auto label = [](const std::string& name, const std::string& path,
                        const std::string& more = "") {
    // The extra text lands inside the components array, right after the binding. It must therefore
    // start with a comma, as the IgnoreMasterPath case does, or be empty.
    return R"({"name": ")" + name + R"(", "components": [{"type": "TestTextBinding", "Path": ")" +
           path + R"("})" + more + "]}";
  };
  const auto form = [](const std::string& children) {
    // The object is named "Form", which is why the expected findings begin with "Form/". The
    // children are pasted in as text, so a caller with several has to join them with commas.
    return R"({"name": "Form", "active": false, "components": [{"type": "LintFormWindow"}],
               "children": [)" +
           children + "]}";
  };
  // A group of labels under a master path.
  const auto group = [](const std::string& master, const std::string& children) {
    // The master path is put in front of the paths of the labels below it: under "Details" a label
    // with "Count" is checked as "Details.Count" and passes, while "Cont" is reported as
    // "Details.Cont".
    return R"({"name": "Group", "components": [{"type": "BindingMasterPath", "MasterPath": ")" +
           master + R"("}], "children": [)" + children + "]}";
  };
  // An item view or a panel view with its labels.
  const auto nested = [](const std::string& name, const std::string& type,
                         const std::string& children) {
    // The type decides what the lint can know about the labels inside: "View" has no static view
    // model, so "Anything" passes under it, whereas "LintPanelView" has its names checked.
    return R"({"name": ")" + name + R"(", "components": [{"type": ")" + type +
           R"("}], "children": [)" + children + "]}";
  };
  struct Case {
    std::string what;
    std::string json;
    std::vector<std::string> findings;
  };
  // In the paths, "#0" is the nearest view, "#1" the one above it and "##" the topmost. So
  // "#1.Titel" under the form itself leads out of the template and is not judged, but from a row
  // inside the form it reaches the form and is reported. "##" is judged when the topmost view is a
  // window and left alone when it is a panel.
  const Case cases[] = {
      {"a member", form(label("Label", "Title")), {}},
      {"a typo",
       form(label("Label", "Titel")),
       {finding("Form/Label", "Titel", "Titel", formType)}},
      {"a command of the base class",
       form(
           R"({"name": "Close", "components": [{"type": "TestCommandBinding", "Path": "Close"}]})"),
       {}},
      {"through a final inner view model",
       form(label("Good", "Details.Count") + "," + label("Bad", "Details.Cont")),
       {finding("Form/Bad", "Details.Cont", "Cont", detailsType)}},
      {"a path ending at an inner view model", form(label("Label", "Details")), {}},
      {"below an inner view model that is not final", form(label("Label", "Loose.Anything")), {}},
      {"a view outside the template", form(label("Label", "#1.Titel")), {}},
      {"the view alone", form(label("Label", "#0")), {}},
      {"a master path",
       form(group("Details", label("Good", "Count") + "," + label("Bad", "Cont"))),
       {finding("Form/Group/Bad", "Details.Cont", "Cont", detailsType)}},
      {"a master path ignored",
       form(group("Details", label("Ignoring", "Title", R"(, {"type": "IgnoreMasterPath"})") + "," +
                                 label("Taking", "Title"))),
       {finding("Form/Group/Taking", "Details.Title", "Title", detailsType)}},
      {"an item view",
       form(nested("Row", "View", label("Item", "Anything") + "," + label("Up", "#1.Titel"))),
       {finding("Form/Row/Up", "#1.Titel", "Titel", formType)}},
      {"a panel view in the window",
       form(nested(
           "Panel", "LintPanelView",
           label("Good", "Caption") + "," + label("Bad", "Title") + "," + label("Up", "#1.Title"))),
       {finding("Form/Panel/Bad", "Title", "Title", panelType)}},
      {"the topmost view, a window",
       form(nested("Row", "View", label("Top", "##.Titel"))),
       {finding("Form/Row/Top", "##.Titel", "Titel", formType)}},
      {"the topmost view of a template that may sit under another view",
       nested("Panel", "LintPanelView", label("Top", "##.Anything")),
       {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto root = platform::engine::ReadTemplate(c.json, "Prefabs/Forms/Lint.json");
    // The whole list is compared, so a case fails on an extra finding just as on a missing one,
    // for example if the correct label beside a wrong one were reported.
    EXPECT_EQ(core::test::BindingPathFindings(*root), c.findings);
  }
}

}  // namespace
}  // namespace game
