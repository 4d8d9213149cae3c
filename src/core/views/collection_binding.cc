/*
 * Keeps one item view per collection entry by position, so the collection drives everything. Bind
 * finds the collection and subscribes OnChange, which compares each position and rebinds, adds or
 * removes views. Freed views go to a cache that FectchEnabledView empties before MakeItemView
 * copies the template. The views are held as references that may have died, so they are looked up
 * before use.
 */
#include "core/views/collection_binding.h"

#include <algorithm>
#include <string>

#include "base/exceptions.h"
#include "core/views/game_object_extensions.h"

namespace core {

void RebindItemView(View<>& view, const std::shared_ptr<IRootViewModel>& vm) {
  view.Disable();
  view.Reset();
  view.SetViewModel(vm);
  view.Enable();
}

std::shared_ptr<View<>> MakeItemView(
    ILayerService* layerService,
    const platform::engine::ObjectRef<platform::engine::GameObject>& templateObject,
    platform::engine::GameObject& parent) {
  const auto source = templateObject.Get();
  if (!source) {
    throw base::InvalidOperationException(
        "Cannot instantiate instance of prefab. Template is null");
  }
  // The parent's engine layer number picks the view layer; GetLayer throws when none matches.
  const Layer layer = GetLayer(layerService, LayerMask{parent.Layer()});
  const auto copy = layer.Add(&parent.GetTransform(), source);
  return GetOrAddComponent<View<>>(copy.get());
}

void CollectionBinding::GetServices(Services& services) {
  SingleBinding::GetServices(services);
  services.PullRequired(_layerService);
}

void CollectionBinding::Bind(IPathwalker& pathwalker, ISubscriber& subscriber) {
  _collection = pathwalker.FindCollection(&Path);
  subscriber.Subscribe(_collection, [this] { OnChange(); });
}

void CollectionBinding::UnbindMembers() {
  ClearViews();
  _collection = nullptr;
}

void CollectionBinding::OnEnabled() {
  for (const auto& view : _views) {
    if (auto live = view.Get()) live->Enable();
  }
}

void CollectionBinding::OnDisabled() {
  for (const auto& view : _views) {
    if (auto live = view.Get()) live->Disable();
  }
}

void CollectionBinding::OnChange() {
  // UnbindMembers clears the collection, so a late notification does nothing.
  if (!_collection) return;
  // The larger count covers growing and shrinking. With 5 views and 3 items, steps 0 to 2 compare
  // and steps 3 and 4 each drop the last view; with 2 views and 4 items, steps 2 and 3 append.
  const int32_t n = std::max(static_cast<int32_t>(_views.size()), _collection->Count());
  for (int32_t i = 0; i < n; ++i) {
    // Read live: a handler inside the change may change the collection again.
    const int32_t count = _collection->Count();
    const auto index = static_cast<std::size_t>(i);
    if (i < count && index < _views.size()) {
      auto vm = _collection->Item(i);
      auto view = _views[index].Get();
      if (!view) continue;
      const IDataContext* context = view->DataContext();
      const IViewModel* current = context ? context->ViewModel() : nullptr;
      // Identity decides, not content: the same view model object keeps its view untouched.
      if (current != static_cast<IViewModel*>(vm.get())) RebindItemView(*view, vm);
    } else if (i < count) {
      FectchEnabledView(_collection->Item(i));
    } else if (!_views.empty()) {
      RemoveLastView();
    }
  }
}

void CollectionBinding::FectchEnabledView(const std::shared_ptr<IRootViewModel>& vm) {
  std::shared_ptr<View<>> view;
  // Cached references whose view has died are dropped until a live one turns up.
  while (!view && !_cache.empty()) {
    view = _cache.back().Get();
    _cache.pop_back();
  }
  if (!view) view = MakeItemView(_layerService.Get().get(), Template, Owner());
  view->SetViewModel(vm);
  view->Enable();
  // Named before it is appended, so the size is the new view's index: with three views, the new
  // one is "3".
  view->Owner().SetName(std::to_string(_views.size()));
  _views.emplace_back(view);
}

void CollectionBinding::FreeView(const platform::engine::ObjectRef<View<>>& view) {
  const auto live = view.Get();
  if (!live) return;
  live->Disable();
  live->Reset();
  _cache.push_back(view);
}

void CollectionBinding::RemoveLastView() {
  // Copied, because pop_back destroys the element.
  const auto view = _views.back();
  _views.pop_back();
  FreeView(view);
}

void CollectionBinding::ClearViews() {
  while (!_views.empty()) RemoveLastView();
}

}  // namespace core
