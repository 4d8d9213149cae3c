/*
 * Covers a set of small components that react to being enabled, to their place among siblings or
 * to pointer events. Most tests build the object inactive, fill in the component's fields and only
 * then activate it, because activation is the moment at which the fields are read. Delays are
 * measured by running frames of a fixed length, and pointer input is sent straight to an object
 * through PointerEvents. Two helper classes record what reaches them, so forwarding and
 * subscription can be checked by order and count.
 */
#include "game/views/common/widgets/small_widgets.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/views/common/bindings/drag_drop_bindings.h"
#include "game/views/common/colors/button_renderer_highlight.h"
#include "game/views/modules/world_map/map_item_base_binding.h"
#include "platform/engine/component.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/shader.h"
#include "platform/engine/text.h"
#include "platform/engine/transform.h"
#include "support/engine/engine_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::PointerEventData;
using platform::engine::PointerEvents;
using platform::engine::Shader;

class SmallWidgetsTest : public platform::engine::test::EngineFixture {
 protected:
  // Shader keywords are global, so they are reset here; otherwise one test's keywords would still
  // be on in the next.
  void TearDown() override {
    Shader::ResetForTesting();
    EngineFixture::TearDown();
  }

  // An inactive holder with a DelayedActivator that shows `shown`.
  std::shared_ptr<DelayedActivator> AddActivator(DelayedAction::Moment moment) {
    // Each call replaces both members, so a loop over cases works on a fresh pair every time.
    holder = host->CreateObject("Holder");
    // The holder stays inactive so that the caller can still set frames, seconds or the reset flag
    // before the delay begins.
    holder->SetActive(false);
    shown = host->CreateObject("Shown");
    shown->SetActive(false);
    auto activator = holder->AddComponent<DelayedActivator>();
    activator->DoOn = moment;
    activator->Targets = {shown};
    return activator;
  }

  std::shared_ptr<GameObject> holder;
  std::shared_ptr<GameObject> shown;
};

TEST_F(SmallWidgetsTest, DelayedActionsActAtTheirMoment) {
  using Moment = DelayedAction::Moment;
  struct DelayCase {
    Moment moment;
    int frames;
    // Frames of 0.1 s after the activation at which the target is first seen active; 0 is in
    // the activation's own frame, -1 never.
    int actsAfter;
  };
  // The wait for seconds is set to 0.45 s below. The activation's own frame does not count towards
  // it, so four more frames give 0.4 s, which is too little, and the fifth gives 0.5 s.
  const std::vector<DelayCase> cases = {
      {Moment::Awake, 1, 0},          {Moment::Start, 1, 0},
      {Moment::Enable, 1, 0},         {Moment::WaitForEndOfFrame, 1, 0},
      {Moment::WaitForFrames, 3, 3},  {Moment::WaitForFrames, 0, 0},
      {Moment::WaitForSeconds, 1, 5},
  };
  for (const auto& delay : cases) {
    SCOPED_TRACE(static_cast<int>(delay.moment));
    auto activator = AddActivator(delay.moment);
    activator->Frames = delay.frames;
    activator->Seconds = 0.45f;
    holder->SetActive(true);
    // This is the activation's own frame, and the counting of later frames starts after it. A
    // target already active here leaves the count at 0.
    RunFrame(0.1f);
    int frame = 0;
    // The limit ends the loop for a target that never activates; the count of 10 then matches no
    // case.
    while (!shown->ActiveSelf() && frame < 10) {
      RunFrame(0.1f);
      ++frame;
    }
    EXPECT_EQ(frame, delay.actsAfter);
    // Removes the activator before the next case replaces the holder.
    DestroyImmediate(*holder);
  }
}

