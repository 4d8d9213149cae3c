#pragma once

// A list of item views, made from Template, that follows a view-model collection of child view
// models by position: a view whose item is the same object is left untouched, a view whose item
// changed is rebound in place, views for new items come from the cache (the last freed first) or
// are copied from Template through the view layer of the binding's object, and the views of
// removed items are freed from the end into the cache, inactive. The cache is never trimmed.
// Main thread only.

#include <memory>
#include <vector>

#include "core/app/services.h"
#include "core/view_models/collection.h"
#include "core/views/layer.h"
#include "core/views/single_binding.h"
#include "core/views/view.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace core {

class CollectionBinding : public SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  // Inactive, with a local scale of exactly one.
  platform::engine::ObjectRef<platform::engine::GameObject> Template;

  // The live item views: position i shows item i.
  const std::vector<platform::engine::ObjectRef<View<>>>& Views() const { return _views; }

  ENGINE_COMPONENT(CollectionBinding, SingleBinding, EF(Template));

 protected:
  void GetServices(Services& services) override;
  void Bind(IPathwalker& pathwalker, ISubscriber& subscriber) override;
  void UnbindMembers() override;
  void OnEnabled() override;
  void OnDisabled() override;

  // Brings the views in step with the collection; a view that cannot be made ends the change.
  void OnChange();
  // A view from the cache or a new copy of Template, with `vm`, enabled, named by its index.
  void FectchEnabledView(const std::shared_ptr<IRootViewModel>& vm);
  void RemoveLastView();
  void ClearViews();

 private:
  void FreeView(const platform::engine::ObjectRef<View<>>& view);

  std::vector<platform::engine::ObjectRef<View<>>> _views;
  std::vector<platform::engine::ObjectRef<View<>>> _cache;  // a stack: the back is reused first
  std::shared_ptr<ViewCollection> _collection;
  Dep<ILayerService> _layerService;
};

// Rebinds `view` to `vm` in place: disable, reset, the new view model, enable.
void RebindItemView(View<>& view, const std::shared_ptr<IRootViewModel>& vm);

// A new item view: a copy of `templateObject` under `parent` through the view layer of the
// parent's engine layer, with its View (added when the copy has none). No template:
// InvalidOperationException "Cannot instantiate instance of prefab. Template is null".
std::shared_ptr<View<>> MakeItemView(
    ILayerService* layerService,
    const platform::engine::ObjectRef<platform::engine::GameObject>& templateObject,
    platform::engine::GameObject& parent);

}  // namespace core
