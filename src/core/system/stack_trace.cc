#include "core/system/stack_trace.h"

#include <cxxabi.h>
#include <execinfo.h>

#include <cstdlib>
#include <memory>
#include <string_view>

namespace core {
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
[[gnu::noinline]] std::string CurrentStackTrace(int skip) {
  void* frames[kMaxFrames];
  int count = backtrace(frames, kMaxFrames);
  std::unique_ptr<char*, decltype(&std::free)> symbols(backtrace_symbols(frames, count),
                                                       &std::free);
  // Frames up to this function's own: a sanitizer's backtrace interceptor adds one of its own.
  int own = 0;
  for (int i = 0; symbols && i < count && i < 4; ++i) {
    if (std::string_view(symbols.get()[i]).find("CurrentStackTrace") != std::string_view::npos) {
      own = i;
      break;
    }
  }
  std::string out;
  for (int i = own + 1 + (skip > 0 ? skip : 0); i < count; ++i) {
    if (!out.empty()) out += '\n';
    out += "   at ";
    out += symbols ? DescribeFrame(symbols.get()[i]) : std::string("<unknown>");
  }
  return out;
}

}  // namespace core
