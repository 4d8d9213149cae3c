/*
 * Checks the text dump of the screen, which lists canvases in drawing order and, under each, the
 * visible elements in hierarchy order. The helpers build windows, texts and buttons under the
 * fixture's host, and the tests compare the entire dump, so a change of spacing, order or number
 * format fails them. The last test pins the number and quoting forms that the dump's lines use.
 */
#include "platform/engine/screen_text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/camera.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/screen.h"
#include "platform/engine/selectable.h"
#include "platform/engine/text.h"
#include "support/engine/engine_fixture.h"

namespace platform::engine {
namespace {

// A window as the view framework shows it: its object's name and its type.
class DumpWindow final : public Component, public IScreenText {
 public:
  // The line joins the object's name and this type, as in "TestForm (TestFormWindow)".
  explicit DumpWindow(std::string type) : _type(std::move(type)) {}
  std::string ScreenTextLine() const override { return Name() + " (" + _type + ")"; }

 private:
  std::string _type;
};

class ScreenTextTest : public test::EngineFixture {
 protected:
  ScreenTextTest() {
    // The position in this list is the drawing order: Forms before Popups, whatever order the
    // windows are made in.
    SortingLayers::SetNames({"Default", "Forms", "Popups"});
    camera = host->CreateObject("UICamera")->AddComponent<Camera>();
  }

  // A window with its own canvas on the sorting layer, input on or off.
  std::shared_ptr<GameObject> AddWindow(const std::string& name, const std::string& type,
                                        const std::string& layer, bool input) {
    // Made through the host, so the window is a root of the world that the dump walks.
    auto window = host->CreateObject(name);
    auto canvas = window->AddComponent<Canvas>();
    canvas->SortingLayerName = layer;
    canvas->WorldCamera = camera;
    // A disabled receiver does not hide the window; it turns the ending of its buttons' lines from
    // "input" into "no-input".
    window->AddComponent<UiInputReceiver>()->SetEnabled(input);
    window->AddComponent<DumpWindow>(type);
    return window;
  }

  // The local handle to the object ends with this function; the object lives on as a child of its
  // parent.
  static std::shared_ptr<Text> AddText(GameObject& parent, const std::string& name,
                                       const std::string& text) {
    auto object = GameObject::Create(name, parent);
    auto component = object->AddComponent<Text>();
    component->SetText(text);
    return component;
  }

  // The caption is a text on a child object. The dump folds it into the button's line, as in
  // button Sort "Sort", and prints no separate line for the child.
  static std::shared_ptr<Button> AddButton(GameObject& parent, const std::string& name,
                                           const std::string& label) {
    auto object = GameObject::Create(name, parent);
    auto button = object->AddComponent<Button>();
    AddText(*object, "Label", label);
    return button;
  }

