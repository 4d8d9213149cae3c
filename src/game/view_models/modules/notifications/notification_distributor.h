#pragma once

// Dispatch of notifications by class. A derived distributor registers one Distribute handler per
// notification class in its constructor; Distribute runs the handler of the notification's own
// class, else of its nearest base class that has one, else nothing.
//
// A record class whose subclasses should reach its handler names its parent with
// NOTIFICATION_CLASS(Self, Parent) (the interface T for a root class); the nearest handled class
// is the one with the longest parent chain among the handled classes the notification is.
//
//   class MyDistributor final : public NotificationDistributor<ILocalNotification> {
//    public:
//     MyDistributor() { Add(&MyDistributor::Distribute); }
//     void Distribute(Guard guard, const CraftingFinishedLocalNotification& notification);
//   };

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "core/models/guards/guard.h"

#define NOTIFICATION_CLASS(Self, Parent) using NotificationParent = Parent

namespace game {

class IGameplayModelReadonly;

namespace detail {

template <class TRecord, class TRoot>
constexpr int32_t NotificationDepth() {
  if constexpr (std::is_same_v<TRecord, TRoot>) {
    return 0;
  } else if constexpr (requires { typename TRecord::NotificationParent; }) {
    using Parent = typename TRecord::NotificationParent;
    static_assert(std::is_base_of_v<Parent, TRecord>, "A notification's parent must be its base.");
    if constexpr (std::is_same_v<Parent, TRecord>) {
      return 1;
    } else {
      return 1 + NotificationDepth<Parent, TRoot>();
    }
  } else {
    return 1;
  }
}

}  // namespace detail

template <class T>
class NotificationDistributor {
 public:
  // The read guard of the gameplay model, handed to the handler unchanged; may hold none.
  using Guard = core::GuardRef<IGameplayModelReadonly>;

  static constexpr const char* MethodName = "Distribute";

  NotificationDistributor(const NotificationDistributor&) = delete;
  NotificationDistributor& operator=(const NotificationDistributor&) = delete;
  virtual ~NotificationDistributor() = default;

  // Missing notification: ArgumentNullException "notification". A handler's exception
  // propagates unchanged.
  void Distribute(Guard guard, const std::shared_ptr<const T>& notification) {
    if (!notification) throw base::ArgumentNullException("notification");
    const T& record = *notification;
    auto exact = _methods.find(std::type_index(typeid(record)));
    if (exact != _methods.end()) {
      exact->second.run(this, guard, notification);
      return;
    }
    const Handler* nearest = nullptr;
    for (const auto& [type, handler] : _methods) {
      if (handler.matches(record) && (!nearest || handler.depth > nearest->depth)) {
        nearest = &handler;
      }
    }
    if (nearest) nearest->run(this, guard, notification);
  }

 protected:
  NotificationDistributor() = default;

  // Registers `method` as the handler of exactly TNotification. A second handler of one class
  // fails with "Method for `N` has already been added to `D`.".
  template <class TSelf, class TNotification>
  void Add(void (TSelf::*method)(Guard, const TNotification&)) {
    Register<TSelf, TNotification>([method](NotificationDistributor* self, Guard guard,
                                            const std::shared_ptr<const T>& record) {
      (static_cast<TSelf*>(self)->*method)(guard, dynamic_cast<const TNotification&>(*record));
    });
  }
  // The same for a handler that keeps or passes on the notification itself.
  template <class TSelf, class TNotification>
  void Add(void (TSelf::*method)(Guard, const std::shared_ptr<const TNotification>&)) {
    Register<TSelf, TNotification>([method](NotificationDistributor* self, Guard guard,
                                            const std::shared_ptr<const T>& record) {
      (static_cast<TSelf*>(self)->*method)(guard,
                                           std::dynamic_pointer_cast<const TNotification>(record));
    });
  }

 private:
  struct Handler {
    int32_t depth = 0;
    bool (*matches)(const T&) = nullptr;
    std::function<void(NotificationDistributor*, Guard, const std::shared_ptr<const T>&)> run;
  };

  template <class TSelf, class TNotification, class TRun>
  void Register(TRun run) {
    static_assert(std::is_base_of_v<T, TNotification> && !std::is_same_v<T, TNotification>,
                  "`Distributor`'s method `Distribute` has invalid parameter types.");
    static_assert(std::is_base_of_v<NotificationDistributor<T>, TSelf>,
                  "`Distributor`'s method `Distribute` has invalid parameter types.");
    const std::type_index key(typeid(TNotification));
    if (_methods.count(key) > 0) {
      throw base::Exception("Method for `" + base::ShortTypeName<TNotification>() +
                            "` has already been added to `" + base::TypeName(typeid(*this), false) +
                            "`.");
    }
    Handler handler;
    handler.depth = detail::NotificationDepth<TNotification, T>();
    handler.matches = [](const T& record) {
      return dynamic_cast<const TNotification*>(&record) != nullptr;
    };
    handler.run = std::move(run);
    _methods.emplace(key, std::move(handler));
  }

  // Written during construction only.
  std::unordered_map<std::type_index, Handler> _methods;
};

}  // namespace game
