#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/result.h"
#include "engine/core/type_registry.h"

namespace engine {

class PhysicsWorld;

// A named layer: index 0..31.
struct LayerName {
  ENGINE_TYPE(LayerName);
  int index = 0;
  std::string name;
};
ENGINE_REGISTER(LayerName)

// Two layers, by name, whose colliders pass through each other.
struct LayerPair {
  ENGINE_TYPE(LayerPair);
  std::string a;
  std::string b;
};
ENGINE_REGISTER(LayerPair)

// The project's layer names, tags and layer collision matrix (assets/project_settings.json).
// Layers not listed have no name; every pair of layers collides unless listed in
// `ignoredCollisions`.
class ProjectSettings : public Asset {
  ENGINE_TYPE(ProjectSettings);

  std::vector<LayerName> layers;
  std::vector<std::string> tags;
  std::vector<LayerPair> ignoredCollisions;

  // Layer indices in range and unique, names non-empty and unique, pairs naming known layers,
  // tags non-empty and unique. The error names the asset and the field.
  Status Validate() const;
  // Names the engine's layers and sets the world's collision matrix. Validates first and, on
  // failure, changes nothing.
  Status Apply(PhysicsWorld& world) const;
  bool HasTag(std::string_view tag) const;
};
ENGINE_REGISTER(ProjectSettings)

}  // namespace engine
