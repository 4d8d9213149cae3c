#pragma once

// A guard service over another whose edit guards fail as a guard that waited too long fails
// ("Model lock timeout") where the test says: the calls of one kind are counted from the
// TimeOut call on, and the chosen ones throw instead of opening a guard. Every other call goes
// to the service it wraps. Any thread.
//
//   auto guards = std::make_shared<TimingOutGuardService<ILoginModel>>(models);
//   guards->TimeOut(TimingOutGuardService<ILoginModel>::Call::Edit);  // the next Edit fails

#include <map>
#include <memory>
#include <mutex>
#include <utility>

#include "base/exceptions.h"
#include "core/models/guards/guard_service.h"

namespace core::test {

template <class TView>
class TimingOutGuardService final : public IGuardService<TView> {
 public:
  enum class Call { Edit, EditOrUseCurrent };

  explicit TimingOutGuardService(std::shared_ptr<IGuardService<TView>> inner)
      : _inner(std::move(inner)) {}

  // After `skip` more calls of `call` have passed, the next `count` fail.
  void TimeOut(Call call, int skip = 0, int count = 1) {
    std::lock_guard lock(_mutex);
    _plans[call] = Plan{skip, count};
  }
  // How many calls failed so far.
  int TimedOut() const {
    std::lock_guard lock(_mutex);
    return _timedOut;
  }

  Guard<TView> Read() override { return _inner->Read(); }
  Guard<TView> TryRead() override { return _inner->TryRead(); }
  Guard<TView> ReadOrUseCurrent() override { return _inner->ReadOrUseCurrent(); }
  Guard<TView> Edit() override {
    Check(Call::Edit);
    return _inner->Edit();
  }
  Guard<TView> TryEdit() override { return _inner->TryEdit(); }
  Guard<TView> EditOrUseCurrent() override {
    Check(Call::EditOrUseCurrent);
    return _inner->EditOrUseCurrent();
  }

 private:
  struct Plan {
    int skip = 0;
    int count = 0;
  };

  void Check(Call call) {
    std::lock_guard lock(_mutex);
    Plan& plan = _plans[call];
    if (plan.count == 0) return;
    if (plan.skip > 0) {
      --plan.skip;
      return;
    }
    --plan.count;
    ++_timedOut;
    throw base::InvalidOperationException("Model lock timeout");
  }

  const std::shared_ptr<IGuardService<TView>> _inner;
  mutable std::mutex _mutex;
  std::map<Call, Plan> _plans;
  int _timedOut = 0;
};

}  // namespace core::test
