/*
 * Carries an item's slot ids from a dragged icon to the cell it is dropped on, and moves the icon
 * on screen meanwhile. DragBinding keeps its ids current from bound properties; DropBinding copies
 * them when the icon enters the cell, restores its own when it leaves, and compares the two sets
 * on the drop. The icon stops blocking raycasts for the length of the drag so that the cells
 * beneath can receive these pointer events. Each binding extends the base registration, binding
 * and unbinding with its own command, which may be null.
 */
#include "game/views/common/bindings/drag_drop_bindings.h"

#include <memory>

#include "base/exceptions.h"
#include "base/format.h"
#include "platform/engine/canvas.h"
#include "platform/engine/console.h"
#include "platform/engine/game_object.h"

namespace game {

using platform::engine::PointerEventData;

namespace {

platform::engine::ObjectRef<platform::engine::Transform> DragTransformRef(
    platform::engine::Transform* transform) {
  // A null transform gives an empty reference; otherwise shared_from_this requires that the
  // transform is already owned by a shared_ptr.
  if (!transform) return {};
  return std::static_pointer_cast<platform::engine::Transform>(transform->shared_from_this());
}

}  // namespace

void DragBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  DragAndDropBaseBinding::RegisterPaths(registrator);
  registrator.Register(&OnSelectPath);
}

void DragBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  DragAndDropBaseBinding::Bind(pathwalker, subscriber);
  _command = pathwalker.FindCommand<bool>(&OnSelectPath);
}

void DragBinding::UnbindMembers() {
  DragAndDropBaseBinding::UnbindMembers();
  _command = nullptr;
}

void DragBinding::OnSlotIdChange() {
  // This public copy, like the storage and container ones, is what DropBinding reads from the
  // hovering icon, so it has to follow the property.
  if (SlotIdProperty) SlotId = SlotIdProperty->Value();
}

void DragBinding::OnStorageIdChange() {
  if (SlotTypeIdProperty) StorageId = SlotTypeIdProperty->Value();
}

void DragBinding::OnContainerIdChange() {
  if (SlotContainerIdProperty) ContainerId = SlotContainerIdProperty->Value();
}

void DragBinding::OnEnabled() {
  auto canvas = Owner().GetComponentInParent<platform::engine::Canvas>();
  if (!canvas) throw base::NullReferenceException("DragBinding: no canvas above the icon");
  _parentOnDrag = DragTransformRef(&canvas->GetTransform());
  // The dynamic cast leaves this empty when the transform is not a RectTransform; dragging then
  // skips the anchor work and OnDrag moves nothing.
  _rectTransform = std::dynamic_pointer_cast<platform::engine::RectTransform>(
      DragTransformRef(&GetTransform()).Get());
  _canvasGroup = Owner().GetComponent<platform::engine::CanvasGroup>();
  // PutBack is what clears the flag, so a flag still set here means the last drag never reached
  // its end. The icon is returned to its slot before it is used again.
  if (_isDragging) PutBack();
}

void DragBinding::OnBeginDrag(const PointerEventData& /*eventData*/) {
  _isDragging = true;
  auto& transform = GetTransform();
  _parentToReturnTo = DragTransformRef(transform.Parent());
  auto rect = _rectTransform.Get();
  // The size is read before the parent and anchors change, since a stretched rectangle takes its
  // size from its parent. Once both anchors sit on one point, the size delta is the whole size: a
  // 100 by 80 icon stays 100 by 80 under the canvas.
  const auto size = rect ? rect->GetRect().Size() : platform::engine::Vector2{};
  _startPos = transform.Position();
  transform.SetParent(_parentOnDrag.Get().get(), true);
  if (rect) {
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({0.0f, 0.0f});
    rect->SetSizeDelta(size);
  }
  // An icon that blocked raycasts would cover the cell under the pointer. The cleared value also
  // tells OnPointerClick that a drag is still open.
  if (auto group = _canvasGroup.Get()) group->BlocksRaycasts = false;
  PushSelect(false);
}

void DragBinding::OnDrag(const PointerEventData& eventData) {
  auto rect = _rectTransform.Get();
  if (!rect) return;
  platform::engine::Vector3 point;
  auto camera = eventData.pressEventCamera.Get();
  // The screen position is projected onto the icon's own plane through the camera of the press.
  // When that fails, point is not used and the icon stays where it was.
  if (platform::engine::ScreenPointToWorldPointInRectangle(*rect, eventData.position, camera.get(),
                                                           point)) {
    rect->SetPosition(point);
  }
}

void DragBinding::OnEndDrag(const PointerEventData& /*eventData*/) {
  PutBack();
  // Deactivation waits until the icon is back under its slot, and the request is cleared so that
  // it applies to one drag only.
  if (!_needToDisable) return;
  _needToDisable = false;
  Owner().SetActive(false);
}

void DragBinding::OnPointerClick(const PointerEventData& eventData) {
  if (!IsActiveAndEnabled()) return;
  auto group = _canvasGroup.Get();
  // A click that arrives with the drag still open ends it first, so the icon is in its slot before
  // selection is pushed as true.
  if (eventData.pointerDrag.Get() && group && !group->BlocksRaycasts) OnEndDrag(eventData);
  PushSelect(true);
}

