#include "platform/engine/ui_raycaster.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"
#include "support/engine/pointer_script.h"

namespace platform::engine {
namespace {

// Two overlapping canvases, each taking input, each with a 100 × 100 panel centred on (50, 50)
// and, on the front one, a 20 × 20 button on the panel at (50, 50).
class UiRaycasterTest : public test::EngineFixture {
 protected:
  UiRaycasterTest() {
    back = CanvasObject("Back", 0);
    backPanel = Target("BackPanel", *back, {50, 50}, {100, 100});
    front = CanvasObject("Front", 1);
    frontPanel = Target("FrontPanel", *front, {50, 50}, {100, 100});
    button = Target("Button", *frontPanel, {0, 0}, {20, 20});
  }

  std::shared_ptr<GameObject> CanvasObject(const std::string& name, int order) {
    auto object = host->CreateObject(name);
    auto canvas = object->AddComponent<Canvas>();
    canvas->SortingOrder = order;
    object->AddComponent<UiInputReceiver>();
    return object;
  }

  static std::shared_ptr<GameObject> Target(const std::string& name, GameObject& parent,
                                            Vector3 local, Vector2 size) {
    auto object = GameObject::Create(name, parent);
    auto rect = object->AddComponent<RectTransform>();
    rect->SetSizeDelta(size);
    rect->SetLocalPosition(local);
    object->AddComponent<Image>();
    return object;
  }

  static std::string HitAt(Vector2 point) {
    auto hit = UiRaycaster::Raycast(point);
    return hit.gameObject ? hit.gameObject->Name() : "none";
  }

