#pragma once

// The setters: the one way collections and maps are filled from model data, normally in the
// owning view model's refresh under the model's read guard. Each call decides how a missing child
// is made (the child type's default constructor, or `create`), how a child is filled (its own
// Set, or a callback) and whether the collection or map is synchronised with the data (Set) or
// only extended by it (Add). The model forms pass one more object, the model (the read guard in
// the game), to every child while it is filled.
//
//   CollectionSetterExtensions::Set(Offers, offers);                    // rows by their own Set
//   CollectionSetterExtensions::Set(Offers, guard, offers);             // ... Set(guard, offer)
//   MapSetterExtensions::Set(Players, [](const Player& p) { return p.Id; }, players);
//   CollectionSetterExtensions::GetSetter(Tabs, tabs).Set<TabViewModel>(create, set);
//
// Data is any range, or a pointer, optional or shared_ptr to one (absent: a synchronisation
// clears, an extension does nothing). It is not copied: it is walked once per operation, in its
// own order, so a setter object (which holds references only) must not outlive it.
// Threads: main thread only, like the collections and maps.

#include <concepts>
#include <memory>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "core/view_models/collection.h"
#include "core/view_models/map.h"

namespace core {

// A child view model filled from one data item.
template <class T>
class ISettableViewModel {
 public:
  virtual ~ISettableViewModel() = default;
  virtual void Set(const T& value) = 0;
};

// A child view model filled from one data item with the model at hand.
template <class TModel, class TData>
class IModelSettableViewModel {
 public:
  virtual ~IModelSettableViewModel() = default;
  virtual void Set(const TModel& guard, const TData& value) = 0;
};

namespace setter_detail {

// The data as a pointer to its range, nullptr when absent.
template <std::ranges::input_range TRange>
const TRange* DataOf(const TRange& data) noexcept {
  return &data;
}
template <std::ranges::input_range TRange>
const TRange* DataOf(const TRange* data) noexcept {
  return data;
}
template <std::ranges::input_range TRange>
const TRange* DataOf(const std::optional<TRange>& data) noexcept {
  return data ? &*data : nullptr;
}
template <std::ranges::input_range TRange>
const TRange* DataOf(const std::shared_ptr<TRange>& data) noexcept {
  return data.get();
}

template <class TData>
using RangeOf = std::remove_cvref_t<decltype(*DataOf(std::declval<const TData&>()))>;

template <class TRange>
using ItemOf = std::remove_cvref_t<std::ranges::range_reference_t<const TRange&>>;

// The child viewed as a TDViewModel; another type is InvalidCastException.
template <class TDViewModel, class TViewModel>
std::shared_ptr<TDViewModel> As(const std::shared_ptr<TViewModel>& child) {
  if constexpr (std::is_same_v<TDViewModel, TViewModel>) {
    return child;
  } else {
    auto typed = std::dynamic_pointer_cast<TDViewModel>(child);
    if (!typed && child) {
      throw base::InvalidCastException(
          base::Format("Unable to cast object of type '{0}' to type '{1}'.",
                       base::TypeName(typeid(*child), true), base::FullTypeName<TDViewModel>()));
    }
    return typed;
  }
}

template <class TViewModel, class TDViewModel>
auto DefaultCreate() {
  static_assert(std::derived_from<TDViewModel, TViewModel>,
                "The child type derives the collection's item type");
  return []() -> std::shared_ptr<TViewModel> { return std::make_shared<TDViewModel>(); };
}

// Fills by the child's own Set and keeps the child at its place.
template <class TViewModel, class TDViewModel, class TData>
auto DefaultFill() {
  static_assert(std::derived_from<TDViewModel, ISettableViewModel<TData>>,
                "The child type implements ISettableViewModel of the data item");
  return [](const std::shared_ptr<TViewModel>& child, const TData& item) {
    static_cast<ISettableViewModel<TData>&>(*As<TDViewModel>(child)).Set(item);
    return child;
  };
}

// Fills by the child's own Set(model, item) and keeps the child at its place.
template <class TViewModel, class TDViewModel, class TModel, class TData>
auto DefaultModelFill(const TModel& model) {
  static_assert(std::derived_from<TDViewModel, IModelSettableViewModel<TModel, TData>>,
                "The child type implements IModelSettableViewModel of the model and data item");
  return [&model](const std::shared_ptr<TViewModel>& child, const TData& item) {
    static_cast<IModelSettableViewModel<TModel, TData>&>(*As<TDViewModel>(child)).Set(model, item);
    return child;
  };
}

template <class TViewModel, class TDViewModel, class TData, class TSet>
auto CallbackFill(const TSet& set) {
  return [&set](const std::shared_ptr<TViewModel>& child, const TData& item) {
    return std::shared_ptr<TViewModel>(set(As<TDViewModel>(child), item));
  };
}

template <class TViewModel, class TDViewModel, class TModel, class TData, class TUpdater>
auto CallbackModelFill(const TModel& model, const TUpdater& updater) {
  return [&model, &updater](const std::shared_ptr<TViewModel>& child, const TData& item) {
    return std::shared_ptr<TViewModel>(updater(As<TDViewModel>(child), model, item));
  };
}

template <class TCallback>
void Require(const TCallback& callback, const char* name) {
  if (!callback) throw base::ArgumentNullException(name);
}

}  // namespace setter_detail

// Fills a collection from `_data`, each child by its own Set or a callback.
template <class TViewModel, class TRange>
class CollectionSetterAs {
 public:
  using TData = setter_detail::ItemOf<TRange>;
  using CollectionType = Collection<TViewModel>;
  using CreateDelegate = typename CollectionType::CreateDelegate;
  template <class TDViewModel>
  using SetDelegate = typename CollectionType::template SetDelegate<TDViewModel, TData>;

