// A popup made of the game's binding components, opened through the assembled client's popup
// service: the text dump shows its view model after one frame, and a click on a row runs the
// row's command, whose change the dump shows one frame later.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "core/view_models/command.h"
#include "core/view_models/navigation/popup_navigation.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/string_property.h"
#include "core/view_models/typed_properties.h"
#include "core/view_models/window_simple_view_model.h"
#include "core/views/collection_binding.h"
#include "core/views/view.h"
#include "core/views/view_components.h"
#include "core/views/window.h"
#include "game/views/common/bindings/activity_bindings.h"
#include "game/views/common/bindings/click_bindings.h"
#include "game/views/common/bindings/input_bindings.h"
#include "game/views/common/bindings/multi_value_bindings.h"
#include "game/views/common/bindings/slider_bindings.h"
#include "game/views/common/bindings/text_bindings.h"
#include "game/views/common/view_components.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/resources.h"
#include "platform/engine/screen_text.h"
#include "platform/engine/selectable.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "support/app_assembly.h"
#include "support/views/binding_path_lint.h"
#include "support/views/hand_collection.h"

namespace game {
namespace {

using platform::engine::Color;
using platform::engine::GameObject;

// The name leads to the template that the fixture adds under "Prefabs/Popups/WidgetsProbePopup".
class WidgetsProbeNavigation final : public core::PopupNavigation<WidgetsProbeNavigation> {
 public:
  WidgetsProbeNavigation() : PopupNavigation("WidgetsProbePopup") {}
};

// Declared ahead because rows and owner refer to each other: a row's constructor takes the owner,
// and the owner creates the rows. The row's constructor is defined further down, where the owner's
// properties are known.
class WidgetsProbeViewModel;

class WidgetsProbeRowViewModel final : public core::RootSimpleViewModel {
 public:
  // The owner is kept by reference inside the Pick command and not owned, so it must outlive any
  // click on the row. The owner itself holds the rows.
  WidgetsProbeRowViewModel(WidgetsProbeViewModel& owner, std::string label);

  core::StringProperty Label;
  core::Command<> Pick;
  VIEW_MODEL(WidgetsProbeRowViewModel, core::RootSimpleViewModel, VM_FIELD(Label), VM_FIELD(Pick))
};

class WidgetsProbeViewModel final : public core::WindowSimpleViewModel<WidgetsProbeNavigation> {
 public:
  WidgetsProbeViewModel() {
    Title.Set("Backpack");
    // Three is chosen so that one click, which raises it to 4, changes several widgets at once:
    // the text goes from "x3" to "x4", the badge disappears, and the tint runs past its list of
    // four colours.
    Count.Set(3);
    Volume.Set(3);
    MaxVolume.Set(10);
    // Passing the half-built owner is fine here, because the row's constructor merely stores the
    // reference; the owner's properties are touched later, when Pick runs.
    Rows.SetItems({std::make_shared<WidgetsProbeRowViewModel>(*this, "Sword"),
                   std::make_shared<WidgetsProbeRowViewModel>(*this, "Shield")});
  }