  std::shared_ptr<GameObject> back;
  std::shared_ptr<GameObject> backPanel;
  std::shared_ptr<GameObject> front;
  std::shared_ptr<GameObject> frontPanel;
  std::shared_ptr<GameObject> button;
};

TEST_F(UiRaycasterTest, TheTopmostTargetOfTheCanvasDrawnLastWins) {
  EXPECT_EQ(HitAt({50, 50}), "Button");  // a child is drawn over its parent
  EXPECT_EQ(HitAt({20, 80}), "FrontPanel");
  EXPECT_EQ(HitAt({150, 50}), "none");
  const auto hit = UiRaycaster::Raycast({55, 45});
  EXPECT_FLOAT_EQ(hit.result.worldPosition.x, 55);
  EXPECT_FLOAT_EQ(hit.result.worldPosition.y, 45);
  ASSERT_TRUE(hit.canvas);
  EXPECT_EQ(&hit.canvas->Owner(), front.get());

  // A later sibling is drawn over an earlier one.
  Target("Cover", *front, {50, 50}, {10, 10});
  EXPECT_EQ(HitAt({50, 50}), "Cover");
  // The sorting order decides between canvases, not the order they were made in.
  front->GetComponent<Canvas>()->SortingOrder = -1;
  EXPECT_EQ(HitAt({50, 50}), "BackPanel");
}

TEST_F(UiRaycasterTest, InputReceiversGroupsAndRaycastTargetsTakeObjectsOut) {
  struct Case {
    std::string what;
    std::function<void()> change;
    std::string hit;
  };
  const std::vector<Case> cases = {
      {"the button's graphic is no raycast target",
       [&] { button->GetComponent<Image>()->RaycastTarget = false; }, "FrontPanel"},
      {"the button's graphic is disabled",
       [&] { button->GetComponent<Image>()->SetEnabled(false); }, "FrontPanel"},
      {"the button is inactive", [&] { button->SetActive(false); }, "FrontPanel"},
      {"the front canvas's receiver is off",
       [&] { front->GetComponent<UiInputReceiver>()->SetEnabled(false); }, "BackPanel"},
      {"the front canvas has no receiver",
       [&] { DestroyImmediate(*front->GetComponent<UiInputReceiver>()); }, "BackPanel"},
      {"the front panel's group lets raycasts through",
       [&] { frontPanel->AddComponent<CanvasGroup>()->BlocksRaycasts = false; }, "BackPanel"},
      {"a disabled group blocks nothing",
       [&] {
         auto group = frontPanel->AddComponent<CanvasGroup>();
         group->BlocksRaycasts = false;
         group->SetEnabled(false);
       },
       "Button"},
      {"the button's own group ignores the panel's",
       [&] {
         frontPanel->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
         button->AddComponent<CanvasGroup>()->IgnoreParentGroups = true;
       },
       "Button"},
      {"a group above the canvas lets raycasts through",
       [&] {
         auto holder = host->CreateObject("Holder");
         holder->AddComponent<CanvasGroup>()->BlocksRaycasts = false;
         front->GetTransform().SetParent(&holder->GetTransform());
       },
       "BackPanel"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh pair of canvases per case.
    for (const auto& root : host->Objects()) DestroyImmediate(*root);
    RunFrame();
    back = CanvasObject("Back", 0);
    backPanel = Target("BackPanel", *back, {50, 50}, {100, 100});
    front = CanvasObject("Front", 1);
    frontPanel = Target("FrontPanel", *front, {50, 50}, {100, 100});
    button = Target("Button", *frontPanel, {0, 0}, {20, 20});
    c.change();
    RunFrame();
    EXPECT_EQ(HitAt({50, 50}), c.hit);
  }
}

TEST_F(UiRaycasterTest, ANestedCanvasThatSortsOnItsOwnIsHitByItsOwnOrder) {
  auto nested = GameObject::Create("Nested", *back);
  auto canvas = nested->AddComponent<Canvas>();
  canvas->OverrideSorting = true;
  canvas->SortingOrder = 5;
  nested->AddComponent<UiInputReceiver>();
  Target("Popup", *nested, {50, 50}, {10, 10});
  EXPECT_EQ(HitAt({50, 50}), "Popup");
  canvas->OverrideSorting = false;  // now drawn with the back canvas, under the front one
  EXPECT_EQ(HitAt({50, 50}), "Button");
}

// Notes the pointer events an object receives.
class PointerJournal final : public Component,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IPointerClickHandler,
                             public IPointerEnterHandler,
                             public IPointerExitHandler,
                             public IBeginDragHandler,
                             public IDragHandler,
                             public IEndDragHandler,
                             public IDropHandler {
 public:
  explicit PointerJournal(std::vector<std::string>& journal) : _journal(journal) {}
  void OnPointerDown(const PointerEventData&) override { Note("down"); }
  void OnPointerUp(const PointerEventData&) override { Note("up"); }
  void OnPointerClick(const PointerEventData&) override { Note("click"); }
  void OnPointerEnter(const PointerEventData&) override { Note("enter"); }
  void OnPointerExit(const PointerEventData&) override { Note("exit"); }
  void OnBeginDrag(const PointerEventData&) override { Note("begin"); }
  void OnDrag(const PointerEventData&) override { Note("drag"); }
  void OnEndDrag(const PointerEventData&) override { Note("end"); }
  void OnDrop(const PointerEventData& eventData) override {
    Note("drop " + (eventData.pointerDrag ? eventData.pointerDrag.Get()->Name() : "none"));
  }

 private:
  void Note(const std::string& what) { _journal.push_back(Owner().Name() + " " + what); }
  std::vector<std::string>& _journal;
};

TEST_F(UiRaycasterTest, TheScriptPlaysClicksHoversAndDragsOnWhatLiesUnderThePointer) {
  std::vector<std::string> journal;
  button->AddComponent<PointerJournal>(journal);
  frontPanel->AddComponent<PointerJournal>(journal);
  test::PointerScript pointer;

  EXPECT_TRUE(pointer.Click({50, 50}));
  EXPECT_EQ(journal, (std::vector<std::string>{"Button down", "Button up", "Button click"}));

  journal.clear();
  pointer.Hover({50, 50});
  pointer.Hover({52, 52});  // still the button: nothing new
  pointer.Hover({10, 10});
  EXPECT_EQ(journal, (std::vector<std::string>{"Button enter", "Button exit", "FrontPanel enter"}));

  // Pressed on the button and released on the panel: no click.
  journal.clear();
  pointer.Press({50, 50});
  pointer.Release({10, 10});
  EXPECT_EQ(journal, (std::vector<std::string>{"Button down", "Button up"}));

  pointer.Hover({50, 50});
  journal.clear();
  EXPECT_TRUE(pointer.Drag({50, 50}, {10, 10}, 2));
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Button down", "Button begin", "Button exit",
                                      "FrontPanel enter", "Button drag", "Button drag", "Button up",
                                      "FrontPanel drop Button", "Button end"}));
  EXPECT_FALSE(pointer.Drag({150, 150}, {10, 10}));  // nothing under the start
}

}  // namespace
}  // namespace platform::engine
