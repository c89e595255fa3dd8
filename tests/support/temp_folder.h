// A fresh folder under the system's temporary directory, removed afterwards.
#pragma once

#include <filesystem>
#include <map>
#include <string>

namespace km::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool has(const std::string& name) const;
  // Every file's name and contents: to show that a run touched nothing.
  std::map<std::string, std::string> snapshot() const;

 private:
  std::filesystem::path path_;
};

}  // namespace km::test
