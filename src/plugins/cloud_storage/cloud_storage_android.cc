/*
 * Turns each storage operation into a static call on one Java class and hands the converted result
 * back. Constructing the object runs the Java initialisation, so no operation can come before it.
 * Every operation first passes the main-thread guard under its own name and then goes through one
 * shared call helper; nothing is cached on the C++ side.
 */
#include "plugins/cloud_storage/cloud_storage_android.h"

#include <utility>

#include "platform/java/java_runtime.h"
#include "plugins/android_utils/main_thread_guard.h"

namespace plugins {
namespace {

using platform::java::BoxedFloat;
using platform::java::BoxedInt;
using platform::java::JavaArgs;
using platform::java::JavaClass;
using CloudStorageGuard = AndroidUtils::MainThreadJavaExtension;

// T is the type the Java result is read as. It defaults to void, so the setters, the deletes and
// Save name no type.
template <class T = void>
T CallCloudStorage(std::string_view method, const JavaArgs& args = {}) {
  const JavaClass storage(CloudStorageAndroid::kClassName);
  return storage.CallStatic<T>(method, args);
}

}  // namespace

// The guard's combined form checks the thread and makes the call in one step; the operations below
// check first and call separately because they need typed results or the shared helper.
CloudStorageAndroid::CloudStorageAndroid() {
  const platform::java::CurrentActivity activity;
  const platform::java::JavaObject context = activity.ApplicationContext();
  const JavaClass storage(kClassName);
  CloudStorageGuard::CheckMainThreadAndCallStatic(storage, "Initialization",
                                                  platform::java::ArgsOf(context.Arg()));
}

bool CloudStorageAndroid::IsExist(std::string_view key) {
  // The check comes before the key is copied and the class handle is made, so a refused call does
  // no Java work.
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("IsExist");
  // The view need not end in a null character, so the key travels as an owned string.
  return CallCloudStorage<bool>("IsExist", platform::java::ArgsOf(std::string(key)));
}

std::string CloudStorageAndroid::GetString(std::string_view key) {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("GetString");
  return CallCloudStorage<std::string>("GetString", platform::java::ArgsOf(std::string(key)));
}

float CloudStorageAndroid::GetFloat(std::string_view key) {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("GetFloat");
  return CallCloudStorage<float>("GetFloat", platform::java::ArgsOf(std::string(key)));
}

int32_t CloudStorageAndroid::GetInt(std::string_view key) {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("GetInt");
  return CallCloudStorage<std::int32_t>("GetInt", platform::java::ArgsOf(std::string(key)));
}

void CloudStorageAndroid::SetString(std::string_view key, std::string_view value) {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("SetString");
  CallCloudStorage("SetString", platform::java::ArgsOf(std::string(key), std::string(value)));
}

void CloudStorageAndroid::SetFloat(std::string_view key, float value) {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("SetFloat");
  // Numbers travel in a boxed wrapper that fixes their Java type: BoxedFloat here, BoxedInt in
  // SetInt.
  CallCloudStorage("SetFloat", platform::java::ArgsOf(std::string(key), BoxedFloat{value}));
}

void CloudStorageAndroid::SetInt(std::string_view key, int32_t value) {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("SetInt");
  CallCloudStorage("SetInt", platform::java::ArgsOf(std::string(key), BoxedInt{value}));
}

void CloudStorageAndroid::DeleteAll() {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("DeleteAll");
  CallCloudStorage("DeleteAll");
}

void CloudStorageAndroid::DeleteKey(std::string_view key) {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("DeleteKey");
  CallCloudStorage("DeleteKey", platform::java::ArgsOf(std::string(key)));
}

void CloudStorageAndroid::Save() {
  CloudStorageGuard::CheckCurrent<CloudStorageAndroid>("Save");
  CallCloudStorage("Save");
}

}  // namespace plugins
