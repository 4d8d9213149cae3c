#pragma once

namespace core {

// A tooltip's placement configuration: the view side defines what it holds; view models pass it
// through.
class IViewConfig {
 public:
  virtual ~IViewConfig() = default;
};

}  // namespace core
