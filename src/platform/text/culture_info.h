#pragma once

// A formatting culture chosen by its locale code ("en-US"). The model only picks the code; what
// a view formats with it is the view's business.

#include <string>
#include <utility>

namespace platform::text {

class CultureInfo {
 public:
  explicit CultureInfo(std::string name) : _name(std::move(name)) {}

  const std::string& Name() const noexcept { return _name; }

  friend bool operator==(const CultureInfo&, const CultureInfo&) = default;

 private:
  std::string _name;
};

}  // namespace platform::text
