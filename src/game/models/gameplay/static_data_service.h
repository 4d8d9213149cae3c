#pragma once

// The static data in use: set by sign-in (from the reply or the disk cache) and by the developers'
// static-data command, read by every module until the application restarts.

#include <memory>

#include "base/atomic_shared_ptr.h"
#include "core/app/service.h"

namespace game {

// Held by pointer: a unit that reads the tables includes game/models/gameplay/static_data.h.
struct StaticData;

class IStaticDataService {
 public:
  virtual ~IStaticDataService() = default;

  // The current static data, or empty. Any thread; the data never changes once published.
  virtual std::shared_ptr<const StaticData> Data() const = 0;
  // Builds the sections' lookup caches on `data` (when present), then makes it the current data;
  // a reader sees the old or the new data, never one half built. Empty: clears the data.
  virtual void Set(std::shared_ptr<StaticData> data) = 0;
};

class StaticDataService final : public core::Service, public IStaticDataService {
 public:
  StaticDataService() = default;

  std::shared_ptr<const StaticData> Data() const override { return _data.load(); }

  void Set(std::shared_ptr<StaticData> data) override;

 protected:
  base::Task OnUninitialize() override {
    _data.store(nullptr);
    return Service::OnUninitialize();
  }

 private:
  base::AtomicSharedPtr<const StaticData> _data;
};

}  // namespace game
