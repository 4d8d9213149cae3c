/*
 * Checks the scroll components on small hand-built layouts whose offsets can be worked out by
 * hand. The first fixture holds a vertical list, used for scrolling to an item, resetting, jumping
 * and switching scrolling on or off; the second holds horizontal pages moved by swipes; the third
 * holds a carousel that selects the row nearest a centre line. Each builds its objects inactive
 * and activates them once the fields and binding paths are set. Values travel from a view model
 * through bindings to the components, and many effects appear only after one or more frames, so
 * the number of RunFrame calls is part of what is checked.
 */
#include "game/views/common/scroll/scroll_components.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/view_models/command.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/to_view_queue.h"
#include "core/view_models/trigger.h"
#include "core/view_models/typed_properties.h"
#include "core/views/collection_binding.h"
#include "core/views/view.h"
#include "game/views/common/tweens/swipe_controller.h"
#include "game/views/common/widgets/small_widgets.h"
#include "platform/engine/game_object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/scroll_rect.h"
#include "platform/engine/transform.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::RectTransform;
using platform::engine::ScrollRect;
using platform::engine::Vector2;
using Swipe = SwipeController::Directions;

class ListScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::BoolProperty Chosen;
  core::Trigger Reveal;
  VIEW_MODEL(ListScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Chosen), VM_FIELD(Reveal))
};

// Gives both anchors the same point, so the size delta is the rectangle's actual size and does not
// depend on the parent's.
std::shared_ptr<RectTransform> ScrollRectOn(GameObject& object, Vector2 anchor, Vector2 pivot,
                                            Vector2 size, Vector2 position) {
  auto rect = object.AddComponent<RectTransform>();
  rect->SetAnchorMin(anchor);
  rect->SetAnchorMax(anchor);
  rect->SetPivot(pivot);
  rect->SetSizeDelta(size);
  rect->SetAnchoredPosition(position);
  return rect;
}

// A 100 x 100 viewport over a clamped list of six rows of 50, its top at the viewport's top.
class ScrollComponentsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // Kept inactive while it is built; each test adds its own components and paths first and then
    // activates the screen.
    screen->SetActive(false);
    screen->AddComponent<core::View<ListScreenViewModel>>();
    list = GameObject::Create("List", *screen);
    ScrollRectOn(*list, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    scrollRect = list->AddComponent<ScrollRect>();
    scrollRect->movementType = ScrollRect::MovementType::Clamped;
    scrollRect->horizontal = false;
    auto contentObject = GameObject::Create("Content", *list);
    // Anchor and pivot both lie at the top centre, so the content's anchored y is the distance
    // scrolled. With a content of 300 in a viewport of 100 it runs from 0 at the top to 200 at the
    // end.
    content = ScrollRectOn(*contentObject, {0.5f, 1}, {0.5f, 1}, {100, 300}, {0, 0});
    scrollRect->content = content;
    for (int i = 0; i < 6; ++i) {
      auto row = GameObject::Create("Row" + std::to_string(i), *contentObject);
      // Row i starts 50 times i below the content's top, so bringing its top edge to the
      // viewport's top takes an offset of 50 times i.
      ScrollRectOn(*row, {0.5f, 1}, {0.5f, 1}, {100, 50}, {0, -50.0f * static_cast<float>(i)});
      rows.push_back(row);
    }
    scroller = list->AddComponent<ScrollToPosition>();
    scroller->scroll = scrollRect;
  }

  // The tests call this only after activating the screen. The reference cast throws if the context
  // holds a view model of another type.
  ListScreenViewModel& ViewModel() {
    return dynamic_cast<ListScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<GameObject> list;
  std::shared_ptr<ScrollRect> scrollRect;
  std::shared_ptr<RectTransform> content;
  std::vector<std::shared_ptr<GameObject>> rows;
  std::shared_ptr<ScrollToPosition> scroller;
};

