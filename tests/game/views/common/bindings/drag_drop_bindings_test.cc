/*
 * Plays drags between two slot cells on a canvas and checks both where the icon goes and which
 * commands are pushed. The icon in the first cell carries the drag and highlight bindings, each
 * cell carries a drop binding, and all of them read slot, storage and container ids from the view
 * model. A drag lifts the icon onto the canvas, a drop on the other cell pushes the source
 * location to that cell's command, and the end of the drag puts the icon back. Some tests send the
 * pointer events themselves, while one lets a scripted pointer find its targets by hit test.
 */
#include "game/views/common/bindings/drag_drop_bindings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/view_models/command.h"
#include "core/view_models/simple_view_model.h"
#include "core/view_models/typed_properties.h"
#include "core/views/view.h"
#include "game/view_models/inventory/item_location.h"
#include "platform/engine/canvas.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/game_object.h"
#include "platform/engine/graphic.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/transform.h"
#include "support/engine/pointer_script.h"
#include "support/views/view_fixture.h"

namespace game {
namespace {

using platform::engine::GameObject;
using platform::engine::PointerEventData;
using platform::engine::PointerEvents;
using platform::engine::Vector2;
using platform::engine::Vector3;

// The ids are inputs that tests set, and the vectors record the arguments of each command in order
// of arrival. The move commands are named after the cell that is dropped on, while their argument
// is the location the item came from.
class SlotsScreenViewModel final : public core::RootSimpleViewModel {
 public:
  core::IntProperty FromSlot;
  core::IntProperty FromStorage;
  core::IntProperty FromContainer;
  core::IntProperty ToSlot;
  core::IntProperty ToStorage;
  core::IntProperty ToContainer;
  std::vector<bool> selects;
  std::vector<bool> highlights;
  std::vector<std::shared_ptr<IItemLocation>> fromMoves;
  std::vector<std::shared_ptr<IItemLocation>> toMoves;
  core::Command<bool> Select{[this](const bool& value) { selects.push_back(value); }};
  core::Command<bool> Highlight{[this](const bool& value) { highlights.push_back(value); }};
  core::Command<std::shared_ptr<IItemLocation>> MoveToFrom{
      [this](const std::shared_ptr<IItemLocation>& at) { fromMoves.push_back(at); }};
  core::Command<std::shared_ptr<IItemLocation>> MoveToTo{
      [this](const std::shared_ptr<IItemLocation>& at) { toMoves.push_back(at); }};
  VIEW_MODEL(SlotsScreenViewModel, core::RootSimpleViewModel, VM_FIELD(FromSlot),
             VM_FIELD(FromStorage), VM_FIELD(FromContainer), VM_FIELD(ToSlot), VM_FIELD(ToStorage),
             VM_FIELD(ToContainer), VM_FIELD(Select), VM_FIELD(Highlight), VM_FIELD(MoveToFrom),
             VM_FIELD(MoveToTo))
};

class DragDropBindingsTest : public core::test::ViewFixture {
 protected:
  void SetUp() override {
    ViewFixture::SetUp();
    screen = GameObject::Create("Screen", *uiRoot);
    // The hierarchy is built while inactive, so the paths are set before the bindings wake.
    screen->SetActive(false);
    screen->AddComponent<core::View<SlotsScreenViewModel>>();
    // The cells and the icon hang below this canvas because the drag binding needs one above it
    // when it is enabled.
    canvas = GameObject::Create("Canvas", *screen);
    canvas->AddComponent<platform::engine::Canvas>();
    fromCell = SlotCell("FromCell", "From");
    toCell = SlotCell("ToCell", "To");
    // The first cell is the icon's home: it is the parent the icon must return to after a drag.
    icon = GameObject::Create("Icon", *fromCell);
    iconRect = icon->AddComponent<platform::engine::RectTransform>();
    // The drag switches this group's raycast blocking off, so that the icon under the pointer does
    // not hide the cell below it.
    group = icon->AddComponent<platform::engine::CanvasGroup>();
    drag = icon->AddComponent<DragBinding>();
    SetSlotPaths(*drag, "From");
    drag->OnSelectPath.SetPath("Select");
    auto highlight = icon->AddComponent<DragHigligthBinding>();
    SetSlotPaths(*highlight, "From");
    highlight->OnHighlithPath.SetPath("Highlight");
  }

