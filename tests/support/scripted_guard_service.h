#pragma once

// A guard service over another whose TryRead follows a script: each scripted answer, in order,
// either tries the real guard (true) or answers busy without touching it (false); once the script
// is used up every call tries the real guard. Lets a test make one of two queues over the same
// model find it busy, deterministically and without threads. Test thread only.

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>
#include <utility>

#include "core/models/guards/guard_service.h"

namespace core::test {

template <class TModel>
class ScriptedGuardService final : public IGuardService<TModel> {
 public:
  explicit ScriptedGuardService(std::shared_ptr<IGuardService<TModel>> inner)
      : _inner(std::move(inner)) {}

  // Appends answers for the next TryRead calls.
  void ScriptTryRead(std::initializer_list<bool> answers) {
    _script.insert(_script.end(), answers.begin(), answers.end());
  }

  Guard<TModel> Read() override { return _inner->Read(); }
  Guard<TModel> TryRead() override {
    ++tryReads;
    if (!_script.empty()) {
      const bool tryReal = _script.front();
      _script.pop_front();
      if (!tryReal) return Guard<TModel>();
    }
    return _inner->TryRead();
  }
  Guard<TModel> ReadOrUseCurrent() override { return _inner->ReadOrUseCurrent(); }
  Guard<TModel> Edit() override { return _inner->Edit(); }
  Guard<TModel> TryEdit() override { return _inner->TryEdit(); }
  Guard<TModel> EditOrUseCurrent() override { return _inner->EditOrUseCurrent(); }

  int32_t tryReads = 0;  // every TryRead call, scripted or not

 private:
  const std::shared_ptr<IGuardService<TModel>> _inner;
  std::deque<bool> _script;
};

}  // namespace core::test
