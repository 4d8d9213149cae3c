#pragma once

// A set of item views, made from Template, that follows a view-model map of child view models by
// key: a key that stays keeps its view (rebound in place when its view model object changed), a
// new key takes a view from the cache (the first freed first) or a new copy of Template, and the
// views of removed keys are freed into the cache after the new ones were made. OnInitView runs
// once for each newly made view. Main thread only.

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "base/dictionary.h"
#include "core/app/services.h"
#include "core/view_models/map.h"
#include "core/views/collection_binding.h"
#include "core/views/layer.h"
#include "core/views/single_binding.h"
#include "core/views/view.h"
#include "platform/engine/component_registry.h"
#include "platform/engine/game_object.h"
#include "platform/engine/object.h"

namespace core {

template <class TKey>
class MapBinding : public SingleBinding {
 public:
  using Binding::Bind;
  using Binding::Unbind;

  // Inactive, with a local scale of exactly one.
  platform::engine::ObjectRef<platform::engine::GameObject> Template;

 protected:
  // Once for each newly made item view.
  virtual void OnInitView(View<>& /*view*/) {}

  void GetServices(Services& services) override {
    SingleBinding::GetServices(services);
    services.PullRequired(_layerService);
  }
  void Bind(IPathwalker& pathwalker, ISubscriber& subscriber) override {
    _map = pathwalker.template FindMap<TKey>(&Path);
    subscriber.Subscribe(_map, [this] { OnChange(); });
  }
  void UnbindMembers() override {
    ClearViews();
    _map = nullptr;
  }
  void OnEnabled() override {
    for (const auto& [key, view] : _views) {
      if (auto live = view.Get()) live->Enable();
    }
  }
  void OnDisabled() override {
    for (const auto& [key, view] : _views) {
      if (auto live = view.Get()) live->Disable();
    }
  }

  void OnChange() {
    if (!_map) return;
    _toRemove.clear();
    for (const auto& [key, view] : _views) _toRemove.push_back(key);
    _map->Enumerate([this](const TKey& key, const std::shared_ptr<IRootViewModel>& vm) {
      platform::engine::ObjectRef<View<>> existing;
      if (_views.TryGetValue(key, existing)) {
        std::erase(_toRemove, key);
        auto view = existing.Get();
        if (!view) return;
        const IDataContext* context = view->DataContext();
        const IViewModel* current = context ? context->ViewModel() : nullptr;
        if (current != static_cast<IViewModel*>(vm.get())) RebindItemView(*view, vm);
      } else {
        FectchEnabledView(key, vm);
      }
    });
    for (const TKey& key : _toRemove) RemoveView(key);
    _toRemove.clear();
  }
  void FectchEnabledView(const TKey& key, const std::shared_ptr<IRootViewModel>& vm) {
    std::shared_ptr<View<>> view;
    while (!view && !_cache.empty()) {
      view = _cache.front().Get();
      _cache.pop_front();
    }
    if (!view) {
      view = MakeItemView(_layerService.Get().get(), Template, Owner());
      OnInitView(*view);
    }
    view->SetViewModel(vm);
    view->Enable();
    view->Owner().SetName(KeyText(key));
    _views.Set(key, view);
  }
  void RemoveView(const TKey& key) {
    platform::engine::ObjectRef<View<>> view;
    if (!_views.TryGetValue(key, view)) return;
    _views.Remove(key);
    FreeView(view);
  }
  void ClearViews() {
    for (const auto& [key, view] : _views) FreeView(view);
    _views.Clear();
  }

 private:
  static std::string KeyText(const TKey& key) {
    if constexpr (std::is_arithmetic_v<TKey>) {
      return std::to_string(key);
    } else {
      return std::string(key);
    }
  }
  void FreeView(const platform::engine::ObjectRef<View<>>& view) {
    const auto live = view.Get();
    if (!live) return;
    live->Disable();
    live->Reset();
    _cache.push_back(view);
  }

  base::Dictionary<TKey, platform::engine::ObjectRef<View<>>> _views;
  std::vector<TKey> _toRemove;  // scratch during a change, in the views' order
  std::deque<platform::engine::ObjectRef<View<>>> _cache;
  std::shared_ptr<ViewMap<TKey>> _map;
  Dep<ILayerService> _layerService;
};

class IntMapBinding : public MapBinding<int32_t> {
 public:
  ENGINE_COMPONENT(IntMapBinding, SingleBinding, EF(Template));
};

class LongMapBinding : public MapBinding<int64_t> {
 public:
  ENGINE_COMPONENT(LongMapBinding, SingleBinding, EF(Template));
};

}  // namespace core
