/*
 * Joins folder, name and extension in that order: "Coins" gives "data/Coins" plus the extension.
 */
#include "core/DataController.h"

#include "engine/storage/save_file.h"

namespace BaseCore {

std::string DataController::GetPathToFile(std::string_view nameFile) {
  std::string path = "data/";
  path += nameFile;
  path += engine::kSaveFileExtension;
  return path;
}

}  // namespace BaseCore
