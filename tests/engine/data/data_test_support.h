#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/layers.h"
#include "support/temp_folder.h"

namespace engine::datatest {

// A weapon preset with every field left at its default.
inline const std::string kPreset = R"({"asset": "WeaponPreset", "fields": {}})";

inline std::filesystem::path FixturesRoot() {
  return std::filesystem::path(GRAVERUN_SOURCE_DIR) / "tests/engine/data/fixtures";
}

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A fresh assets folder under the system temp folder, removed afterwards.
class TempAssets {
 public:
  TempAssets() = default;
  TempAssets(const TempAssets&) = delete;
  TempAssets& operator=(const TempAssets&) = delete;

  const std::filesystem::path& root() const { return folder_.path(); }
  void Write(std::string_view path, std::string_view text) const {
    const std::filesystem::path file = root() / path;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
  }
  // Copies every fixture file, so mutated copies can still reach the others.
  void CopyFixtures() const {
    std::filesystem::copy(FixturesRoot(), root(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
  }

 private:
  testsupport::TempFolder folder_;
};

// Fixture files name layer 8 "Enemies".
class DataTest : public ::testing::Test {
 protected:
  void SetUp() override { Layers::SetName(8, "Enemies"); }
  void TearDown() override { Layers::ResetNames(); }
};

}  // namespace engine::datatest