  core::StringProperty Title;
  core::IntProperty Count;
  core::DoubleProperty Volume;
  core::DoubleProperty MaxVolume;
  // Left unset, so the dump shows the input field with an empty text.
  core::StringProperty Name;
  core::test::HandCollection Rows;
  VIEW_MODEL(WidgetsProbeViewModel, core::WindowSimpleViewModel<WidgetsProbeNavigation>,
             VM_FIELD(Title), VM_FIELD(Count), VM_FIELD(Volume), VM_FIELD(MaxVolume),
             VM_FIELD(Name), VM_FIELD(Rows))
};

// The command captures its own copy of the label. It is initialised before the body runs, so the
// body can then move the parameter into the property without emptying the text the command will
// use.
WidgetsProbeRowViewModel::WidgetsProbeRowViewModel(WidgetsProbeViewModel& owner, std::string label)
    : Pick([&owner, label] {
        owner.Title.Set("Picked " + label);
        owner.Count.Set(owner.Count.Value() + 1);
      }) {
  Label.Set(std::move(label));
}

class WidgetsProbeWindow final : public core::Window<WidgetsProbeViewModel> {
 public:
  // Gives the test the view model as a plain pointer, which may be null, hence the check before
  // its use; the window keeps the ownership.
  WidgetsProbeViewModel* Model() const { return ViewModel().get(); }
  ENGINE_COMPONENT(WidgetsProbeWindow, Component);
};

template <class TComponent>
std::shared_ptr<TComponent> AddProbeChild(GameObject& parent, const std::string& name) {
  // Children are added to the parent in the order of the calls, and the dump lists them in that
  // order. The component is returned, and its object is reached through Owner().
  return GameObject::Create(name, parent)->AddComponent<TComponent>();
}

std::shared_ptr<platform::engine::Text> AddProbeText(GameObject& parent, const std::string& name) {
  return AddProbeChild<platform::engine::Text>(parent, name);
}

// The popup's template: title, counter, a badge shown while the count is between 1 and 4, a tint
// picked by the count, a volume slider, a name field and a list of clickable rows.
std::shared_ptr<GameObject> BuildWidgetsProbeTemplate() {
  auto root = GameObject::Create("WidgetsProbePopup");
  // The template itself starts inactive, like the shipped ones; opening the popup is what shows
  // the window.
  root->SetActive(false);
  root->AddComponent<platform::engine::Canvas>();
  root->AddComponent<platform::engine::UiInputReceiver>();
  root->AddComponent<WidgetsProbeWindow>();

  auto title = AddProbeText(*root, "Title");
  auto titleBinding = title->Owner().AddComponent<StringToTextBinding>();
  titleBinding->Path.SetPath("Title");
  titleBinding->TextReceiver = title;

  auto count = AddProbeText(*root, "Count");
  auto countBinding = count->Owner().AddComponent<IntToTextBinding>();
  countBinding->Path.SetPath("Count");
  // The placeholder takes the bound value, so a count of 3 is shown as "x3".
  countBinding->Format = "x{0}";
  countBinding->TextReceiver = count;

  auto badge = AddProbeText(*root, "Badge");
  badge->SetText("new");
  // The binding sits on an object of its own and not on the badge, so the object that carries it
  // stays active when the badge is switched off.
  auto badgeBinding = AddProbeChild<IntActivityBinding>(*root, "BadgeBinding");
  badgeBinding->Path.SetPath("Count");
  // The upper bound does not count as between: 3 lies inside 0 and 4 and shows the badge, while 4
  // hides it, as the second dump expects.
  badgeBinding->CompareTypes = CompareTypes::BetweenTwoValues;
  badgeBinding->Reference = 0;
  badgeBinding->SecondReference = 4;
  badgeBinding->ActivityTarget = badge->Owner().shared_from_this();

  auto tint = AddProbeChild<platform::engine::Image>(*root, "Tint");
  auto tintBinding = tint->Owner().AddComponent<MultiColorBinding>();
  tintBinding->Path.SetPath("Count");
  tintBinding->GraphicsReceiver = tint;
  // The count is the index, starting from zero: 3 picks the fourth colour, blue, and 4 is beyond
  // the end and gives white.
  tintBinding->Values = {Color{1, 1, 1, 1}, Color{1, 0, 0, 1}, Color{0, 1, 0, 1},
                         Color{0, 0, 1, 1}};

  auto slider = AddProbeChild<platform::engine::Slider>(*root, "Volume");
  auto sliderBinding = slider->Owner().AddComponent<SliderBinding>();
  sliderBinding->Slider = slider;
  // Value and maximum are bound to two separate properties, 3 and 10; the lower end is not bound
  // and shows as 0, so the dump reads "3 [0..10]".
  sliderBinding->ValuePath.SetPath("Volume");
  sliderBinding->MaxValuePath.SetPath("MaxVolume");

  auto field = AddProbeChild<platform::engine::InputField>(*root, "Name");
  auto fieldBinding = field->Owner().AddComponent<StringInputBinding>();
  fieldBinding->Path.SetPath("Name");
  fieldBinding->InputReceiver = field;

  auto rows = GameObject::Create("Rows", *root);
  // A pattern for the list rows. It stays inactive and does not appear in the dump; what appears
  // are the two rows made from it below "Rows", named by their index.
  auto row = GameObject::Create("Row", *root);
  row->SetActive(false);
  row->AddComponent<platform::engine::RectTransform>();
  // A view without a view model type of its own, which receives the item of its row. That is why
  // "Label" and "Pick" below are names of the row's view model and not of the popup's.
  row->AddComponent<core::View<>>();
  auto label = row->AddComponent<platform::engine::Text>();
  auto labelBinding = row->AddComponent<StringToTextBinding>();
  labelBinding->Path.SetPath("Label");
  labelBinding->TextReceiver = label;
  row->AddComponent<OnClickBinding>()->Path.SetPath("Pick");
  // The binding fills the separate "Rows" object, so its children are exactly the item rows and
  // the test can pick one by index.
  auto rowsBinding = rows->AddComponent<core::CollectionBinding>();
  rowsBinding->Path.SetPath("Rows");
  rowsBinding->Template = row;
  return root;
}

class WidgetsWindowTest : public ::testing::Test {
 protected:
  WidgetsWindowTest() {
    // The assembly, being a member, is constructed before this body runs, so the registration is
    // added on top of what the assembly set up. The test starts the app only after this.
    platform::engine::ComponentRegistry::Shared().Register<WidgetsProbeWindow>();
    platform::engine::Resources::AddTemplateBuilder("Prefabs/Popups/WidgetsProbePopup",
                                                    &BuildWidgetsProbeTemplate);
  }

