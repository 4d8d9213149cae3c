#pragma once

// Dragging item icons between slots: DragBinding lifts the icon out of its slot under the nearest
// canvas while the finger moves it and puts it back at the end; DragHigligthBinding tells the
// cell when a drag starts and ends; DropBinding learns from the hovering icon which slot it comes
// from and on the drop pushes that location to its own cell's command. A slot is known by its
// index, storage id and container id. Main thread only.

#include <cstdint>
#include <memory>

#include "core/view_models/property.h"
#include "core/views/binding.h"
#include "core/views/binding_path.h"
#include "game/view_models/inventory/item_location.h"
#include "platform/engine/canvas_group.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/object.h"
#include "platform/engine/pointer_events.h"
#include "platform/engine/transform.h"
#include "platform/engine/vector.h"

namespace game {

template <class T>
class DragAndDropBaseBinding : public core::Binding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  core::BindingPath SlotIdPath;
  core::BindingPath StorageIdPath;
  core::BindingPath ContainerIdPath;

  ENGINE_COMPONENT(DragAndDropBaseBinding, Binding, EF(SlotIdPath), EF(StorageIdPath),
                   EF(ContainerIdPath));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override {
    registrator.Register(&SlotIdPath);
    registrator.Register(&StorageIdPath);
    registrator.Register(&ContainerIdPath);
  }
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override {
    SlotIdProperty = pathwalker.FindProperty<T>(&SlotIdPath);
    SlotTypeIdProperty = pathwalker.FindProperty<T>(&StorageIdPath);
    SlotContainerIdProperty = pathwalker.FindProperty<T>(&ContainerIdPath);
    subscriber.Subscribe(SlotIdProperty, [this] { OnSlotIdChange(); });
    subscriber.Subscribe(SlotTypeIdProperty, [this] { OnStorageIdChange(); });
    subscriber.Subscribe(SlotContainerIdProperty, [this] { OnContainerIdChange(); });
  }
  void UnbindMembers() override {
    SlotIdProperty = nullptr;
    SlotTypeIdProperty = nullptr;
    SlotContainerIdProperty = nullptr;
  }
  virtual void OnSlotIdChange() = 0;
  virtual void OnStorageIdChange() = 0;
  virtual void OnContainerIdChange() = 0;

  std::shared_ptr<core::ViewProperty<T>> SlotIdProperty;
  std::shared_ptr<core::ViewProperty<T>> SlotTypeIdProperty;
  std::shared_ptr<core::ViewProperty<T>> SlotContainerIdProperty;
};

// The draggable icon of a cell. An icon without a canvas above it fails its enabling with
// NullReferenceException.
class DragBinding final : public DragAndDropBaseBinding<int32_t>,
                          public platform::engine::IBeginDragHandler,
                          public platform::engine::IDragHandler,
                          public platform::engine::IEndDragHandler,
                          public platform::engine::IPointerClickHandler {
 public:
  core::BindingPath OnSelectPath;
  int32_t SlotId = 0;
  int32_t StorageId = 0;
  int32_t ContainerId = 0;

  // The icon's object is deactivated when the current drag ends.
  void DisableOldItem() { _needToDisable = true; }

  void OnBeginDrag(const platform::engine::PointerEventData& eventData) override;
  void OnDrag(const platform::engine::PointerEventData& eventData) override;
  void OnEndDrag(const platform::engine::PointerEventData& eventData) override;
  void OnPointerClick(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(DragBinding, DragAndDropBaseBinding, EF(OnSelectPath));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;
  void OnSlotIdChange() override;
  void OnStorageIdChange() override;
  void OnContainerIdChange() override;
  void OnEnabled() override;

 private:
  void PutBack();
  void PushSelect(bool selected);

  platform::engine::ObjectRef<platform::engine::Transform> _parentToReturnTo;
  platform::engine::ObjectRef<platform::engine::Transform> _parentOnDrag;
  platform::engine::Vector3 _startPos;
  platform::engine::ObjectRef<platform::engine::RectTransform> _rectTransform;
  platform::engine::ObjectRef<platform::engine::CanvasGroup> _canvasGroup;
  bool _isDragging = false;
  std::shared_ptr<core::ViewCommand<bool>> _command;
  bool _needToDisable = false;
};

class DragHigligthBinding final : public DragAndDropBaseBinding<int32_t>,
                                  public platform::engine::IBeginDragHandler,
                                  public platform::engine::IEndDragHandler {
 public:
  core::BindingPath OnHighlithPath;
  int32_t SlotId = 0;
  int32_t StorageId = 0;
  int32_t ContainerId = 0;

  void OnBeginDrag(const platform::engine::PointerEventData& eventData) override;
  void OnEndDrag(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(DragHigligthBinding, DragAndDropBaseBinding, EF(OnHighlithPath));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;
  void OnSlotIdChange() override;
  void OnStorageIdChange() override;
  void OnContainerIdChange() override;

 private:
  std::shared_ptr<core::ViewCommand<bool>> _highlithCommand;
};

// A cell that takes drops. The location pushed is the source slot as ItemLocationParams.
class DropBinding final : public DragAndDropBaseBinding<int32_t>,
                          public platform::engine::IPointerEnterHandler,
                          public platform::engine::IPointerExitHandler,
                          public platform::engine::IDropHandler {
 public:
  using LocationCommand = core::ViewCommand<std::shared_ptr<IItemLocation>>;

  core::BindingPath CommandPath;

  void OnPointerEnter(const platform::engine::PointerEventData& eventData) override;
  void OnPointerExit(const platform::engine::PointerEventData& eventData) override;
  void OnDrop(const platform::engine::PointerEventData& eventData) override;

  ENGINE_COMPONENT(DropBinding, DragAndDropBaseBinding, EF(CommandPath));

 protected:
  void RegisterPaths(core::IPathRegistrator& registrator) override;
  void Bind(core::IPathwalker& pathwalker, core::ISubscriber& subscriber) override;
  void UnbindMembers() override;
  void OnSlotIdChange() override;
  void OnStorageIdChange() override;
  void OnContainerIdChange() override;

 private:
  int32_t _slotId = 0;
  int32_t _stotageId = 0;
  int32_t _containerId = 0;
  int32_t _fromSlotId = 0;
  int32_t _fromStotageId = 0;
  int32_t _fromContainerId = 0;
  std::shared_ptr<LocationCommand> _command;
};

}  // namespace game
