#include "base/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace base {
namespace {

constexpr int kMaxFrames = 128;

// "module(mangled+0x1f) [0xaddr]" becomes the demangled function, or "module+0x1f" when the
// frame has no symbol name.
std::string DescribeFrame(std::string_view symbol) {
  size_t open = symbol.find('(');
  size_t plus = symbol.find('+', open);
  size_t close = symbol.find(')', open);
  if (open == std::string_view::npos || close == std::string_view::npos) return std::string(symbol);
  std::string_view module = symbol.substr(0, open);
  if (plus == std::string_view::npos || plus > close || plus == open + 1) {
    std::string_view offset = plus < close ? symbol.substr(plus, close - plus) : std::string_view();
    return std::string(module) + std::string(offset);
  }
  std::string mangled(symbol.substr(open + 1, plus - open - 1));
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(mangled.c_str(), nullptr, nullptr, &status), &std::free);
  return status == 0 && demangled ? std::string(demangled.get()) : mangled;
}

}  // namespace

// Not inlined, so that its own frame is always the innermost one skipped.
[[gnu::noinline]] std::vector<void*> CaptureStackFrames(int skip) {
  void* frames[kMaxFrames];
  const int count = backtrace(frames, kMaxFrames);
  // This function's frame comes first, after one of a sanitizer's backtrace interceptor; the
  // caller's frame is the one holding this function's return address.
  void* const caller = __builtin_return_address(0);
  int first = 1;
  for (int i = 0; i < count && i < 4; ++i) {
    if (frames[i] == caller) {
      first = i;
      break;
    }
  }
  first += skip > 0 ? skip : 0;
  if (first >= count) return {};
  return std::vector<void*>(frames + first, frames + count);
}

std::string DescribeStackFrames(const std::vector<void*>& frames) {
  if (frames.empty()) return {};
  std::unique_ptr<char*, decltype(&std::free)> symbols(
      backtrace_symbols(frames.data(), static_cast<int>(frames.size())), &std::free);
  std::string out;
  for (size_t i = 0; i < frames.size(); ++i) {
    if (!out.empty()) out += '\n';
    out += "   at ";
    out += symbols ? DescribeFrame(symbols.get()[i]) : std::string("<unknown>");
  }
  return out;
}

[[gnu::noinline]] std::string CurrentStackTrace(int skip) {
  return DescribeStackFrames(CaptureStackFrames((skip > 0 ? skip : 0) + 1));
}

}  // namespace base