  std::shared_ptr<GameObject> SlotCell(const std::string& name, const std::string& prefix) {
    auto cell = GameObject::Create(name, *canvas);
    auto rect = cell->AddComponent<platform::engine::RectTransform>();
    rect->SetSizeDelta({40, 40});
    auto drop = cell->AddComponent<DropBinding>();
    SetSlotPaths(*drop, prefix);
    // The prefix selects the command as well as the ids: "From" gives MoveToFrom and "To" gives
    // MoveToTo.
    drop->CommandPath.SetPath("MoveTo" + prefix);
    return cell;
  }

  // A template, so that the drag, highlight and drop bindings can share it; it needs just the
  // three path members.
  template <class TBinding>
  static void SetSlotPaths(TBinding& binding, const std::string& prefix) {
    binding.SlotIdPath.SetPath(prefix + "Slot");
    binding.StorageIdPath.SetPath(prefix + "Storage");
    binding.ContainerIdPath.SetPath(prefix + "Container");
  }

  SlotsScreenViewModel& ViewModel() {
    return dynamic_cast<SlotsScreenViewModel&>(
        *screen->GetComponent<core::IView>()->DataContext()->ViewModel());
  }

  // Activates the screen first, since the view model is reached through the view's data context.
  // The six ids all differ, so a swapped slot, storage or container shows up in a test. The last
  // frame delivers them to the bindings.
  void OpenSlots() {
    screen->SetActive(true);
    ViewModel().FromSlot.Set(3);
    ViewModel().FromStorage.Set(1);
    ViewModel().FromContainer.Set(7);
    ViewModel().ToSlot.Set(5);
    ViewModel().ToStorage.Set(2);
    ViewModel().ToContainer.Set(8);
    RunFrame();
  }

  // Names the icon as the dragged object, which is how a cell receiving the event can find the
  // source. A default event, by contrast, names none.
  PointerEventData Dragging(Vector2 where) const {
    PointerEventData data(0.0f, where);
    data.pointerDrag = icon;
    return data;
  }