TEST_F(ScrollComponentsTest, AnItemScrollsToTheTopButTheLastOnlyToTheContentsEnd) {
  screen->SetActive(true);
  RunFrame();
  scroller->SetItem(rows[1]);
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 0}));  // at the end of the frame
  RunFrame();
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 50}));
  // Row 5 starts at 250, but the content can move only 300 - 100 = 200, so the scroll stops there,
  // at normalized position 0.
  scroller->SetItem(rows[5]);
  RunFrame();
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 200}));
  EXPECT_FLOAT_EQ(scrollRect->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollComponentsTest, TheScrollViewReportsAMoveInTheLateUpdateOnly) {
  screen->SetActive(true);
  RunFrame();
  std::vector<float> reported;
  scrollRect->onValueChanged().Subscribe([&](Vector2 at) { reported.push_back(at.y); });
  scrollRect->setVerticalNormalizedPosition(0.5f);
  // Normalized position 1 is the top and 0 the end, so 0.5 gives (1 - 0.5) * 200 = 100. The
  // content moves at once; only the report waits.
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 100}));
  EXPECT_TRUE(reported.empty());
  RunFrame();
  // A second frame without movement must not report the same position again.
  RunFrame();
  EXPECT_EQ(reported, (std::vector<float>{0.5f}));
  EXPECT_NE(scrollRect->ScreenTextLine().find("scroll-view List 0 0.5"), std::string::npos);
}

TEST_F(ScrollComponentsTest, TheFlagBindingScrollsAtEachDeliveryAndTheTriggerSkipsItsFirst) {
  // The binding sits on a child of the row, so which object counts as the item depends on
  // GetParent, which is switched on further down.
  auto flag = GameObject::Create("Mark", *rows[4])->AddComponent<BoolScrollToItemBinding>();
  flag->Path.SetPath("Chosen");
  auto trigger = rows[2]->AddComponent<TriggerScrollToItemBinding>();
  trigger->Path.SetPath("Reveal");
  // This object lies beside the list, not inside it, so no ScrollToPosition is found between it
  // and the screen.
  auto lost = GameObject::Create("Lost", *screen)->AddComponent<BoolScrollToItemBinding>();
  lost->Path.SetPath("Chosen");
  screen->SetActive(true);
  RunFrame();
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 0}));  // the trigger's first delivery

  ViewModel().Chosen.Set(true);  // the mark's own object is the item: no layout rectangle
  RunFrame();
  RunFrame();
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(ConsoleWith("Script is missing").size(), 1u);

  flag->GetParent = true;  // the mark's parent's parent is the content
  ViewModel().Chosen.Set(false);
  RunFrame();
  ViewModel().Reveal.Push();
  RunFrame();
  RunFrame();
  // Row 2 starts at 100, so this offset comes from the trigger; the flag's row 4 would have given
  // 200.
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 100}));
}

TEST_F(ScrollComponentsTest, ResettingPutsTheVerticalPositionBackOnEnableAndOnTheTrigger) {
  auto reset = list->AddComponent<ResetScrollPosition>();
  reset->ScrollRect = scrollRect;
  reset->ExecuteMask = ResetScrollPosition::OnEnable | ResetScrollPosition::TriggerBinding;
  // Zero is the end of the list, so a reset shows as an offset of 200 and cannot be mistaken for
  // the starting position.
  reset->VerticalNormalizedPosition = 0.0f;
  reset->Path.SetPath("Reveal");
  screen->SetActive(true);
  // No frame has run yet: the reset on enable takes effect during activation.
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 200}));
  // Moves the content back to the top, so that the next 200 can come only from the trigger.
  content->SetAnchoredPosition({0, 0});
  ViewModel().Reveal.Push();
  RunFrame();
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 200}));
}

