#pragma once

// A small guarded model with one read-only view, its guard service and a model event queue over
// both, for the event tests.

#include <cstdint>
#include <memory>

#include "core/models/events/event_queue.h"
#include "core/models/guards/guard_service.h"
#include "core/models/guards/model.h"
#include "core/system/task.h"

namespace core::test {

class IReadModel : public IModel {
 public:
  virtual int Value() const = 0;
};

class TestModel final : public ICompositeModel, public IReadModel {
 public:
  int value = 0;

  int Value() const override { return value; }
  int32_t CalcHash() const override { return value; }
  void Initialize() override {}
  void Pause() override {}
  void Resume() override {}
  void Uninitialize() override {}
};

class TestModelService final : public GuardService<TestModel, IReadModel> {
 protected:
  Task OnInitialize() override {
    SetModel(std::make_shared<TestModel>());
    return GuardService::OnInitialize();
  }
};

using TestEventQueue = EventQueue<TestModel, IReadModel>;

}  // namespace core::test
