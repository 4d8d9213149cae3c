#pragma once

// Path builders: a full path for a name. The window services join their template folder and a
// window's name; TempFolderPathBuilder places a file in the persistent data folder.

#include <string>
#include <string_view>
#include <utility>

namespace core {

class IPathBuilder {
 public:
  virtual ~IPathBuilder() = default;
  virtual std::string GetPath(std::string_view name) const = 0;
};

// The root given at construction joined with the name ("Prefabs/Forms/" + "Bank").
class WindowsPathBuilder final : public IPathBuilder {
 public:
  explicit WindowsPathBuilder(std::string path) : _path(std::move(path)) {}
  std::string GetPath(std::string_view name) const override { return _path + std::string(name); }

 private:
  std::string _path;
};

// The persistent data folder and the name joined with the platform's separator. A name that is
// empty, absolute, holds a ".." segment, a backslash or a NUL is an ArgumentException ("name"):
// what this builds always lies inside the folder.
class TempFolderPathBuilder final : public IPathBuilder {
 public:
  std::string GetPath(std::string_view name) const override;
};

}  // namespace core
