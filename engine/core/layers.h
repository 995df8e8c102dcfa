#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

// The 32 object layers and their names, shared by authored data (layers by name), physics
// (collision matrix, query masks) and cameras. Names come from the project settings asset.
class Layers {
 public:
  static void SetName(int layer, std::string name);
  static void ResetNames();                        // only "Default" (0) named
  static std::string_view LayerToName(int layer);  // empty for unnamed or out of range
  static int NameToLayer(std::string_view name);   // -1 when no layer has the name
  // The mask of the named layers; unknown names add nothing.
  static uint32_t GetMask(std::initializer_list<std::string_view> names);

 private:
  static std::array<std::string, 32>& Names();
};

}  // namespace engine