TEST_F(ScrollComponentsTest, TheJumpButtonShowsWhileATaggedItemIsOutAndJumpsByTheHalfShown) {
  // The viewport is 100 high around its centre, which puts its lower edge at -50: -25 lies inside
  // it, and the -75 used later lies below it.
  rows[1]->GetTransform().SetLocalPosition({0, -25, 0});
  rows[1]->SetTag("Gift");
  auto marker = GameObject::Create("Arrow", *screen);
  auto jump = GameObject::Create("Jump", *screen)->AddComponent<SetScrollPositionOnClick>();
  jump->Path.SetPath("Reveal");
  jump->TargetScrollRect = scrollRect;
  jump->Controller = marker;
  jump->Tag = "Gift";
  screen->SetActive(true);
  for (int i = 0; i < 3; ++i) RunFrame();
  EXPECT_FALSE(marker->ActiveSelf());  // the tagged row is inside the viewport

  rows[1]->GetTransform().SetLocalPosition({0, -75, 0});
  // Moving the row is not enough for this check; the push asks for a new look at the tagged items.
  ViewModel().Reveal.Push();
  RunFrame();
  EXPECT_FALSE(marker->ActiveSelf());  // two frames later
  RunFrame();
  RunFrame();
  EXPECT_TRUE(marker->ActiveSelf());

  struct JumpCase {
    float from;
    float to;
  };
  // Below one half the jump goes to the top, at one half or above to the end: 0.3 leads to 1,
  // while 0.5 and 0.8 lead to 0.
  for (const auto& c : {JumpCase{0.3f, 1.0f}, JumpCase{0.5f, 0.0f}, JumpCase{0.8f, 0.0f}}) {
    scrollRect->setVerticalNormalizedPosition(c.from);
    platform::engine::PointerEvents::Click(*jump->Owner().shared_from_this());
    EXPECT_NEAR(scrollRect->verticalNormalizedPosition(), c.to, 1e-5) << c.from;
  }
  // The marker is a separate object, not a child of the button, so the component itself has to
  // hide it when the button goes away.
  jump->Owner().SetActive(false);
  EXPECT_FALSE(marker->ActiveSelf());
}

// Three pages of 100 side by side, paged by swipes over half a second.
class SnapToElementTest : public core::test::ViewFixture {
 protected:
  // The strip hangs from the viewport's left edge, so page i is in view at an offset of -100 times
  // i, from 0 to -200. The pager is activated last because the pages are gathered when it is
  // enabled, and by then the strip and all references must be in place.
  void SetUp() override {
    ViewFixture::SetUp();
    pager = host->CreateObject("Pager");
    pager->SetActive(false);
    ScrollRectOn(*pager, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    auto scrollRect = pager->AddComponent<ScrollRect>();
    auto strip = GameObject::Create("Strip", *pager);
    content = ScrollRectOn(*strip, {0, 0.5f}, {0, 0.5f}, {300, 100}, {0, 0});
    scrollRect->content = content;
    for (int i = 0; i < 3; ++i) {
      ScrollRectOn(*GameObject::Create("Page" + std::to_string(i), *strip), {0, 0.5f}, {0.5f, 0.5f},
                   {100, 100}, {100.0f * static_cast<float>(i) + 50, 0});
    }
    swipes = pager->AddComponent<SwipeController>();
    glide = pager->AddComponent<ScrollSmoothly>();
    glide->Scroll = scrollRect;
    glide->Direction = MovementType::Horizontal;
    glide->ScrollingTime = 0.5f;
    snap = pager->AddComponent<SnapToElement>();
    snap->TargetScroll = scrollRect;
    snap->SwipeController = swipes;
    snap->ScrollToTarget = glide;
    pager->SetActive(true);
  }

  std::shared_ptr<GameObject> pager;
  std::shared_ptr<RectTransform> content;
  std::shared_ptr<SwipeController> swipes;
  std::shared_ptr<ScrollSmoothly> glide;
  std::shared_ptr<SnapToElement> snap;
};

TEST_F(SnapToElementTest, SwipesPageOneElementAtATimeAndAreIgnoredDuringAGlide) {
  swipes->RaiseSwiped(Swipe::Left);
  EXPECT_TRUE(glide->IsMoving);
  // Were this swipe queued rather than dropped, the strip would end at -200 instead of -100.
  swipes->RaiseSwiped(Swipe::Left);  // ignored
  // Three frames of 0.1 s make 0.3 s, still within the half second; three more reach 0.6 s and
  // finish the glide.
  for (int i = 0; i < 3; ++i) RunFrame(0.1f);
  EXPECT_TRUE(glide->IsMoving);
  for (int i = 0; i < 3; ++i) RunFrame(0.1f);
  EXPECT_FALSE(glide->IsMoving);
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{-100, 0}));

  swipes->RaiseSwiped(Swipe::Left);
  for (int i = 0; i < 6; ++i) RunFrame(0.1f);
  swipes->RaiseSwiped(Swipe::Left);  // the last page
  EXPECT_FALSE(glide->IsMoving);
  // A vertical swipe has no meaning for pages that lie side by side.
  swipes->RaiseSwiped(Swipe::Up);
  EXPECT_FALSE(glide->IsMoving);
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{-200, 0}));

  // Enabled again: the pages once more, paging from the first.
  pager->SetActive(false);
  pager->SetActive(true);
  // The strip still stands at -200, but the page index is back at the first page, so there is
  // nothing to the right swipe's side. Had the index stayed on the last page, a glide would start
  // here.
  swipes->RaiseSwiped(Swipe::Right);
  EXPECT_FALSE(glide->IsMoving);
  swipes->RaiseSwiped(Swipe::Left);
  for (int i = 0; i < 6; ++i) RunFrame(0.1f);
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{-100, 0}));
}

