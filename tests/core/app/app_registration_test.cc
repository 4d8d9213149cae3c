/*
 * Checks how services are registered, found by type and injected into the fields of other services
 * and of plain objects. Registering puts one instance under its own type and the interfaces added
 * to it; during initialization a service receives a handle through which it pulls others into its
 * fields. The handle works only during GetServices, and a normal stop empties the pulled fields
 * again. Several tests restart the app or make a step fail to see what stays registered and what
 * stays injected.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "base/exceptions.h"
#include "core/app/app.h"
#include "core/app/service.h"
#include "core/app/services.h"
#include "core/app/step_service.h"
#include "support/app_fixture.h"

namespace core::test {
namespace {

// Pulls IAlpha into two fields and IBeta into a third.
class Consumer : public Service {
 public:
  // Two fields of one type show that injection and emptying work per field and not per service
  // type.
  Dep<IAlpha> first;
  Dep<IAlpha> second;
  Dep<IBeta> beta;

  bool requireBeta = false;
  bool skipBase = false;
  bool throwOnUninitialize = false;
  Services* kept = nullptr;  // the handle, wrongly kept beyond GetServices
  int injections = 0;

 protected:
  void GetServices(Services& services) override {
    kept = &services;
    // The base call is what a later check looks for, so an override that leaves it out fails to
    // initialize.
    if (!skipBase) Service::GetServices(services);
    services.Pull(first);
    services.Pull(second);
    if (requireBeta) {
      services.PullRequired(beta);
    } else {
      services.Pull(beta);
    }
    // Reached only when the pulls above have succeeded, because a missing required service throws
    // first.
    ++injections;
  }

  base::Task OnUninitialize() override {
    if (throwOnUninitialize) throw std::runtime_error("stop failed");
    return base::Task::Completed();
  }
};

class AppRegistrationTest : public AppFixture {
 protected:
  std::string ReportedMessage(std::size_t index = 0) const {
    auto reports = errorPolicy->Reports();
    // A missing report gives a readable text, so the comparison fails instead of reading past the
    // end.
    return index < reports.size() ? base::ExceptionMessage(reports[index].error) : "<no report>";
  }

  Journal journal;
};

TEST_F(AppRegistrationTest, OneInstanceUnderItsTypeAndTwoInterfacesIsOneService) {
  auto service = Add<Step<1>, IAlpha, IBeta>(std::make_shared<Step<1>>("a", journal));
  int registered = 0;
  app.OnServiceRegistered.Subscribe([&](const std::shared_ptr<IService>&) { ++registered; });
  app.Initialize();

  EXPECT_EQ(App::Get<Step<1>>(), service);
  // An interface may sit at another address inside the object than the object itself, so the
  // pointers are compared after a cast.
  EXPECT_EQ(App::Get<IAlpha>().get(), static_cast<IAlpha*>(service.get()));
  EXPECT_EQ(App::Get<IBeta>().get(), static_cast<IBeta*>(service.get()));
  EXPECT_TRUE(App::IsRegistered<IBeta>());
  // One event for the instance, not one for each of its three types.
  EXPECT_EQ(registered, 1);
  app.Pause();
  app.Uninitialize();
  EXPECT_EQ(journal.Entries(),
            (std::vector<std::string>{"a.initialize", "a.pause", "a.uninitialize"}));
  EXPECT_FALSE(App::IsRegistered<IAlpha>());
}

TEST_F(AppRegistrationTest, DuplicateInterfaceFailsNamingItAndKeepsTheEarlierHolders) {
  auto first = Add<Step<1>, IAlpha>(std::make_shared<Step<1>>("a", journal));
  auto second = std::make_shared<Step<2>>("b", journal);
  Track<Step<2>>();
  // Register(second) takes effect before AsInterface throws, so Step<2> stays registered under its
  // own type while IAlpha still belongs to the first service.
  OnRegister([second](App& a) { a.Register(second).AsInterface<IAlpha>(); });

  try {
    app.Initialize();
    FAIL() << "registered twice";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Service IAlpha already registered");
  }
  EXPECT_EQ(App::Get<IAlpha>().get(), static_cast<IAlpha*>(first.get()));
  EXPECT_EQ(App::Get<Step<2>>(), second);
  app.Uninitialize();  // every earlier holder is still there to stop
  // Registration failed before initialization began, so there are no initialize entries, yet both
  // services are stopped.
  EXPECT_EQ(journal.Entries(), (std::vector<std::string>{"b.uninitialize", "a.uninitialize"}));
}

TEST_F(AppRegistrationTest, RegisteringEmptyIsAnArgumentError) {
  OnRegister([](App& a) { a.Register(std::shared_ptr<Step<1>>()); });
  // A registration error leaves Initialize as an exception; it is not swallowed by the error
  // policy.
  EXPECT_THROW(app.Initialize(), base::ArgumentNullException);
  EXPECT_FALSE(App::IsRegistered<Step<1>>());
}

TEST_F(AppRegistrationTest, ThrowingRegisteredHandlerLeavesTheSlotEmpty) {
  // The handler runs as part of registering, so its exception has to undo the registration just
  // made.
  app.OnServiceRegistered.Subscribe(
      [](const std::shared_ptr<IService>&) { throw std::runtime_error("handler failed"); });
  Add(std::make_shared<Step<1>>("a", journal));
  EXPECT_THROW(app.Initialize(), std::runtime_error);
  EXPECT_FALSE(App::IsRegistered<Step<1>>());
}

TEST_F(AppRegistrationTest, IdsCountUpAcrossRestarts) {
  auto a = std::make_shared<Step<1>>("a", journal);
  Add(a);
  app.Initialize();
  app.Uninitialize();
  auto b = std::make_shared<Step<2>>("b", journal);
  // Without this the second run would register a again, and b would no longer be the one service
  // between the two ids.
  app.registrations.clear();
  Add(b);
  app.Initialize();
  EXPECT_GE(a->Id(), 1);
  // The counter is not reset by a stop: if a has id 5, b gets 6.
  EXPECT_EQ(b->Id(), a->Id() + 1);
}

TEST_F(AppRegistrationTest, UninitializationEmptiesEveryPulledField) {
  auto alpha = Add<Step<1>, IAlpha, IBeta>(std::make_shared<Step<1>>("alpha", journal));
  auto consumer = Add(std::make_shared<Consumer>());
  app.Initialize();
  EXPECT_EQ(consumer->first.Get().get(), static_cast<IAlpha*>(alpha.get()));
  EXPECT_EQ(consumer->second.Get().get(), static_cast<IAlpha*>(alpha.get()));
  EXPECT_TRUE(consumer->beta);

  app.Uninitialize();
  // Both fields of one service type are emptied: neither keeps the old service alive.
  EXPECT_FALSE(consumer->first);
  EXPECT_FALSE(consumer->second);
  EXPECT_FALSE(consumer->beta);
  EXPECT_EQ(App::Get<Consumer>(), nullptr);
}

TEST_F(AppRegistrationTest, ServiceRegisteredAgainIsInjectedAgain) {
  auto consumer = std::make_shared<Consumer>();
  Add(consumer);
  Add<Step<1>, IAlpha>(std::make_shared<Step<1>>("first run", journal));
  app.Initialize();
  app.Uninitialize();

  app.registrations.clear();
  Add(consumer);
  auto next = Add<Step<2>, IAlpha>(std::make_shared<Step<2>>("second run", journal));
  app.Initialize();
  // A stop has to clear the mark that the service was injected; otherwise the second run would
  // skip GetServices and leave the fields empty.
  EXPECT_EQ(consumer->injections, 2);
  EXPECT_EQ(consumer->first.Get().get(), static_cast<IAlpha*>(next.get()));
}

TEST_F(AppRegistrationTest, PullLeavesAMissingServiceEmptyAndPullRequiredFails) {
  auto optional = Add(std::make_shared<Consumer>());
  app.Initialize();
  EXPECT_FALSE(optional->first);
  // Pull treats a missing service as normal, so nothing is reported; the failure comes when the
  // empty field is dereferenced.
  EXPECT_TRUE(errorPolicy->Reports().empty());
  try {
    (void)*optional->first;
    FAIL() << "dereferenced an empty field";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Service IAlpha is not available");
  }
}

TEST(ServiceTest, FailedInjectionThrowsAndDisposesTheHandle) {
  struct Case {
    const char* name;
    // The lambdas in the table capture nothing, which lets them convert to plain function
    // pointers.
    void (*configure)(Consumer&);
    const char* message;
  };
  const Case cases[] = {
      {"required service missing", [](Consumer& c) { c.requireBeta = true; },
       "Couldn't find IBeta service."},
      {"base GetServices skipped", [](Consumer& c) { c.skipBase = true; },
       "Base GetServices was not called, probably some of base methods calls was skipped."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto consumer = std::make_shared<Consumer>();
    c.configure(*consumer);
    try {
      // Called directly, without an App, so the exception arrives here rather than at an error
      // policy. Nothing is registered, which is why IBeta is missing.
      consumer->Initialize();
      FAIL() << "initialized";
    } catch (const base::InvalidOperationException& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    ASSERT_NE(consumer->kept, nullptr);
    // The handle has to be disposed on the failing path too, not just after a successful
    // injection.
    EXPECT_THROW(consumer->kept->Pull(consumer->first), base::ObjectDisposedException);
  }
}

TEST_F(AppRegistrationTest, HandleKeptBeyondGetServicesIsDisposed) {
  auto consumer = Add(std::make_shared<Consumer>());
  app.Initialize();
  ASSERT_NE(consumer->kept, nullptr);
  try {
    consumer->kept->Pull(consumer->first);
    FAIL() << "pulled through a kept handle";
  } catch (const base::ObjectDisposedException& e) {
    // The whole explanation is passed as the object name of the exception, so it is read from
    // there and not from what().
    EXPECT_EQ(e.ObjectName(),
              "Services can be retrieved only in GetServices method, please don't save Services "
              "parameter in fields.");
  }
}

TEST_F(AppRegistrationTest, ThrowingStopIsReportedAndKeepsThePulledFields) {
  Add<Step<1>, IAlpha>(std::make_shared<Step<1>>("alpha", journal));
  auto consumer = Add(std::make_shared<Consumer>());
  consumer->throwOnUninitialize = true;
  app.Initialize();
  app.Uninitialize();
  EXPECT_EQ(ReportedMessage(), "stop failed");
  // The fields are emptied only after a stop that succeeded. The throwing service keeps them, but
  // its own registration is still removed.
  EXPECT_TRUE(consumer->first);
  EXPECT_FALSE(App::IsRegistered<Consumer>());
}

TEST_F(AppRegistrationTest, FieldsReadOnAnotherThreadWhileTheServiceStops) {
  Add<Step<1>, IAlpha>(std::make_shared<Step<1>>("alpha", journal));
  auto consumer = Add(std::make_shared<Consumer>());
  app.Initialize();
  std::atomic<bool> stop{false};
  std::thread reader([&] {
    while (!stop) (void)consumer->first.Get();
  });
  app.Uninitialize();
  // Set after Uninitialize has returned, so the reader keeps calling Get while the field is being
  // emptied.
  stop = true;
  reader.join();
  EXPECT_FALSE(consumer->first);
}

TEST_F(AppRegistrationTest, ResetFieldsNeedsTheFeatureAndWorksOnADisposedHandle) {
  try {
    // The constructor flag decides whether the handle can reset fields; with false, ResetFields
    // throws even though nothing was pulled.
    Services(false).ResetFields();
    FAIL();
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Cannot reset fields, feature is disabled");
  }
  Add<Step<1>, IAlpha>(std::make_shared<Step<1>>("alpha", journal));
  app.Initialize();
  Dep<IAlpha> field;
  Services services(true);
  services.Pull(field);
  services.Pull(field);  // the same field again replaces its entry
  // Disposing ends pulling but keeps the record of pulled fields, which ResetFields needs
  // afterwards.
  services.Dispose();
  services.ResetFields();
  EXPECT_FALSE(field);
}

// A plain framework object: injected by its member initialisers, before the rest of it.
class Notifier {
 public:
  Dep<IAlpha> alpha = PullRequired<IAlpha>();
  Dep<IBeta> beta = Pull<IBeta>();
  // Members are initialized in the order of their declaration, so this has to stay below `alpha`
  // to see it filled.
  bool alphaAtConstruction = static_cast<bool>(alpha);
};

TEST_F(AppRegistrationTest, PlainObjectsAreInjectedBeforeTheirOtherMembers) {
  try {
    // Nothing is registered yet, so the initializer of `alpha` throws and the object is not
    // constructed.
    Notifier notifier;
    FAIL() << "constructed without IAlpha";
  } catch (const base::InvalidOperationException& e) {
    EXPECT_STREQ(e.what(), "Couldn't find IAlpha service.");
  }
  Add<Step<1>, IAlpha>(std::make_shared<Step<1>>("alpha", journal));
  app.Initialize();
  Notifier notifier;
  EXPECT_TRUE(notifier.alphaAtConstruction);
  // IBeta is not registered here, and a plain Pull leaves the field empty instead of throwing.
  EXPECT_FALSE(notifier.beta);
}

}  // namespace
}  // namespace core::test
