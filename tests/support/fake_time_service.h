#pragma once

// A correctable clock the test sets: UtcNow answers `now`, IsCorrected `corrected`. Any thread.

#include <atomic>

#include "base/date_time.h"
#include "game/models/gameplay/time_service.h"

namespace game::test {

class FakeTimeService final : public ICorrectableTimeService {
 public:
  base::DateTime UtcNow() const override { return base::DateTime(_now.load()); }
  void SetUtcNow(base::DateTime value) override { _now.store(value.Ticks()); }
  bool IsCorrected() const override { return corrected.load(); }

  // Moves the clock without correcting it.
  void Set(base::DateTime value) { _now.store(value.Ticks()); }

  std::atomic<bool> corrected{false};

 private:
  std::atomic<int64_t> _now{base::DateTime(2026, 1, 1).Ticks()};
};

}  // namespace game::test