TEST_F(SnapToElementTest, AGlideWithoutTimeArrivesAtOnce) {
  // With no time to spread the movement over, the strip has to be in place before any frame runs.
  glide->ScrollingTime = 0.0f;
  swipes->RaiseSwiped(Swipe::Left);
  EXPECT_FALSE(glide->IsMoving);
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{-100, 0}));
}

class CarouselEntryViewModel final : public core::RootSimpleViewModel {
 public:
  VIEW_MODEL(CarouselEntryViewModel, core::RootSimpleViewModel)
};

// A collection member whose items the test sets.
class CarouselEntries final : public core::ICollection {
 public:
  // The twin refers back to this object and is handed out as a shared pointer, so it can outlive
  // the collection; detaching breaks that reference in time.
  ~CarouselEntries() override { _twin->Detach(); }
  std::shared_ptr<core::IRootViewModel> Item(int32_t index) const override {
    // Checked access: an index outside the list throws, and so does a negative one, which becomes
    // a huge unsigned value.
    return items.at(static_cast<std::size_t>(index));
  }
  int32_t Count() const override { return static_cast<int32_t>(items.size()); }
  const std::shared_ptr<core::ViewCollection>& GetViewCollection() const override { return _twin; }
  // Only queues the twin, so a change to `items` reaches the views when the queue is delivered,
  // not at this call.
  void Push() override { _queue->Enqueue(_twin); }

  std::vector<std::shared_ptr<core::IRootViewModel>> items;

 private:
  std::shared_ptr<core::ViewCollection> _twin = std::make_shared<core::ViewCollection>(*this);
  core::Dep<core::ToViewQueue> _queue = core::PullRequired<core::ToViewQueue>();
};

class CarouselScreenViewModel final : public core::RootSimpleViewModel {
 public:
  CarouselEntries Entries;
  core::IntProperty Default;
  std::vector<int32_t> picked;
  // Keeps every pushed index in order, so the tests can check the first selection and also count
  // repeated ones.
  core::Command<int32_t> Picked{[this](const int32_t& index) { picked.push_back(index); }};
  VIEW_MODEL(CarouselScreenViewModel, core::RootSimpleViewModel, VM_FIELD(Entries),
             VM_FIELD(Default), VM_FIELD(Picked))
};

// Adds nothing to its base; it gives the test a concrete component type to attach.
class CarouselRowsBinding final : public core::CollectionBinding {};

