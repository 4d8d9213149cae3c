#pragma once

#include <string>

namespace test_support {

// The message of the E that `action` throws, or "<no failure>" when it returns.
template <class E, class Action>
std::string ErrorText(Action&& action) {
  try {
    action();
  } catch (const E& e) {
    return e.what();
  }
  return "<no failure>";
}

}  // namespace test_support
