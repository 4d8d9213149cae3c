#pragma once

// A proxy of the Java interface com.velmora.JavaHandler.CallbackJsonHandler: the Java side calls
// its onHandleResult with a JSON text, which is read into a T and handed to the result handler.
// Pass it to a Java method as an ordinary argument; the Java side keeps it as long as it holds it.
//
// Threads: onHandleResult runs on whatever thread the Java side uses and stays there; a handler
// that touches the model or the views posts to the main thread itself. A failure (a malformed
// text, a throwing handler) goes back to the Java side's caller.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "base/format.h"
#include "base/type_name.h"
#include "json/json_main.h"
#include "logging/log_manager.h"
#include "platform/java/java_runtime.h"

namespace plugins {

template <class T>
class AndroidCallbackHandler final : public platform::java::JavaProxy {
 public:
  static constexpr const char* kInterfaceName = "com.velmora.JavaHandler.CallbackJsonHandler";
  using ResultHandler = std::function<void(const T&)>;

  explicit AndroidCallbackHandler(ResultHandler handler)
      : platform::java::JavaProxy(kInterfaceName), _handler(std::move(handler)) {}

  void onHandleResult(const std::string& json) const {
    Log().DebugFormat("Get callback from Java. Type = [{0}]. Data = [{1}]",
                      base::ShortTypeName<T>(), json);
    if (!_handler) return;
    auto record = json::FromJsonStr<T>(json);
    if constexpr (std::is_same_v<decltype(record), T>) {
      _handler(record);
    } else {
      _handler(record ? *record : T());  // a "null" text reads as a record of defaults
    }
  }

  platform::java::JavaResult Invoke(std::string_view method,
                                    const platform::java::JavaArgs& args) override {
    const std::string* json = args.size() == 1 ? std::get_if<std::string>(&args[0]) : nullptr;
    if (method != "onHandleResult" || json == nullptr) {
      throw base::NotSupportedException(
          base::Format("{0} has no method {1} of these arguments", kInterfaceName, method));
    }
    onHandleResult(*json);
    return {};
  }

 private:
  static logging::ILog& Log() {
    static logging::ILog& log = logging::LogManager::GetLogger<AndroidCallbackHandler<T>>();
    return log;
  }

  ResultHandler _handler;
};

}  // namespace plugins
