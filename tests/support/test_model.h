#pragma once

// A small guarded model with two views and its guard service, for the guard, event and view-model
// tests. Its events record into the registered IEventQueue<ITestModelReadonly> (none: not raised).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/models/events/event.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/hash.h"
#include "core/models/guards/model.h"

namespace core::test {

class ITestModelReadonly : public IModel {
 public:
  virtual int Value() const = 0;

  Event<ITestModelReadonly> OnChanged{"TestModel.OnChanged"};
  Event<ITestModelReadonly, int> OnItem{"TestModel.OnItem"};
  Event<ITestModelReadonly> OnNormalized{"TestModel.OnNormalized"};
};

class ITestModel : public ITestModelReadonly {
 public:
  virtual void SetValue(int value) = 0;
};

class TestModel : public ICompositeModel, public ITestModel {
 public:
  int Value() const override { return _value; }
  void SetValue(int value) override { _value = value; }
  int32_t CalcHash() const override {
    if (throwOnHash) throw std::runtime_error("hash failed");
    return Hash::Of(_value);
  }

  void Initialize() override { calls.push_back("Initialize"); }
  void Pause() override {
    calls.push_back("Pause");
    if (onPauseOrResume) onPauseOrResume();
  }
  void Resume() override {
    calls.push_back("Resume");
    if (onPauseOrResume) onPauseOrResume();
  }
  void Uninitialize() override {
    calls.push_back("Uninitialize");
    if (onUninitialize) onUninitialize();
  }

  std::vector<std::string> calls;
  std::function<void()> onPauseOrResume;
  std::function<void()> onUninitialize;
  bool throwOnHash = false;

 private:
  int _value = 0;
};

// As the composite model's service: a fresh model at each initialisation.
class TestModelService : public GuardService<TestModel, ITestModel, ITestModelReadonly> {
 protected:
  base::Task OnInitialize() override {
    SetModel(std::make_shared<TestModel>());
    return GuardService::OnInitialize();
  }
};

}  // namespace core::test
