/*
 * Hands looked-up values to an image or a sprite loader, and keeps one placed view in step with a
 * single collection element. For the element, the subscription made in Bind leads to OnChange,
 * which compares view models and goes through ResetTarget before attaching another. A DataContext
 * on Target is the shared sign that an element is attached.
 */
#include "game/views/common/bindings/dictionary_bindings.h"

#include "base/exceptions.h"
#include "core/view_models/view_model.h"
#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"

namespace game {

void DictionarySpriteBinding::OnAwake() {
  if (!Receiver.Get()) Receiver = Owner().GetComponent<platform::engine::Image>();
}

void DictionarySpriteBinding::SetNewValue(
    const platform::engine::ObjectRef<platform::engine::Sprite>& value) {
  if (auto receiver = Receiver.Get()) receiver->SpriteRef = value;
}

void DictionarySpriteRemoteBinding::SetNewValue(const std::string& value) {
  if (auto loader = ImageLoader.Get()) loader->SetSpriteUrl(value);
}

void CollectionElementViewBinding::OnAwake() {
  auto target = Target.Get();
  if (!target) throw base::ArgumentException("Target can't be null");
  const auto* targetTransform = &target->Owner().GetTransform();
  // The climb starts at the binding's own object, because Target's object is switched off below
  // and would take the binding down with it.
  for (const auto* current = &Owner().GetTransform(); current; current = current->Parent()) {
    if (current == targetTransform) {
      throw base::ArgumentException("Target can't on same or parrent GO of ViewBinding");
    }
  }
  target->Owner().SetActive(false);
}

void CollectionElementViewBinding::Bind(core::IPathwalker& pathwalker,
                                        core::ISubscriber& subscriber) {
  _collection = pathwalker.FindCollection(&Path);
  subscriber.Subscribe(_collection, [this] { OnChange(); });
}

void CollectionElementViewBinding::UnbindMembers() {
  ResetTarget();
  _collection = nullptr;
}

void CollectionElementViewBinding::OnEnabled() {
  auto target = Target.Get();
  if (target && target->DataContext()) target->Enable();
}

void CollectionElementViewBinding::OnDisabled() {
  auto target = Target.Get();
  if (target && target->DataContext()) target->Disable();
}

void CollectionElementViewBinding::OnChange() {
  auto target = Target.Get();
  if (!target || !_collection) return;
  std::shared_ptr<core::IRootViewModel> element;
  // With Index 2, a collection of 3 gives its last item, while one of 2 leaves element null and so
  // empties the view.
  if (Index >= 0 && Index < _collection->Count()) element = _collection->Item(Index);
  const core::IViewModel* current =
      target->DataContext() ? target->DataContext()->ViewModel() : nullptr;
  const core::IViewModel* next = element.get();
  // Identity is compared, not content; two nulls match as well, so an empty view is not reset
  // again.
  if (next == current) return;
  ResetTarget();
  if (!element) return;
  target->SetViewModel(std::move(element));
  target->Enable();
}

void CollectionElementViewBinding::ResetTarget() {
  auto target = Target.Get();
  if (!target || !target->DataContext()) return;
  target->Disable();
  target->Reset();
}

}  // namespace game