TEST_F(SmallWidgetsTest, ResetOnEnableMeasuresFromEachEnableAndOtherwiseOnlyOnce) {
  for (const bool reset : {true, false}) {
    SCOPED_TRACE(reset);
    auto activator = AddActivator(DelayedAction::Moment::WaitForSeconds);
    activator->Seconds = 0.25f;
    activator->ResetOnEnable = reset;
    holder->SetActive(true);
    // One frame for the activation and three that count: 0.3 s is past the 0.25 s delay.
    RunFrames(4, 0.1f);
    EXPECT_TRUE(shown->ActiveSelf());
    // Hidden by hand, so that after the second enable the target can only be active if the
    // activator has acted again.
    shown->SetActive(false);
    holder->SetActive(false);
    holder->SetActive(true);
    RunFrames(4, 0.1f);
    // With the reset the delay runs anew and shows the target again; without it the action was
    // spent on the first enable.
    EXPECT_EQ(shown->ActiveSelf(), reset);
    DestroyImmediate(*holder);
  }
}

TEST_F(SmallWidgetsTest, SiblingActivatorSwitchesByPlaceAndInvertsOnlyTheObject) {
  auto list = host->CreateObject("List");
  // The rows wake together once the list is complete, with their places and settings final.
  list->SetActive(false);
  std::vector<std::shared_ptr<GameObject>> marks;
  std::vector<std::shared_ptr<SiblingIndexToText>> numbers;
  for (int i = 0; i < 4; ++i) {
    auto row = GameObject::Create("Row" + std::to_string(i), *list);
    auto mark = GameObject::Create("Mark", *row);
    mark->SetActive(false);
    auto sibling = row->AddComponent<SiblingActivator>();
    sibling->OnEven = true;
    // Only row 2 is inverted. It is even, so its mark would be switched on without this.
    sibling->Invert = i == 2;
    sibling->Target = mark;
    // The text component serves here only as something that can be enabled and disabled.
    sibling->TargetBehaviour = row->AddComponent<SiblingIndexToText>();
    marks.push_back(mark);
  }
  list->SetActive(true);
  EXPECT_TRUE(marks[0]->ActiveSelf());
  EXPECT_FALSE(marks[1]->ActiveSelf());
  EXPECT_FALSE(marks[2]->ActiveSelf());  // even, inverted
  EXPECT_FALSE(marks[3]->ActiveSelf());
  // Row 2 again: the inversion hides its mark, yet the behaviour follows the plain even rule and
  // stays enabled.
  EXPECT_TRUE(
      list->GetTransform().GetChild(2).Owner().GetComponent<SiblingIndexToText>()->Enabled());
  EXPECT_FALSE(
      list->GetTransform().GetChild(3).Owner().GetComponent<SiblingIndexToText>()->Enabled());

  // Joins the four rows as the fifth child, so it is the last one and has index 4.
  auto last = GameObject::Create("Last", *list);
  last->SetActive(false);
  auto lastMark = GameObject::Create("Mark", *last);
  lastMark->SetActive(false);
  auto onLast = last->AddComponent<SiblingActivator>();
  onLast->OnLast = true;
  onLast->Target = lastMark;
  last->SetActive(true);
  EXPECT_TRUE(lastMark->ActiveSelf());
  EXPECT_EQ(onLast->SiblingIndex, 4);
}

TEST_F(SmallWidgetsTest, SiblingIndexToTextShowsTheParentsIndexPlusShift) {
  auto page = host->CreateObject("Page");
  auto row = GameObject::Create("Row", *page);
  auto label = GameObject::Create("Label", *row);
  label->SetActive(false);
  auto text = label->AddComponent<platform::engine::Text>();
  auto number = label->AddComponent<SiblingIndexToText>();
  number->TextReceiver = text;
  number->Shift = 1;
  label->SetActive(true);
  // The row is the first child of its page, so the label shows 0 + 1.
  EXPECT_EQ(text->GetText(), "1");
}

TEST_F(SmallWidgetsTest, EnableAsLastSiblingWaitsForTheEndOfItsFirstFrameOnly) {
  auto parent = host->CreateObject("Parent");
  auto popup = GameObject::Create("Popup", *parent);
  popup->SetActive(false);
  popup->AddComponent<EnableAsLastSibling>();
  GameObject::Create("Other", *parent);
  popup->SetActive(true);
  // Activation alone has not moved the popup yet; the move comes with the end of the frame.
  EXPECT_EQ(popup->GetTransform().GetSiblingIndex(), 0U);
  RunFrame();
  EXPECT_EQ(popup->GetTransform().GetSiblingIndex(), 1U);

  popup->SetActive(false);
  // A new last child puts the popup behind again, at index 1 of three. This time the enable moves
  // it to 2 without waiting for a frame.
  GameObject::Create("Another", *parent);
  popup->SetActive(true);
  EXPECT_EQ(popup->GetTransform().GetSiblingIndex(), 2U);
}

