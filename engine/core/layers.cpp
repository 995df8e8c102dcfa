/*
 * Keeps one process-wide table of 32 names and searches it to turn a name into its index, or
 * several names into a bit mask.
 */
#include "engine/core/layers.h"

namespace engine {

std::array<std::string, 32>& Layers::Names() {
  static std::array<std::string, 32> names = [] {
    std::array<std::string, 32> initial;
    initial[0] = "Default";
    return initial;
  }();
  return names;
}

void Layers::SetName(int layer, std::string name) {
  if (layer >= 0 && layer < 32) Names()[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::ResetNames() {
  Names().fill(std::string());
  Names()[0] = "Default";
}

std::string_view Layers::LayerToName(int layer) {
  if (layer < 0 || layer >= 32) return {};
  return Names()[static_cast<size_t>(layer)];
}

int Layers::NameToLayer(std::string_view name) {
  if (name.empty()) return -1;
  // The lowest index wins when two layers share a name.
  for (int layer = 0; layer < 32; ++layer)
    if (Names()[static_cast<size_t>(layer)] == name) return layer;
  return -1;
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
  uint32_t mask = 0;
  for (std::string_view name : names) {
    int layer = NameToLayer(name);
    // With layers 0 and 3 found, the mask is 1 | 8 = 9.
    if (layer >= 0) mask |= 1u << layer;
  }
  return mask;
}

}  // namespace engine
