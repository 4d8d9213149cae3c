#pragma once

// Build-time configuration kept in engine data assets, one asset per configuration class:
//   class Configs final : public ProjectConfigurationObject<Configs>, public IProjectRuntimeConfig
// Configs::Instance() loads the asset "Config/Configs" from the engine's resources on first use,
// or makes a default instance when there is none, and keeps it for the process. Main thread only.
// A class that declares
//   using JsonData = SomeRecord;  // a JSON record T derives from
// is also read from the text asset at its path ("Config/TextResourcesConfig.json" of the
// resources folder) when there is no typed asset there.

#include <concepts>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "base/exceptions.h"
#include "base/type_name.h"
#include "json/json_main.h"
#include "platform/engine/application.h"
#include "platform/engine/console.h"
#include "platform/engine/data_asset.h"
#include "platform/engine/resources.h"
#include "platform/engine/text_asset.h"

namespace core {

// Marker bases: a configuration loaded at run time, or one that exists only for the editor.
class IProjectRuntimeConfig {
 protected:
  ~IProjectRuntimeConfig() = default;
};
class IProjectEditorConfig {
 protected:
  ~IProjectEditorConfig() = default;
};

// Replaces the default folders of a configuration class T that declares
//   static constexpr ProjectConfigurationPath kConfigurationPath{"Sub/", "Root/"};
// An empty ConfigPath keeps the default resource root.
struct ProjectConfigurationPath {
  std::string_view ConfigSubPath;
  std::string_view ConfigPath;
};

template <class T>
class ProjectConfigurationObject : public platform::engine::DataAsset {
 public:
  static constexpr std::string_view ConfigSubFolderDefault = "Config/";

  static const std::string& AssetName() { return base::ShortTypeName<T>(); }

  static std::string ConfigSubFolder() {
    if constexpr (HasPath()) return std::string(T::kConfigurationPath.ConfigSubPath);
    return std::string(ConfigSubFolderDefault);
  }

  static std::string ConfigPath() {
    std::string_view root = "Resources/";
    if constexpr (HasPath()) {
      if (!T::kConfigurationPath.ConfigPath.empty()) root = T::kConfigurationPath.ConfigPath;
    }
    return std::string(root) + ConfigSubFolder();
  }

  static std::string EditorConfigPath() { return "ResourcesStatic/Editor/" + ConfigSubFolder(); }

  static constexpr bool IsRuntimeConfig() { return std::is_base_of_v<IProjectRuntimeConfig, T>; }
  static constexpr bool IsEditorConfig() { return std::is_base_of_v<IProjectEditorConfig, T>; }

  // The loaded instance while it is not destroyed; otherwise a fresh load, kept when it gave
  // one. Empty when loading failed (the failure is on the console); the next call tries again.
  static std::shared_ptr<T> Instance() {
    static_assert(std::is_base_of_v<ProjectConfigurationObject, T>);
    if (!_instance || _instance->IsDestroyed()) _instance = LoadInstanceSafe();
    return _instance;
  }

  // LoadInstance(); a failure is written to the console as an error and gives empty.
  static std::shared_ptr<T> LoadInstanceSafe() {
    try {
      return LoadInstance();
    } catch (...) {
      platform::engine::Console::Error("Failed to load isntance of " + base::FullTypeName<T>() +
                                       "\r\n" + base::DescribeException(std::current_exception()));
      return nullptr;
    }
  }

  // A runtime configuration: its asset, or a default instance when there is none. Any other
  // configuration is an InvalidOperationException.
  static std::shared_ptr<T> LoadInstance() {
    if constexpr (IsRuntimeConfig()) {
      std::string path = ConfigSubFolder() + AssetName();
      if (auto asset = platform::engine::Resources::Load<T>(path)) return asset;
      if constexpr (HasJsonData()) {
        if (auto text = platform::engine::TextAsset::Load(path)) {
          auto instance = CreateInstance();
          json::FromJsonStrInto(text->Text(), static_cast<typename T::JsonData&>(*instance));
          return instance;
        }
      }
      auto instance = CreateInstance();
      platform::engine::Console::Log("Created Runtime Config instance at " + path);
      return instance;
    } else if constexpr (IsEditorConfig()) {
      throw base::InvalidOperationException(
          "You cannot use Editor project configs in runtime! Type = " + AssetName());
    } else {
      throw base::InvalidOperationException(UnsupportedMessage());
    }
  }

  static std::shared_ptr<T> CreateInstance() { return platform::engine::CreateInstance<T>(); }

  // Destroys the loaded instance at once and forgets it.
  static void ResetInstance() {
    if (auto instance = std::exchange(_instance, nullptr)) instance->DestroyImmediate();
  }

  // Where the asset's folder is on disk: the application's data folder and the config path.
  static std::string GetAssetFolderPath() {
    return (std::filesystem::path(platform::engine::Application::DataPath()) / FolderPath())
        .string();
  }

  // The asset's path in the project: "Assets/Resources/Config/Configs.asset".
  static std::string GetAssetFullPath() {
    return (std::filesystem::path("Assets") / FolderPath() / (AssetName() + ".asset")).string();
  }

 protected:
  ProjectConfigurationObject() = default;

 private:
  static constexpr bool HasPath() {
    return requires {
      { T::kConfigurationPath } -> std::convertible_to<ProjectConfigurationPath>;
    };
  }

  static constexpr bool HasJsonData() {
    return requires { typename T::JsonData; };
  }

  static std::string UnsupportedMessage() { return "Unsupported type for config: " + AssetName(); }

  static std::string FolderPath() {
    if constexpr (IsRuntimeConfig()) {
      return ConfigPath();
    } else if constexpr (IsEditorConfig()) {
      return EditorConfigPath();
    } else {
      throw base::InvalidOperationException(UnsupportedMessage());
    }
  }

  static inline std::shared_ptr<T> _instance;
};

}  // namespace core