  CollectionSetterAs(CollectionType& collection, const TRange* data)
      : _collection(collection), _data(data) {}

  template <class TDViewModel = TViewModel>
  void Set() {
    _collection.InternalSet(_data, setter_detail::DefaultCreate<TViewModel, TDViewModel>(),
                            setter_detail::DefaultFill<TViewModel, TDViewModel, TData>());
  }
  template <class TDViewModel = TViewModel>
  void Set(const CreateDelegate& create) {
    setter_detail::Require(create, "create");
    _collection.InternalSet(_data, create,
                            setter_detail::DefaultFill<TViewModel, TDViewModel, TData>());
  }
  template <class TDViewModel = TViewModel>
  void Set(const CreateDelegate& create, const SetDelegate<TDViewModel>& set) {
    setter_detail::Require(create, "create");
    setter_detail::Require(set, "set");
    _collection.InternalSet(_data, create,
                            setter_detail::CallbackFill<TViewModel, TDViewModel, TData>(set));
  }
  template <class TDViewModel = TViewModel>
  void Add() {
    _collection.InternalAdd(_data, setter_detail::DefaultCreate<TViewModel, TDViewModel>(),
                            setter_detail::DefaultFill<TViewModel, TDViewModel, TData>());
  }
  template <class TDViewModel = TViewModel>
  void Add(const CreateDelegate& create) {
    setter_detail::Require(create, "create");
    _collection.InternalAdd(_data, create,
                            setter_detail::DefaultFill<TViewModel, TDViewModel, TData>());
  }

 private:
  CollectionType& _collection;
  const TRange* _data;
};

// Fills a collection from `_data`, each child with the model at hand.
template <class TViewModel, class TRange>
class CollectionModelSetterAs {
 public:
  using TData = setter_detail::ItemOf<TRange>;
  using CollectionType = Collection<TViewModel>;
  using CreateDelegate = typename CollectionType::CreateDelegate;
  template <class TDViewModel, class TModel>
  using ModelSetDelegate =
      typename CollectionType::template ModelSetDelegate<TDViewModel, TModel, TData>;

  CollectionModelSetterAs(CollectionType& collection, const TRange* data)
      : _collection(collection), _data(data) {}

  template <class TDViewModel = TViewModel, class TModel>
  void Set(const TModel& model) {
    _collection.InternalSet(
        _data, setter_detail::DefaultCreate<TViewModel, TDViewModel>(),
        setter_detail::DefaultModelFill<TViewModel, TDViewModel, TModel, TData>(model));
  }
  template <class TDViewModel = TViewModel, class TModel>
  void Set(const TModel& model, const CreateDelegate& create) {
    setter_detail::Require(create, "create");
    _collection.InternalSet(
        _data, create,
        setter_detail::DefaultModelFill<TViewModel, TDViewModel, TModel, TData>(model));
  }
  template <class TDViewModel = TViewModel, class TModel>
  void Set(const TModel& model, const CreateDelegate& create,
           const std::type_identity_t<ModelSetDelegate<TDViewModel, TModel>>& updater) {
    setter_detail::Require(create, "create");
    setter_detail::Require(updater, "updater");
    _collection.InternalSet(
        _data, create,
        setter_detail::CallbackModelFill<TViewModel, TDViewModel, TModel, TData>(model, updater));
  }
  template <class TDViewModel = TViewModel, class TModel>
  void Add(const TModel& model) {
    _collection.InternalAdd(
        _data, setter_detail::DefaultCreate<TViewModel, TDViewModel>(),
        setter_detail::DefaultModelFill<TViewModel, TDViewModel, TModel, TData>(model));
  }

