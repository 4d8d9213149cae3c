#pragma once

// A device service reporting the API level text the test gives.

#include <string>
#include <utility>

#include "plugins/device/device_service.h"

namespace test_support {

class FakeDeviceService : public plugins::IDeviceService {
 public:
  explicit FakeDeviceService(std::string apiLevel) : _apiLevel(std::move(apiLevel)) {}
  std::string ApiLevel() const override { return _apiLevel; }

 private:
  std::string _apiLevel;
};

}  // namespace test_support