  // The lines of the dump below the popup's own line.
  std::vector<std::string> PopupLines() {
    const std::string dump = platform::engine::ScreenText::Dump(assembly.Host());
    std::vector<std::string> lines;
    bool inside = false;
    std::size_t start = 0;
    while (start < dump.size()) {
      const std::size_t end = dump.find('\n', start);
      // For a last line without a line break, end is npos and the length becomes very large;
      // substr cuts it to the rest of the dump, and the next line then ends the loop.
      const std::string line = dump.substr(start, end - start);
      start = end == std::string::npos ? dump.size() : end + 1;
      // The line naming the window starts the section but is left out of it; continue also keeps
      // it from being taken for the next canvas.
      if (line.find("(WidgetsProbeWindow)") != std::string::npos) {
        inside = true;
        continue;
      }
      // A following canvas begins at the first column and ends the section, while the popup's own
      // contents are indented and do not match.
      if (inside && line.rfind("canvas ", 0) == 0) break;
      if (inside) lines.push_back(line);
    }
    return lines;
  }

  test::AppAssembly assembly;
};

TEST_F(WidgetsWindowTest, ThePopupShowsItsViewModelAndARowClickChangesItOneFrameLater) {
  ASSERT_TRUE(assembly.RunUntil(core::AppUpdateState::Loop));
  auto navigation = std::make_shared<WidgetsProbeNavigation>();
  navigation->Open();
  assembly.RunFrame();
  ASSERT_TRUE(navigation->IsOpened());
  // The complete list is compared, order and indentation included, so an extra line such as the
  // inactive row pattern would fail as well.
  EXPECT_THAT(PopupLines(),
              ::testing::ElementsAre("    text Title \"Backpack\"", "    text Count \"x3\"",
                                     "    text Badge \"new\"", "    image Tint sprite none",
                                     "    slider Volume 3 [0..10]", "    input Name \"\" unfocused",
                                     "      0 (View<void>)", "      text 0 \"Sword\"",
                                     "      1 (View<void>)", "      text 1 \"Shield\""));
  auto rows = assembly.Host().FindObject("Rows");
  ASSERT_TRUE(rows);
  // "Rows" is a direct child of the template's root, so its parent is the object that carries the
  // window.
  auto window = rows->Parent()->GetComponent<WidgetsProbeWindow>();
  ASSERT_TRUE(window && window->Model());
  auto tint = rows->Parent()->GetComponentInChildren<platform::engine::Image>();
  ASSERT_TRUE(tint);
  EXPECT_EQ(tint->GraphicColor, (Color{0, 0, 1, 1}));

  ASSERT_EQ(rows->GetTransform().ChildCount(), 2u);
  // Child 1 is the second item, "Shield", so the expected title proves that the click ran the
  // command of that row and not of the first.
  platform::engine::PointerEvents::Click(rows->GetTransform().GetChild(1).Owner());
  assembly.RunFrame();  // the command's handler runs; its change is delivered in the next frame
  EXPECT_EQ(window->Model()->Title.Value(), "Picked Shield");
  // Between the two frames the view model has the new title while the text still shows the old
  // one; this pins the delay of one frame.
  EXPECT_THAT(PopupLines(), ::testing::Contains("    text Title \"Backpack\""));
  assembly.RunFrame();
  // With the count at 4 the badge line is gone entirely, since inactive objects are not dumped;
  // the rows, the slider and the input field are unchanged.
  EXPECT_THAT(PopupLines(),
              ::testing::ElementsAre("    text Title \"Picked Shield\"", "    text Count \"x4\"",
                                     "    image Tint sprite none", "    slider Volume 3 [0..10]",
                                     "    input Name \"\" unfocused", "      0 (View<void>)",
                                     "      text 0 \"Sword\"", "      1 (View<void>)",
                                     "      text 1 \"Shield\""));
  EXPECT_EQ(tint->GraphicColor, (Color{1, 1, 1, 1}));  // 4 is past the list: the fallback
}

TEST(WidgetsProbeTemplateTest, EveryComponentIsRegisteredAndEveryPathNamesAMember) {
  // The registry is shared by the process, so its contents are saved here and put back at the end.
  // The checks in between are not fatal, so the restoring line is reached even when one of them
  // fails.
  platform::engine::ComponentRegistry::Contents saved =
      platform::engine::ComponentRegistry::Shared().Save();
  auto& registry = platform::engine::ComponentRegistry::Shared();
  core::RegisterViewComponents(registry);
  RegisterViewComponents(registry);
  const auto root = BuildWidgetsProbeTemplate();
  std::vector<std::shared_ptr<platform::engine::Component>> components;
  root->GetComponentsInChildren(components, true);
  for (const auto& component : components) {
    // The probe window is a type of this test and is not registered by the two calls above, so it
    // is left out of the check.
    if (std::dynamic_pointer_cast<WidgetsProbeWindow>(component)) continue;
    // Dereferenced first so that typeid gives the concrete component class, which is the key for
    // the lookup in the registry.
    const auto& value = *component;
    EXPECT_TRUE(registry.Find(std::type_index(typeid(value)))) << typeid(value).name();
  }
  // Catches a misspelt path in the template, which would otherwise show up only as a wrong or
  // empty widget in the dump.
  EXPECT_THAT(core::test::BindingPathFindings(*root), ::testing::IsEmpty());
  registry.Restore(std::move(saved));
}

}  // namespace
}  // namespace game