  std::shared_ptr<GameObject> screen;
  std::shared_ptr<GameObject> canvas;
  std::shared_ptr<GameObject> fromCell;
  std::shared_ptr<GameObject> toCell;
  std::shared_ptr<GameObject> icon;
  std::shared_ptr<platform::engine::RectTransform> iconRect;
  std::shared_ptr<platform::engine::CanvasGroup> group;
  std::shared_ptr<DragBinding> drag;
};

TEST_F(DragDropBindingsTest, ADropOnAnotherCellPushesTheSourceSlotAndLogsTheMove) {
  OpenSlots();
  // Taken before the drag, to compare with the position after it.
  const Vector3 start = iconRect->Position();
  PointerEvents::BeginDrag(*icon, Dragging({0, 0}));
  EXPECT_EQ(icon->GetTransform().Parent(), &canvas->GetTransform());  // drawn above the slots
  EXPECT_FALSE(group->BlocksRaycasts);
  // The anchors collapse to one corner during the drag and are back at (1, 1) when it ends.
  EXPECT_EQ(iconRect->AnchorMax(), (Vector2{0, 0}));
  PointerEvents::Drag(*icon, Dragging({120, 80}));
  EXPECT_EQ(iconRect->Position().x, 120.0f);
  EXPECT_EQ(iconRect->Position().y, 80.0f);
  // These events follow the order a moving pointer gives: out of the old cell, into the new one,
  // drop, then end of drag. Entering gives the cell its source, so a drop without it would push
  // nothing.
  PointerEvents::Exit(*fromCell, Dragging({120, 80}));
  PointerEvents::Enter(*toCell, Dragging({120, 80}));
  PointerEvents::Drop(*toCell, Dragging({120, 80}));
  PointerEvents::EndDrag(*icon, Dragging({120, 80}));
  RunFrame();

  // The end of the drag undoes what the start changed: parent, position, raycast blocking and
  // anchors.
  EXPECT_EQ(icon->GetTransform().Parent(), &fromCell->GetTransform());
  EXPECT_EQ(iconRect->Position(), start);
  EXPECT_TRUE(group->BlocksRaycasts);
  EXPECT_EQ(iconRect->AnchorMax(), (Vector2{1, 1}));
  ASSERT_EQ(ViewModel().toMoves.size(), 1u);
  const auto& moved = *ViewModel().toMoves[0];
  // The pushed location holds the source ids 3, 1 and 7, not the 5, 2 and 8 of the cell dropped
  // on.
  EXPECT_EQ(moved.Index(), 3);
  EXPECT_EQ(moved.StorageId(), 1);
  EXPECT_EQ(moved.ContainerId(), 7);
  // The types in this message are the storage ids, 1 for the source and 2 for the destination.
  EXPECT_EQ(ConsoleWith("Call command to replace slot 3 to 5, from type 1 to 2").size(), 1u);
  EXPECT_TRUE(ViewModel().fromMoves.empty());
  // Starting a drag pushes false to the select command. The highlight goes on with the drag and is
  // off again by its end.
  EXPECT_EQ(ViewModel().selects, (std::vector<bool>{false}));
  EXPECT_EQ(ViewModel().highlights, (std::vector<bool>{true, false}));
}

TEST_F(DragDropBindingsTest, APointerDragFindsTheCellUnderTheFingerThroughTheHitTest) {
  // The cells side by side on a canvas that takes input, the icon over the first one.
  canvas->AddComponent<platform::engine::UiInputReceiver>();
  // At 40 by 40 the first cell covers 0 to 40 on both axes, and the second covers 100 to 140 by 60
  // to 100. The points used below therefore each lie in one cell.
  fromCell->GetTransform().SetLocalPosition({20, 20, 0});
  toCell->GetTransform().SetLocalPosition({120, 80, 0});
  fromCell->AddComponent<platform::engine::Image>();
  toCell->AddComponent<platform::engine::Image>();
  // The icon is smaller than its cell and lies over its centre, so a press at (20, 20) lands on
  // the icon.
  iconRect->SetSizeDelta({30, 30});
  icon->AddComponent<platform::engine::Image>();
  OpenSlots();
  platform::engine::test::PointerScript pointer;

  // Dropped on its own cell: the icon lets raycasts through, so the cell below is found.
  EXPECT_TRUE(pointer.Drag({20, 20}, {25, 25}, 2));
  RunFrame();
  EXPECT_EQ(pointer.Hovered(), fromCell);
  EXPECT_TRUE(ViewModel().toMoves.empty());
  EXPECT_TRUE(ViewModel().fromMoves.empty());
  EXPECT_TRUE(group->BlocksRaycasts);

  // Starts at the same point as the drag before, which works because that one put the icon back in
  // its cell.
  EXPECT_TRUE(pointer.Drag({20, 20}, {120, 80}, 3));
  RunFrame();
  EXPECT_EQ(pointer.Hovered(), toCell);
  EXPECT_EQ(icon->GetTransform().Parent(), &fromCell->GetTransform());
  ASSERT_EQ(ViewModel().toMoves.size(), 1u);
  EXPECT_EQ(ViewModel().toMoves[0]->Index(), 3);
  EXPECT_EQ(ViewModel().toMoves[0]->StorageId(), 1);
  EXPECT_EQ(ConsoleWith("Call command to replace slot 3 to 5, from type 1 to 2").size(), 1u);

  // A click on the icon, found by the hit test, selects it.
  ViewModel().selects.clear();
  // The two drags pushed select values of their own, so the list is emptied first and the click
  // has to supply the single true.
  EXPECT_TRUE(pointer.Click({20, 20}));
  RunFrame();
  EXPECT_EQ(ViewModel().selects, (std::vector<bool>{true}));
}

TEST_F(DragDropBindingsTest, ADropOnTheOwnCellOrAfterLeavingACellPushesNothing) {
  OpenSlots();
  PointerEvents::BeginDrag(*icon, Dragging({0, 0}));
  PointerEvents::Drop(*fromCell, Dragging({0, 0}));  // nothing hovered in: the own slot
  // Entering takes the dragged icon's slot as the source and leaving resets it, so the drop that
  // follows has the same slot on both sides and is ignored.
  PointerEvents::Enter(*toCell, Dragging({10, 0}));
  PointerEvents::Exit(*toCell, Dragging({10, 0}));
  PointerEvents::Drop(*toCell, {});  // the cell's source is its own slot again
  PointerEvents::EndDrag(*icon, Dragging({10, 0}));
  RunFrame();
  EXPECT_TRUE(ViewModel().toMoves.empty());
  EXPECT_TRUE(ViewModel().fromMoves.empty());
  // An ignored drop is not logged either, because the message belongs to a move that is pushed.
  EXPECT_TRUE(ConsoleWith("Call command").empty());
}

TEST_F(DragDropBindingsTest, AClickSelectsAndClosesADragLeftOpenAndDisableOldItemHidesAtTheEnd) {
  OpenSlots();
  PointerEvents::Click(*icon, PointerEventData{});
  RunFrame();
  EXPECT_EQ(ViewModel().selects, (std::vector<bool>{true}));

  PointerEvents::BeginDrag(*icon, Dragging({0, 0}));
  RunFrame();
  // The click arrives with the drag still open and no end event, so it has to put the icon back
  // itself before it selects.
  PointerEvents::Click(*icon, Dragging({0, 0}));
  RunFrame();
  EXPECT_TRUE(group->BlocksRaycasts);
  EXPECT_EQ(icon->GetTransform().Parent(), &fromCell->GetTransform());
  // The values come from the first click, the start of the drag and the second click, in that
  // order. Running a frame after each step keeps them separate.
  EXPECT_EQ(ViewModel().selects, (std::vector<bool>{true, false, true}));

  PointerEvents::BeginDrag(*icon, Dragging({0, 0}));
  // The call just marks the icon; it is hidden when the drag ends.
  drag->DisableOldItem();
  PointerEvents::EndDrag(*icon, Dragging({0, 0}));
  EXPECT_FALSE(icon->ActiveSelf());
  icon->SetActive(true);
  // A second drag without the call leaves the icon active, so the mark lasts for one drag.
  PointerEvents::BeginDrag(*icon, Dragging({0, 0}));
  PointerEvents::EndDrag(*icon, Dragging({0, 0}));
  EXPECT_TRUE(icon->ActiveSelf());  // the flag was cleared
}

TEST_F(DragDropBindingsTest,
       AnIconDisabledDuringADragGoesBackWhenEnabledAndOneWithoutACanvasFails) {
  OpenSlots();
  PointerEvents::BeginDrag(*icon, Dragging({0, 0}));
  // The icon is switched off in mid-drag and gets no end event. Enabling it again must restore its
  // parent and its raycast blocking, or it would stay on the canvas.
  icon->SetActive(false);
  icon->SetActive(true);
  EXPECT_EQ(icon->GetTransform().Parent(), &fromCell->GetTransform());
  EXPECT_TRUE(group->BlocksRaycasts);

  // This object hangs under the screen beside the canvas, so the lookup finds none above it. The
  // failure is logged as a binding error and does not reach the caller of SetActive.
  auto loose = GameObject::Create("Loose", *screen);
  loose->SetActive(false);
  loose->AddComponent<DragBinding>();
  loose->SetActive(true);
  EXPECT_TRUE(Logged(logging::LoggingLevel::Error, "Binding error: OnEnabled()"));
}

}  // namespace
}  // namespace game