  std::shared_ptr<Camera> camera;
};

// The popup holds three kinds of content that must not be printed: an inactive object, a group
// with zero alpha and a disabled component. The form holds one element of each printed kind.
TEST_F(ScreenTextTest, APopupOverAFormShowsOnlyWhatIsVisibleInDrawingOrder) {
  // Made first, drawn last: the popups' sorting layer comes after the forms'.
  auto popup = AddWindow("TestPopup", "TestPopupWindow", "Popups", true);
  AddText(*popup, "Title", "Daily reward");
  AddButton(*popup, "Claim", "Claim");
  auto hidden = GameObject::Create("Hidden", *popup);
  AddText(*hidden, "Secret", "not shown");
  hidden->SetActive(false);
  auto faded = GameObject::Create("Faded", *popup);
  // The alpha belongs to the parent group, so the text beneath disappears although it is itself
  // enabled and active.
  faded->AddComponent<CanvasGroup>()->Alpha = 0.0f;
  AddText(*faded, "Ghost", "not shown either");
  AddText(*popup, "Off", "disabled text")->SetEnabled(false);

  auto form = AddWindow("TestForm", "TestFormWindow", "Forms", false);
  AddText(*form, "Title", "Inventory");
  AddButton(*form, "Sort", "Sort");
  // Rows has nothing to print and gets no line, yet it still counts as a level: its texts are
  // indented by six spaces where the form's direct children have four.
  auto rows = GameObject::Create("Rows", *form);
  AddText(*rows, "0", "Sword");
  // The quotes inside the text come out escaped, so the end of the quoted text stays recognisable.
  AddText(*rows, "1", "Shield \"+1\"");
  auto slider = GameObject::Create("Volume", *form)->AddComponent<Slider>();
  slider->SetRange(0, 10);
  slider->SetValue(2.5f);
  auto image = GameObject::Create("Icon", *form)->AddComponent<Image>();
  image->SpriteRef = std::make_shared<Sprite>("coin", Rect{0, 0, 32, 32});
  // The fill part of the line, "fill 0.25", comes from this type together with the amount set
  // below.
  image->Type = ImageType::Filled;
  image->SetFillAmount(0.25f);
  auto field = GameObject::Create("Name", *form)->AddComponent<InputField>();
  field->SetText("Bob");

  Screen::SetSafeAreaInsets({80, 0, 0, 0});
  EXPECT_EQ(ScreenText::Dump(*host),
            "screen 1920x1080 safe-area 80,0,0,0\n"
            "canvas Forms order 0 camera UICamera\n"
            "  TestForm (TestFormWindow)\n"
            "    text Title \"Inventory\"\n"
            "    button Sort \"Sort\" no-input\n"
            "      text 0 \"Sword\"\n"
            "      text 1 \"Shield \\\"+1\\\"\"\n"
            "    slider Volume 2.5 [0..10]\n"
            "    image Icon sprite coin fill 0.25\n"
            "    input Name \"Bob\" unfocused\n"
            "canvas Popups order 0 camera UICamera\n"
            "  TestPopup (TestPopupWindow)\n"
            "    text Title \"Daily reward\"\n"
            "    button Claim \"Claim\" input\n");
}

// Low is made first but has order 5, so High with order 1 is printed before it. The nested canvas
// with its own sorting leaves High's block and forms another under Forms, ahead of both windows.
TEST_F(ScreenTextTest, SortingOrderThenHierarchyOrderAndANestedCanvasSortingOnItsOwn) {
  auto low = AddWindow("Low", "W", "Popups", true);
  low->GetComponent<Canvas>()->SortingOrder = 5;
  auto high = AddWindow("High", "W", "Popups", true);
  high->GetComponent<Canvas>()->SortingOrder = 1;
  auto nested = GameObject::Create("Nested", *high);
  // This canvas gets no camera of its own, so its block says "camera none" although the window
  // around it has one.
  auto nestedCanvas = nested->AddComponent<Canvas>();
  nestedCanvas->SortingLayerName = "Forms";
  nestedCanvas->OverrideSorting = true;
  AddText(*nested, "Inner", "inside");
  auto plain = GameObject::Create("Plain", *high);
  // Without the override its text stays in High's block, one level deeper than a direct child.
  plain->AddComponent<Canvas>();  // no override: part of its parent
  AddText(*plain, "Part", "part");
  EXPECT_EQ(ScreenText::Dump(*host),
            "screen 1920x1080 safe-area 0,0,0,0\n"
            "canvas Forms order 0 camera none\n"
            "    text Inner \"inside\"\n"
            "canvas Popups order 1 camera UICamera\n"
            "  High (W)\n"
            "      text Part \"part\"\n"
            "canvas Popups order 5 camera UICamera\n"
            "  Low (W)\n");
}

// Numbers keep at most three decimals and lose trailing zeros, so 1/3 becomes 0.333. A small
// negative that rounds to zero prints as 0 without a sign.
TEST_F(ScreenTextTest, NumbersAndQuotedTextsHaveOneForm) {
  const std::pair<double, const char*> numbers[] = {
      {0, "0"},           {1, "1"},       {0.5, "0.5"}, {2.125, "2.125"},
      {1.0 / 3, "0.333"}, {-0.0001, "0"}, {-3, "-3"}};
  for (const auto& [value, text] : numbers) EXPECT_EQ(ScreenText::Number(value), text);
  // The quote, the backslash and the line break are each escaped, so a text of several lines still
  // takes a single line in the dump.
  EXPECT_EQ(ScreenText::Quoted("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"");
}

}  // namespace
}  // namespace platform::engine
