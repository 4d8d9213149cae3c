#pragma once

// A service for the application tests: records its lifecycle steps in a shared journal and can
// be told to throw or to answer a pending task.

#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/task.h"
#include "core/app/service.h"

namespace core::test {

class Journal {
 public:
  void Add(std::string entry) {
    std::lock_guard lock(_mutex);
    _entries.push_back(std::move(entry));
  }
  std::vector<std::string> Entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
  }
  void Clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
  }

 private:
  mutable std::mutex _mutex;
  std::vector<std::string> _entries;
};

class IAlpha {
 public:
  virtual ~IAlpha() = default;
};

class IBeta {
 public:
  virtual ~IBeta() = default;
};

class StepService : public Service, public IAlpha, public IBeta {
 public:
  StepService(std::string name, Journal& journal) : _name(std::move(name)), _journal(journal) {}

  const std::string& Name() const { return _name; }

  // When set, the hook answers this source's task instead of a completed one.
  std::optional<base::TaskCompletionSource> initializeTask;
  std::optional<base::TaskCompletionSource> uninitializeTask;
  bool throwOnInitialize = false;
  bool throwOnUninitialize = false;
  bool throwOnPause = false;

 protected:
  base::Task OnInitialize() override {
    return Step("initialize", throwOnInitialize, initializeTask);
  }
  base::Task OnUninitialize() override {
    return Step("uninitialize", throwOnUninitialize, uninitializeTask);
  }
  void OnPause() override {
    _journal.Add(_name + ".pause");
    if (throwOnPause) throw std::runtime_error(_name + " pause failed");
  }
  void OnResume() override { _journal.Add(_name + ".resume"); }

 private:
  base::Task Step(const std::string& step, bool fail,
                  const std::optional<base::TaskCompletionSource>& task) {
    _journal.Add(_name + "." + step);
    if (fail) throw std::runtime_error(_name + " " + step + " failed");
    return task ? task->GetTask() : base::Task::Completed();
  }

  std::string _name;
  Journal& _journal;
};

// Distinct service types, so that several step services can be registered at once.
template <int N>
class Step : public StepService {
 public:
  using StepService::StepService;
};

}  // namespace core::test