 private:
  CollectionType& _collection;
  const TRange* _data;
};

// Fills a map from `_data` by the keys `_getKey` gives, each child by its own Set or a callback.
template <class TKey, class TViewModel, class TRange>
class MapSetterAs {
 public:
  using TData = setter_detail::ItemOf<TRange>;
  using MapType = Map<TKey, TViewModel>;
  using GetKeyDelegate = typename MapType::template GetKeyDelegate<TData>;
  using CreateDelegate = typename MapType::CreateDelegate;
  template <class TDViewModel>
  using SetDelegate = typename MapType::template SetDelegate<TDViewModel, TData>;

  MapSetterAs(MapType& map, const TRange* data, GetKeyDelegate getKey)
      : _map(map), _data(data), _getKey(std::move(getKey)) {}

  template <class TDViewModel = TViewModel>
  void Set() {
    _map.InternalSet(_data, _getKey, setter_detail::DefaultCreate<TViewModel, TDViewModel>(),
                     setter_detail::DefaultFill<TViewModel, TDViewModel, TData>());
  }
  template <class TDViewModel = TViewModel>
  void Set(const CreateDelegate& create) {
    setter_detail::Require(create, "create");
    _map.InternalSet(_data, _getKey, create,
                     setter_detail::DefaultFill<TViewModel, TDViewModel, TData>());
  }
  template <class TDViewModel = TViewModel>
  void Set(const CreateDelegate& create, const SetDelegate<TDViewModel>& set) {
    setter_detail::Require(create, "create");
    setter_detail::Require(set, "set");
    _map.InternalSet(_data, _getKey, create,
                     setter_detail::CallbackFill<TViewModel, TDViewModel, TData>(set));
  }
  template <class TDViewModel = TViewModel>
  void Add() {
    _map.InternalAdd(_data, _getKey, setter_detail::DefaultCreate<TViewModel, TDViewModel>(),
                     setter_detail::DefaultFill<TViewModel, TDViewModel, TData>());
  }
  template <class TDViewModel = TViewModel>
  void Add(const CreateDelegate& create) {
    setter_detail::Require(create, "create");
    _map.InternalAdd(_data, _getKey, create,
                     setter_detail::DefaultFill<TViewModel, TDViewModel, TData>());
  }

 private:
  MapType& _map;
  const TRange* _data;
  GetKeyDelegate _getKey;
};

// Fills a map from `_data` by the keys `_getKey` gives, each child with the model at hand.
template <class TKey, class TViewModel, class TRange>
class MapModelSetterAs {
 public:
  using TData = setter_detail::ItemOf<TRange>;
  using MapType = Map<TKey, TViewModel>;
  using GetKeyDelegate = typename MapType::template GetKeyDelegate<TData>;
  using CreateDelegate = typename MapType::CreateDelegate;
  template <class TDViewModel, class TModel>
  using ModelSetDelegate = typename MapType::template ModelSetDelegate<TDViewModel, TModel, TData>;

  MapModelSetterAs(MapType& map, const TRange* data, GetKeyDelegate getKey)
      : _collection(map), _data(data), _getKey(std::move(getKey)) {}

  template <class TDViewModel = TViewModel, class TModel>
  void Set(const TModel& model) {
    _collection.InternalSet(
        _data, _getKey, setter_detail::DefaultCreate<TViewModel, TDViewModel>(),
        setter_detail::DefaultModelFill<TViewModel, TDViewModel, TModel, TData>(model));
  }
  template <class TDViewModel = TViewModel, class TModel>
  void Set(const TModel& model, const CreateDelegate& create) {
    setter_detail::Require(create, "create");
    _collection.InternalSet(
        _data, _getKey, create,
        setter_detail::DefaultModelFill<TViewModel, TDViewModel, TModel, TData>(model));
  }
  template <class TDViewModel = TViewModel, class TModel>
  void Set(const TModel& model, const CreateDelegate& create,
           const std::type_identity_t<ModelSetDelegate<TDViewModel, TModel>>& updater) {
    setter_detail::Require(create, "create");
    setter_detail::Require(updater, "updater");
    _collection.InternalSet(
        _data, _getKey, create,
        setter_detail::CallbackModelFill<TViewModel, TDViewModel, TModel, TData>(model, updater));
  }
  template <class TDViewModel = TViewModel, class TModel>
  void Add(const TModel& model) {
    _collection.InternalAdd(
        _data, _getKey, setter_detail::DefaultCreate<TViewModel, TDViewModel>(),
        setter_detail::DefaultModelFill<TViewModel, TDViewModel, TModel, TData>(model));
  }