// Three rows 100 apart in a carousel whose centre line lies on row 1 (y = -100). The rows' world
// positions stay where the test puts them.
class CarouselTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    screen->SetActive(false);
    screen->AddComponent<core::View<CarouselScreenViewModel>>();
    auto list = GameObject::Create("Carousel", *screen);
    ScrollRectOn(*list, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 100}, {0, 0});
    scrollRect = list->AddComponent<ScrollRect>();
    auto contentObject = GameObject::Create("Content", *list);
    contentObject->SetLayer(5);  // the UI layer the rows are copied on
    content = ScrollRectOn(*contentObject, {0.5f, 1}, {0.5f, 1}, {100, 300}, {0, 0});
    scrollRect->content = content;
    // The template has no parent and stays inactive; the binding makes the visible rows from it,
    // one for each entry.
    rowTemplate = GameObject::Create("Row");
    rowTemplate->SetActive(false);
    rowTemplate->AddComponent<RectTransform>();
    rowTemplate->AddComponent<core::View<>>();
    rows = contentObject->AddComponent<CarouselRowsBinding>();
    rows->Path.SetPath("Entries");
    rows->Template = rowTemplate;
    auto centerObject = GameObject::Create("Center", *list);
    center = centerObject->AddComponent<RectTransform>();
    // The selection is measured against this line, so moving it changes which row is nearest
    // without moving any row.
    center->SetLocalPosition({0, -100, 0});
    carousel = list->AddComponent<CarouselScrollSelectorBinding>();
    carousel->Center = center;
    carousel->Content = content;
    carousel->TargetScrollRect = scrollRect;
    carousel->Collection = rows;
    carousel->DeclarationRate = 0.3f;
    carousel->DefaultIndexPath.SetPath("Default");
    carousel->ChangeLogoPath.SetPath("Picked");
  }

  CarouselScreenViewModel& ViewModel() {
    return dynamic_cast<CarouselScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // Shows the rows and lays them out 100 apart, row i at y = -100 i.
  void ShowRows(int32_t defaultIndex) {
    // Activation comes first because the view model is reached through the screen's data context.
    // The default index is set before the entries are pushed, so it is already known when the rows
    // appear.
    screen->SetActive(true);
    ViewModel().Default.Set(defaultIndex);
    ViewModel().Entries.items = {std::make_shared<CarouselEntryViewModel>(),
                                 std::make_shared<CarouselEntryViewModel>(),
                                 std::make_shared<CarouselEntryViewModel>()};
    ViewModel().Entries.Push();
    // Delivers the queued collection, which creates the row views counted next.
    RunFrame();
    ASSERT_EQ(rows->Views().size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
      auto& row = dynamic_cast<RectTransform&>(rows->Views()[i].Get()->GetTransform());
      const float y = -100.0f * static_cast<float>(i);
      // Both positions are set to the same place, so the offset the content needs for a row and
      // the row's distance from the centre line agree.
      row.SetAnchoredPosition({0, y});
      row.SetLocalPosition({0, y, 0});
    }
    // Gives the carousel time to select the default and place the content before a test looks at
    // it.
    for (int i = 0; i < 3; ++i) RunFrame();
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<ScrollRect> scrollRect;
  std::shared_ptr<RectTransform> content;
  std::shared_ptr<GameObject> rowTemplate;
  std::shared_ptr<CarouselRowsBinding> rows;
  std::shared_ptr<CarouselScrollSelectorBinding> carousel;
  std::shared_ptr<RectTransform> center;
};

TEST_F(CarouselTest, TheDefaultIndexIsSelectedAndTheContentPlacedOnIt) {
  ShowRows(1);
  EXPECT_EQ(carousel->SelectedElementIndex(), 1);
  // Row 1 lies at -100, so an offset of 100 brings it to the top.
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 100}));
  EXPECT_FLOAT_EQ(scrollRect->decelerationRate, 0.3f);
  // The first index pushed is already the default; row 0 is not reported on the way.
  EXPECT_EQ(ViewModel().picked.front(), 1);
}

TEST_F(CarouselTest, ADefaultBeyondTheItemsPushesNothingAndATieGoesToTheLowerIndex) {
  // Three rows have the indexes 0 to 2, so 3 is the first one out of range.
  ShowRows(3);
  EXPECT_TRUE(ViewModel().picked.empty());
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 0}));

  // Rows 0 and 1 lie 50 from the centre line.
  center->SetLocalPosition({0, -50, 0});
  // Moving the content produces the scroll change that starts a selection. Row 0 belongs at offset
  // 0, so the 30 must then shrink away.
  content->SetAnchoredPosition({0, 30});
  for (int i = 0; i < 90; ++i) RunFrame();
  ASSERT_FALSE(ViewModel().picked.empty());
  EXPECT_EQ(ViewModel().picked.front(), 0);
  EXPECT_EQ(carousel->SelectedElementIndex(), 0);
  EXPECT_NEAR(content->AnchoredPosition().y, 0.0f, 0.01f);  // settled on the selection

  // While dragged the list follows the finger only.
  carousel->OnBeginDrag({});
  content->SetAnchoredPosition({0, 30});
  RunFrame();
  RunFrame();
  // Outside a drag these two frames would have begun to pull the content back towards row 0.
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 30}));
  carousel->OnEndDrag({});
}

