#pragma once

// The rows of the game app's registration table (registration_order_test.cc), in four groups of
// one start, in order: each row landed, with the interfaces it must resolve to its owner, or
// pending. The groups are compiled in registration_rows_*.cc, so the test compiles none of the
// services' registrations.

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/type_name.h"
#include "core/app/app.h"

namespace game::test {

// Whether a row's object is new at every start or the same long-lived object registered again.
enum class Lifetime { PerStart, LongLived };

struct Row {
  std::string name;
  // For a landed row: the short type name its registration reports.
  std::string registeredName;
  bool loop = false;
  bool landed = false;
  Lifetime lifetime = Lifetime::PerStart;
  // For a landed row: the interfaces that do not resolve to the owner (empty when all do).
  std::function<std::vector<std::string>()> unresolved;
  // For a landed row: the owner's id in the registry.
  std::function<int64_t()> id;
};

template <class TOwner, class TInterface>
void CheckInterface(std::vector<std::string>& failures) {
  auto owner = core::App::Get<TOwner>();
  auto facet = core::App::Get<TInterface>();
  if (!owner || !facet ||
      dynamic_cast<const void*>(owner.get()) != dynamic_cast<const void*>(facet.get())) {
    failures.push_back(base::ShortTypeName<TInterface>());
  }
}

template <class TOwner, class... TInterfaces>
Row Landed(std::string name, bool loop = false, Lifetime lifetime = Lifetime::PerStart) {
  Row row{std::move(name), base::ShortTypeName<TOwner>(), loop, true, lifetime, nullptr, nullptr};
  row.unresolved = [] {
    std::vector<std::string> failures;
    if (!core::App::Get<TOwner>()) failures.push_back(base::ShortTypeName<TOwner>());
    (CheckInterface<TOwner, TInterfaces>(failures), ...);
    return failures;
  };
  row.id = [] {
    auto owner = core::App::Get<TOwner>();
    return owner ? owner->Id() : int64_t{-1};
  };
  return row;
}

inline Row Pending(std::string name, bool loop = false, Lifetime lifetime = Lifetime::PerStart) {
  return Row{std::move(name), "", loop, false, lifetime, nullptr, nullptr};
}

inline constexpr bool kLoop = true;
inline constexpr Lifetime kKept = Lifetime::LongLived;

// The backend's registering handler.
std::vector<Row> RegisteringHandlerRows();
// GameApp::OnRegister.
std::vector<Row> GameAppOnRegisterRows();
// The plugin component: long-lived objects registered again at every start.
std::vector<Row> PluginComponentRows();
// The backend's registered handler; the engine components among them are long-lived.
std::vector<Row> RegisteredHandlerRows();

}  // namespace game::test