 private:
  MapType& _collection;
  const TRange* _data;
  GetKeyDelegate _getKey;
};

// The entry points for collections; the shortcuts fill with the collection's own item type.
struct CollectionSetterExtensions {
  template <class TViewModel, class TData>
  static auto GetSetter(Collection<TViewModel>& collection, const TData& data) {
    return CollectionSetterAs<TViewModel, setter_detail::RangeOf<TData>>(
        collection, setter_detail::DataOf(data));
  }
  template <class TViewModel, class TData>
  static auto GetModelSetter(Collection<TViewModel>& collection, const TData& data) {
    return CollectionModelSetterAs<TViewModel, setter_detail::RangeOf<TData>>(
        collection, setter_detail::DataOf(data));
  }
  template <class TViewModel, class TData>
  static void Set(Collection<TViewModel>& collection, const TData& data) {
    GetSetter(collection, data).template Set<TViewModel>();
  }
  template <class TViewModel, class TModel, class TData>
  static void Set(Collection<TViewModel>& collection, const TModel& model, const TData& data) {
    GetModelSetter(collection, data).template Set<TViewModel>(model);
  }
  template <class TViewModel, class TData>
  static void Add(Collection<TViewModel>& collection, const TData& data) {
    GetSetter(collection, data).template Add<TViewModel>();
  }
  template <class TViewModel, class TModel, class TData>
  static void Add(Collection<TViewModel>& collection, const TModel& model, const TData& data) {
    GetModelSetter(collection, data).template Add<TViewModel>(model);
  }
};

// The entry points for maps. The shortcuts take the key callback before the data, GetSetter and
// GetModelSetter after it.
struct MapSetterExtensions {
  template <class TData>
  using ItemOf = setter_detail::ItemOf<setter_detail::RangeOf<TData>>;
  template <class TKey, class TData>
  using GetKey = std::type_identity_t<std::function<TKey(const ItemOf<TData>&)>>;

  template <class TKey, class TViewModel, class TData>
  static auto GetSetter(Map<TKey, TViewModel>& map, const TData& data, GetKey<TKey, TData> getKey) {
    return MapSetterAs<TKey, TViewModel, setter_detail::RangeOf<TData>>(
        map, setter_detail::DataOf(data), std::move(getKey));
  }
  template <class TKey, class TViewModel, class TData>
  static auto GetModelSetter(Map<TKey, TViewModel>& map, const TData& data,
                             GetKey<TKey, TData> getKey) {
    return MapModelSetterAs<TKey, TViewModel, setter_detail::RangeOf<TData>>(
        map, setter_detail::DataOf(data), std::move(getKey));
  }
  template <class TKey, class TViewModel, class TData>
  static void Set(Map<TKey, TViewModel>& map, GetKey<TKey, TData> getKey, const TData& data) {
    GetSetter(map, data, std::move(getKey)).template Set<TViewModel>();
  }
  template <class TKey, class TViewModel, class TModel, class TData>
  static void Set(Map<TKey, TViewModel>& map, const TModel& model, GetKey<TKey, TData> getKey,
                  const TData& data) {
    GetModelSetter(map, data, std::move(getKey)).template Set<TViewModel>(model);
  }
  template <class TKey, class TViewModel, class TData>
  static void Add(Map<TKey, TViewModel>& map, GetKey<TKey, TData> getKey, const TData& data) {
    GetSetter(map, data, std::move(getKey)).template Add<TViewModel>();
  }
  template <class TKey, class TViewModel, class TModel, class TData>
  static void Add(Map<TKey, TViewModel>& map, const TModel& model, GetKey<TKey, TData> getKey,
                  const TData& data) {
    GetModelSetter(map, data, std::move(getKey)).template Add<TViewModel>(model);
  }
};

}  // namespace core