TEST_F(SmallWidgetsTest, EnableSetterSwitchesGlobalKeywordsAgainstTheObject) {
  auto fog = host->CreateObject("Fog");
  fog->SetActive(false);
  // The keywords are the inverse of the object's state: off while it is active and on while it is
  // inactive.
  fog->AddComponent<EnableSetter>()->KeyWord = {"FOG_ON", "RAIN"};
  Shader::EnableKeyword("FOG_ON");
  fog->SetActive(true);
  EXPECT_FALSE(Shader::IsKeywordEnabled("FOG_ON"));
  fog->SetActive(false);
  EXPECT_TRUE(Shader::IsKeywordEnabled("FOG_ON"));
  // This keyword was off before the object was ever activated, so disabling switches the whole
  // list on and does not restore an earlier state.
  EXPECT_TRUE(Shader::IsKeywordEnabled("RAIN"));
}

TEST_F(SmallWidgetsTest, DragSwapperAndResetAnchor) {
  auto icon = host->CreateObject("Icon");
  auto glow = host->CreateObject("Glow");
  auto swapper = icon->AddComponent<OnDragImageSwapper>();
  swapper->ActivityTarget = glow;
  swapper->Invert = true;
  PointerEvents::BeginDrag(*icon, PointerEventData{});
  // With Invert set the target is hidden for the length of the drag and shown again at the
  // release.
  EXPECT_FALSE(glow->ActiveSelf());
  PointerEvents::Release(*icon, PointerEventData{});
  EXPECT_TRUE(glow->ActiveSelf());

  auto panel = host->CreateObject("Panel");
  panel->SetActive(false);
  auto rect = panel->AddComponent<platform::engine::RectTransform>();
  // Values other than zero, so the zeros checked below must come from the enable.
  rect->SetAnchoredPosition({5, 6});
  rect->SetSizeDelta({7, 8});
  panel->AddComponent<ResetAnchor>()->Target = rect;
  panel->SetActive(true);
  EXPECT_EQ(rect->AnchoredPosition(), (platform::engine::Vector2{0, 0}));
  EXPECT_EQ(rect->SizeDelta(), (platform::engine::Vector2{0, 0}));
}

TEST_F(SmallWidgetsTest, DragHighlightShowsOnlyForADraggedBindingUntilExitDropReleaseOrDisable) {
  auto cell = host->CreateObject("Cell");
  auto glow = host->CreateObject("Glow");
  glow->SetActive(false);
  cell->AddComponent<HiglightOnDrag>()->ActivityTarget = glow;
  auto item = host->CreateObject("Item");
  item->SetActive(false);  // carries the binding, never woken
  item->AddComponent<DragBinding>();
  auto plain = host->CreateObject("Plain");

  PointerEventData hover{0.0f};
  PointerEvents::Enter(*cell, hover);
  EXPECT_FALSE(glow->ActiveSelf());  // nothing dragged
  PointerEventData plainDrag{0.0f};
  // A drag counts only if the flag is set and the dragged object carries a DragBinding; here the
  // second condition fails.
  plainDrag.dragging = true;
  plainDrag.pointerDrag = plain;
  PointerEvents::Enter(*cell, plainDrag);
  EXPECT_FALSE(glow->ActiveSelf());  // a dragged object without the binding

  PointerEventData itemDrag{0.0f};
  itemDrag.dragging = true;
  itemDrag.pointerDrag = item;
  using Leave = bool (*)(GameObject&, const PointerEventData&);
  // Three ways for the pointer to leave. The loop enters the cell anew before each, because every
  // one of them must hide the glow on its own.
  const Leave leaves[] = {&PointerEvents::Exit, &PointerEvents::Drop, &PointerEvents::Release};
  for (const Leave leave : leaves) {
    PointerEvents::Enter(*cell, itemDrag);
    EXPECT_TRUE(glow->ActiveSelf());
    leave(*cell, itemDrag);
    EXPECT_FALSE(glow->ActiveSelf());
  }
  PointerEvents::Enter(*cell, itemDrag);
  // No pointer event is sent here. The glow is a separate object and would stay lit if the
  // disabled cell did not clear it.
  cell->SetActive(false);
  EXPECT_FALSE(glow->ActiveSelf());
}