TEST_F(CarouselTest, LongFramesSettleOnTheItemWithoutOvershootingIt) {
  ShowRows(1);
  // Frames of 0.5 s: the smoothed frame time passes 0.12 s at once, so the settling factor of
  // speed 30 would pass 3.
  carousel->SnapToElementSpeed = 30.0f;
  content->SetAnchoredPosition({0, 130});
  float offset = 30.0f;
  for (int i = 0; i < 20; ++i) {
    RunFrame(0.5f);
    // The distance still to go to row 1's offset of 100. It starts at 30 and may only shrink,
    // never turning negative.
    const float now = content->AnchoredPosition().y - 100.0f;
    EXPECT_GE(now, 0.0f) << "frame " << i;    // never past the item
    EXPECT_LE(now, offset) << "frame " << i;  // never farther from it
    offset = now;
  }
  // The comparison is exact, so the carousel must arrive at the item and not merely come close.
  EXPECT_EQ(content->AnchoredPosition(), (Vector2{0, 100}));
}

TEST_F(CarouselTest, EnablingAgainAddsNoSecondScrollListener) {
  ShowRows(1);
  carousel->SetEnabled(false);
  carousel->SetEnabled(true);
  for (int i = 0; i < 4; ++i) RunFrame();
  // Discards what the start and the re-enabling pushed. The still frame that follows must add
  // nothing, or the final list would be longer than one entry.
  ViewModel().picked.clear();
  RunFrame();
  // The rows' measured positions do not change with this move, so row 1 stays nearest. A second
  // listener would make the result two entries of 1.
  content->SetAnchoredPosition({0, 130});
  RunFrame();
  RunFrame();  // delivers the push of the first frame's change
  EXPECT_EQ(ViewModel().picked, (std::vector<int32_t>{1}));  // one listener, one push
}

TEST_F(ScrollComponentsTest, ScrollingIsEnabledOnlyWhenATaggedItemLiesOutsideTheViewport) {
  rows[1]->SetTag("Slot");
  rows[1]->GetTransform().SetLocalPosition({0, -25, 0});
  rows[5]->SetTag("Slot");
  rows[5]->SetActive(false);  // below the viewport but inactive: not counted
  auto outsider = GameObject::Create("Outsider", *screen);
  outsider->SetTag("Slot");  // outside the viewport but not below the content
  outsider->GetTransform().SetLocalPosition({0, -500, 0});
  auto setterObject = GameObject::Create("Setter", *screen);
  setterObject->SetActive(false);
  // The setter's object is still inactive, so the scroll view and the tag are known before its
  // first check.
  auto setter = setterObject->AddComponent<ScrollActivitySetter>();
  setter->TargetScrollRect = scrollRect;
  setter->TargetTag = "Slot";
  screen->SetActive(true);
  RunFrame();
  setterObject->SetActive(true);
  EXPECT_TRUE(scrollRect->Enabled());  // decided at the end of the frame
  RunFrame();
  EXPECT_FALSE(scrollRect->Enabled());

  // The check runs when the component is enabled, so the object is switched off and on again to
  // repeat it after the row has moved.
  setterObject->SetActive(false);
  rows[1]->GetTransform().SetLocalPosition({0, -75, 0});  // its pivot below the lower edge
  setterObject->SetActive(true);
  RunFrame();
  // The earlier check had disabled scrolling, so this one has to turn it back on, not merely leave
  // it alone.
  EXPECT_TRUE(scrollRect->Enabled());

  // Row 1 still lies below the edge, but no object carries this tag, so nothing calls for
  // scrolling.
  setter->TargetTag = "None";
  setterObject->SetActive(false);
  setterObject->SetActive(true);
  RunFrame();
  EXPECT_FALSE(scrollRect->Enabled());
}

}  // namespace
}  // namespace game
