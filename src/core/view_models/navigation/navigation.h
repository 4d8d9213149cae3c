#pragma once

namespace core {

// A request to show one window, scene or tooltip, and the handle that closes it again. Each
// object serves one opening. Any thread.
class INavigation {
 public:
  virtual ~INavigation() = default;

  virtual bool IsOpened() const = 0;
  virtual bool IsClosed() const = 0;
  virtual void Close() = 0;
};

}  // namespace core