// Records the pointer events it is handed.
class PointerEventsProbe final : public platform::engine::Component,
                                 public platform::engine::IPointerClickHandler,
                                 public platform::engine::IPointerDownHandler,
                                 public platform::engine::IBeginDragHandler,
                                 public platform::engine::IEndDragHandler {
 public:
  void OnPointerClick(const PointerEventData& /*eventData*/) override { seen.push_back("click"); }
  void OnPointerDown(const PointerEventData& /*eventData*/) override { seen.push_back("down"); }
  void OnBeginDrag(const PointerEventData& /*eventData*/) override { seen.push_back("begin"); }
  void OnEndDrag(const PointerEventData& /*eventData*/) override { seen.push_back("end"); }
  // The kinds in order of arrival, so a missing, extra or misplaced event changes the list.
  std::vector<std::string> seen;
};

TEST_F(SmallWidgetsTest, EventsProviderForwardsTheKindsItsTargetHandlesAndNoClickWhileDragging) {
  auto receiver = host->CreateObject("Receiver");
  auto probe = receiver->AddComponent<PointerEventsProbe>();
  auto source = host->CreateObject("Source");
  source->SetActive(false);
  source->AddComponent<EventsProvider>()->SendToBehaviour = probe;
  source->SetActive(true);

  PointerEvents::Press(*source, {});
  PointerEvents::Release(*source, {});  // the target has no release handler
  PointerEvents::Click(*source);
  PointerEvents::DragAlong(*source, {0, 0}, {50, 0}, 2);  // no drag handler on the target
  PointerEventData dragged{0.0f};
  dragged.dragging = true;
  PointerEvents::Click(*source, dragged);
  // Press gives "down", the click gives "click" and the drag gives "begin" and "end". The release
  // and the drag steps find no handler, and the click made while dragging is held back.
  EXPECT_EQ(probe->seen, (std::vector<std::string>{"down", "click", "begin", "end"}));

  // The test still holds a pointer to the probe, so the object is destroyed for the engine while
  // its memory is alive. The click that follows only has to get through without failing.
  platform::engine::DestroyImmediate(*probe);
  PointerEvents::Click(*source);  // the target is gone: nothing
}

// Counts the clicks handed to it.
class CountingMapItemBinding final : public MapItemBaseBinding {
 public:
  int clicks = 0;

 protected:
  void OnClicked() override { ++clicks; }
};

TEST_F(SmallWidgetsTest, ForceUpdateClickProviderSubscribesTheMapItemAtEachEnable) {
  auto item = host->CreateObject("Item")->AddComponent<CountingMapItemBinding>();
  auto provider = host->CreateObject("Model")->AddComponent<ButtonRendererHighlight>();
  auto forcer = host->CreateObject("Forcer");
  forcer->SetActive(false);
  auto force = forcer->AddComponent<ForceUpdateClickProvider>();
  force->TargetToUpdate = item;
  forcer->SetActive(true);
  provider->Click();
  EXPECT_EQ(item->clicks, 0);  // no provider set: nothing was subscribed

  // Setting the provider subscribes nothing by itself. The component must be disabled and enabled
  // again to pick it up.
  force->ClickProvider = provider;
  force->SetEnabled(false);
  force->SetEnabled(true);
  provider->Click();
  EXPECT_EQ(item->clicks, 1);
  force->SetEnabled(false);
  force->SetEnabled(true);  // a second subscription beside the first
  provider->Click();
  // Disabling does not remove the earlier subscription, so the item now hears each click twice: 1
  // + 2 = 3.
  EXPECT_EQ(item->clicks, 3);
}

}  // namespace
}  // namespace game
