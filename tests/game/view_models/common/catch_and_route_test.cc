/*
 * Checks CatchAndRoute, which runs a step and passes an exception from it to a member function of
 * the view model. It returns true when the step completed and false when the handler took the
 * failure. The journal records steps and handler calls in order, so a test sees where a step
 * stopped.
 */
#include "game/view_models/common/catch_and_route.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/exceptions.h"

namespace game {
namespace {

// A view model whose steps route their failures to its private error handler.
class RoutingViewModel {
 public:
  bool Run(const std::function<void()>& step) {
    // The handler is private, but its address is taken inside the class, where access is allowed;
    // CatchAndRoute then calls it through the pointer.
    return CatchAndRoute(*this, &RoutingViewModel::OnError, [&] {
      journal.push_back("step");
      step();
      journal.push_back("step done");
    });
  }

  std::vector<std::string> journal;
  std::vector<std::exception_ptr> errors;
  bool handlerFails = false;

 private:
  void OnError(const std::exception_ptr& e) {
    journal.push_back("OnError");
    errors.push_back(e);
    if (handlerFails) throw base::InvalidOperationException("the handler failed");
  }
};

TEST(CatchAndRouteTest, AFailureGoesToTheHandlerOnceAndTheCallerGoesOn) {
  RoutingViewModel viewModel;
  EXPECT_FALSE(viewModel.Run([] { throw std::runtime_error("step failed"); }));
  EXPECT_EQ(viewModel.journal, (std::vector<std::string>{"step", "OnError"}));
  ASSERT_EQ(viewModel.errors.size(), 1u);
  try {
    // Rethrowing shows that the handler received the original exception, with its type and text.
    std::rethrow_exception(viewModel.errors[0]);
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "step failed");
  }
}

TEST(CatchAndRouteTest, AStepThatCompletesCallsNoHandler) {
  RoutingViewModel viewModel;
  EXPECT_TRUE(viewModel.Run([] {}));
  EXPECT_EQ(viewModel.journal, (std::vector<std::string>{"step", "step done"}));
  EXPECT_TRUE(viewModel.errors.empty());
}

TEST(CatchAndRouteTest, WhatTheHandlerThrowsTravelsOn) {
  RoutingViewModel viewModel;
  viewModel.handlerFails = true;
  EXPECT_THROW(viewModel.Run([] { throw std::runtime_error("step failed"); }),
               base::InvalidOperationException);
  // The handler stored the step's error before it threw. A count of one shows that its own failure
  // was not routed back to it.
  EXPECT_EQ(viewModel.errors.size(), 1u);
}

}  // namespace
}  // namespace game
