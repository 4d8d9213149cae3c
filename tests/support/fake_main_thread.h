#pragma once

// A main thread and its action queue for tests: the thread that constructs FakeMainThread is the
// main one, except while it runs a task of a QueuedExecutor (it is a worker then, as a pool
// thread would be), and the test drains the queue where the frame would.

#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "core/models/threads/main_thread_interfaces.h"

namespace core::test {

class FakeMainThread : public IMainThread {
 public:
  bool IsCurrent() const override;
  void AddEvents(std::shared_ptr<IEvents> events) override;

 private:
  const std::thread::id _id = std::this_thread::get_id();
  std::mutex _mutex;
  std::vector<std::shared_ptr<IEvents>> _events;
};

class FakeMainThreadEvents : public IMainThreadEvents {
 public:
  struct Failure {
    std::string tag;
    std::exception_ptr exception;
  };

  explicit FakeMainThreadEvents(std::shared_ptr<const IMainThread> mainThread)
      : _mainThread(std::move(mainThread)) {}

  using IMainThreadEvents::Enqueue;
  void DispatchOrEnqueue(std::string_view tag, Action action) override;
  void Enqueue(std::string_view tag, Action a) override;

  // Runs the actions queued before the call, in order, on the calling thread; a throwing action
  // is recorded and the next one runs. Answers how many ran.
  size_t Drain();
  size_t Pending() const;
  // The tags of the queued actions, in order.
  std::vector<std::string> PendingTags() const;
  std::vector<Failure> Failures() const;

 private:
  struct Item {
    std::string tag;
    Action action;
  };
  void Run(const Item& item);

  std::shared_ptr<const IMainThread> _mainThread;
  mutable std::mutex _mutex;
  std::vector<Item> _queue;
  std::vector<Failure> _failures;
};

}  // namespace core::test
