#pragma once

#include <string>
#include <string_view>

namespace BaseCore {

// Where the per-key save files live inside the data folder.
class DataController {
 public:
  DataController() = delete;

  // "data/" + nameFile + the save-file library's extension.
  static std::string GetPathToFile(std::string_view nameFile);
};

}  // namespace BaseCore
