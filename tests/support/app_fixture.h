#pragma once

// An application for tests: a recording backend and error policy, registrations queued by the
// test and run by OnRegister, and a TearDown that stops the application and checks that every
// registry slot the test's registrations filled is empty again (emptying it, so that the next
// test of the same process starts clean).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/type_name.h"
#include "core/app/app.h"
#include "core/app/service_cache.h"
#include "support/recording_app_backend.h"
#include "support/recording_app_error_policy.h"

namespace core::test {

// An App whose OnRegister runs `registrations` in order.
class TestApp : public App {
 public:
  using App::App;
  std::vector<std::function<void(App&)>> registrations;

 protected:
  void OnRegister(IAppBackend&) override {
    for (const auto& registration : registrations) registration(*this);
  }
};

class AppFixture : public ::testing::Test {
 protected:
  // Queues the registration of `service` under its own type and then each of TInterfaces.
  template <class TService, class... TInterfaces>
  std::shared_ptr<TService> Add(std::shared_ptr<TService> service) {
    Track<TService>();
    (Track<TInterfaces>(), ...);
    app.registrations.push_back([service](App& a) {
      auto registrator = a.Register(service);
      (registrator.template AsInterface<TInterfaces>(), ...);
    });
    return service;
  }

  // Queues any registration; the test tracks the slots it fills.
  void OnRegister(std::function<void(App&)> registration) {
    app.registrations.push_back(std::move(registration));
  }

  // Adds T's slot to those TearDown checks.
  template <class T>
  void Track() {
    _trackedSlots.push_back({base::ShortTypeName<T>(),
                             [] { return ServiceCache<T>::Service.exchange(nullptr) != nullptr; }});
  }

  void TearDown() override;

  RecordingAppBackend backend;
  std::shared_ptr<RecordingAppErrorPolicy> errorPolicy =
      std::make_shared<RecordingAppErrorPolicy>();
  TestApp app{backend, errorPolicy};

 private:
  struct TrackedSlot {
    std::string typeName;
    std::function<bool()> release;  // empties the slot; true when it was still filled
  };
  std::vector<TrackedSlot> _trackedSlots;
};

}  // namespace core::test