void DragBinding::PutBack() {
  _isDragging = false;
  auto& transform = GetTransform();
  transform.SetParent(_parentToReturnTo.Get().get(), true);
  transform.SetPosition(_startPos);
  if (auto rect = _rectTransform.Get()) {
    // Anchors from 0 to 1 with zero offsets stretch the icon over its whole parent, undoing the
    // fixed size and single-point anchors set by OnBeginDrag.
    rect->SetAnchorMin({0.0f, 0.0f});
    rect->SetAnchorMax({1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
  }
  if (auto group = _canvasGroup.Get()) group->BlocksRaycasts = true;
}

void DragBinding::PushSelect(bool selected) {
  if (_command) _command->Push(selected);
}

void DragHigligthBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  DragAndDropBaseBinding::RegisterPaths(registrator);
  registrator.Register(&OnHighlithPath);
}

void DragHigligthBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  DragAndDropBaseBinding::Bind(pathwalker, subscriber);
  _highlithCommand = pathwalker.FindCommand<bool>(&OnHighlithPath);
}

void DragHigligthBinding::UnbindMembers() {
  DragAndDropBaseBinding::UnbindMembers();
  _highlithCommand = nullptr;
}

void DragHigligthBinding::OnSlotIdChange() {
  if (SlotIdProperty) SlotId = SlotIdProperty->Value();
}

void DragHigligthBinding::OnStorageIdChange() {
  if (SlotTypeIdProperty) StorageId = SlotTypeIdProperty->Value();
}

void DragHigligthBinding::OnContainerIdChange() {
  if (SlotContainerIdProperty) ContainerId = SlotContainerIdProperty->Value();
}

void DragHigligthBinding::OnBeginDrag(const PointerEventData& /*eventData*/) {
  // The highlight follows the drag alone: true here and false in OnEndDrag, whether or not a cell
  // accepted the drop.
  if (_highlithCommand) _highlithCommand->Push(true);
}

void DragHigligthBinding::OnEndDrag(const PointerEventData& /*eventData*/) {
  if (_highlithCommand) _highlithCommand->Push(false);
}

void DropBinding::RegisterPaths(core::IPathRegistrator& registrator) {
  DragAndDropBaseBinding::RegisterPaths(registrator);
  registrator.Register(&CommandPath);
}

void DropBinding::Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) {
  DragAndDropBaseBinding::Bind(pathwalker, subscriber);
  _command = pathwalker.FindCommand<std::shared_ptr<IItemLocation>>(&CommandPath);
}

void DropBinding::UnbindMembers() {
  DragAndDropBaseBinding::UnbindMembers();
  _command = nullptr;
}

void DropBinding::OnSlotIdChange() {
  // Own and source ids are set together, so a cell that no icon has entered holds two equal sets
  // and OnDrop does nothing.
  if (SlotIdProperty) _slotId = _fromSlotId = SlotIdProperty->Value();
}

void DropBinding::OnStorageIdChange() {
  if (SlotTypeIdProperty) _stotageId = _fromStotageId = SlotTypeIdProperty->Value();
}

void DropBinding::OnContainerIdChange() {
  if (SlotContainerIdProperty) _containerId = _fromContainerId = SlotContainerIdProperty->Value();
}

void DropBinding::OnPointerEnter(const PointerEventData& eventData) {
  auto dragged = eventData.pointerDrag.Get();
  if (!dragged) return;
  auto source = dragged->GetComponent<DragBinding>();
  // A dragged object without a DragBinding leaves the source ids as they were.
  if (!source) return;
  _fromSlotId = source->SlotId;
  _fromStotageId = source->StorageId;
  _fromContainerId = source->ContainerId;
}

void DropBinding::OnPointerExit(const PointerEventData& eventData) {
  if (!eventData.pointerDrag.Get()) return;
  // Falling back to the cell's own ids forgets the icon that left, so its slot cannot be used by a
  // later drop.
  _fromSlotId = _slotId;
  _fromStotageId = _stotageId;
  _fromContainerId = _containerId;
}

void DropBinding::OnDrop(const PointerEventData& eventData) {
  // All three ids must match for the drop to count as a return to the same slot. From slot 3,
  // storage 1, container 7 to slot 4 of the same storage and container, one id differs and the
  // drop goes on.
  if (_fromSlotId == _slotId && _fromStotageId == _stotageId && _fromContainerId == _containerId) {
    return;
  }
  auto dropped = eventData.pointerDrag.Get();
  if (!dropped || !dropped->GetComponent<DragBinding>()) return;
  // The types in this text are storage ids; container ids take part in the check above but are not
  // logged.
  platform::engine::Console::Log(
      base::Format("Call command to replace slot {0} to {1}, from type {2} to {3}", _fromSlotId,
                   _slotId, _fromStotageId, _stotageId),
      *this);
  auto location = std::make_shared<ItemLocationParams>();
  // Only the source is described. The destination is implied by the command, which was found
  // through this cell's own CommandPath.
  location->SetContainerId(_fromContainerId).SetStorageId(_fromStotageId).SetIndex(_fromSlotId);
  if (_command) _command->Push(location);
}

}  // namespace game
