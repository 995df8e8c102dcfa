/*
 * Shared helpers for the service tests: capturing log output and moving whole files to and from
 * strings.
 */
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "support/temp_folder.h"

namespace engine::testing {

using TempFolder = testsupport::TempFolder;

// The sink holds this object's address, so copying is disabled and the destructor resets the sink
// before the lines go away.
class LogCapture {
 public:
  LogCapture() {
    SetLogSink([this](LogLevel level, std::string_view text) {
      // The text arrives as a view, so it is copied to outlast the call.
      lines_.push_back({level, std::string(text)});
    });
  }
  ~LogCapture() { ResetLogSink(); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  struct Line {
    LogLevel level;
    std::string text;
  };
  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(LogLevel level, std::string_view part) const {
    for (const Line& line : lines_)
      if (line.level == level && line.text.find(part) != std::string::npos) return true;
    return false;
  }

 private:
  std::vector<Line> lines_;
};

// A missing file reads as an empty string, so check existence separately where that matters.
inline std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream content;
  content << in.rdbuf();
  return content.str();
}

// Replaces existing content; the stream is flushed and closed on return.
inline void WriteText(const std::filesystem::path& path, std::string_view text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace engine::testing
