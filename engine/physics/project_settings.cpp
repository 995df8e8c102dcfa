/*
 * Checks a project's layers, tags and ignored layer pairs, then applies the layers and pairs to
 * the engine's layer names and a world's collision matrix. Pairs refer to layers by name and are
 * turned into indices by searching the layer list. Apply runs Validate before anything else, so
 * its later steps can count on names that resolve and indices within 0..31.
 */
#include "engine/physics/project_settings.h"

#include <algorithm>
#include <array>

#include "engine/core/layers.h"
#include "engine/physics/physics_world.h"

namespace engine {

namespace {

// Starts an error message with the asset path, or with a fixed text when there is none, as in
// "project settings: layers/2/index: ".
std::string Where(const ProjectSettings& settings, const std::string& field) {
  const std::string& path = settings.assetPath();
  return (path.empty() ? std::string("project settings") : path) + ": " + field + ": ";
}

// Returns -1 for an unknown name. Validate tests for that, which is why Apply can pass the result
// straight on as an index.
int IndexOf(const ProjectSettings& settings, const std::string& name) {
  for (const LayerName& layer : settings.layers)
    if (layer.name == name) return layer.index;
  return -1;
}

}  // namespace

// Stops at the first problem. Layers are checked before the pairs that refer to them; empty lists
// pass.
Status ProjectSettings::Validate() const {
  std::array<bool, 32> used{};
  for (size_t i = 0; i < layers.size(); ++i) {
    const LayerName& layer = layers[i];
    const std::string field = "layers/" + std::to_string(i);
    if (layer.index < 0 || layer.index > 31)
      return Status::Failure(Where(*this, field + "/index") + "layer " +
                             std::to_string(layer.index) + " is not in 0..31");
    // The range check has to come first: a negative index cast to size_t would land far outside
    // the 32 entries.
    if (used[static_cast<size_t>(layer.index)])
      return Status::Failure(Where(*this, field + "/index") + "layer " +
                             std::to_string(layer.index) + " is named twice");
    used[static_cast<size_t>(layer.index)] = true;
    if (layer.name.empty()) return Status::Failure(Where(*this, field + "/name") + "empty name");
    // Only earlier entries are compared, so the error points at the repeat: if entries 0 and 2
    // share a name, it reports layers/2/name.
    for (size_t j = 0; j < i; ++j)
      if (layers[j].name == layer.name)
        return Status::Failure(Where(*this, field + "/name") + "\"" + layer.name +
                               "\" names two layers");
  }
  for (size_t i = 0; i < ignoredCollisions.size(); ++i) {
    const LayerPair& pair = ignoredCollisions[i];
    const std::string field = "ignoredCollisions/" + std::to_string(i);
    if (IndexOf(*this, pair.a) < 0)
      return Status::Failure(Where(*this, field + "/a") + "unknown layer \"" + pair.a + "\"");
    if (IndexOf(*this, pair.b) < 0)
      return Status::Failure(Where(*this, field + "/b") + "unknown layer \"" + pair.b + "\"");
  }
  for (size_t i = 0; i < tags.size(); ++i) {
    const std::string field = "tags/" + std::to_string(i);
    if (tags[i].empty()) return Status::Failure(Where(*this, field) + "empty tag");
    // Searches just the tags before this one; getting the end of that range back means no earlier
    // copy exists.
    if (std::find(tags.begin(), tags.begin() + static_cast<long>(i), tags[i]) !=
        tags.begin() + static_cast<long>(i))
      return Status::Failure(Where(*this, field) + "tag \"" + tags[i] + "\" is listed twice");
  }
  return Status();
}

Status ProjectSettings::Apply(PhysicsWorld& world) const {
  if (Status valid = Validate(); !valid) return valid;
  // Clears names left by settings applied before, which would otherwise stay on layers that this
  // list does not mention.
  Layers::ResetNames();
  for (const LayerName& layer : layers)
    Layers::SetName(layer.index, layer.name);
  // Likewise drops pairs ignored earlier, so the matrix depends on this list alone.
  world.ResetLayerCollisionMatrix();
  for (const LayerPair& pair : ignoredCollisions)
    world.IgnoreLayerCollision(IndexOf(*this, pair.a), IndexOf(*this, pair.b));
  return Status();
}

bool ProjectSettings::HasTag(std::string_view tag) const {
  return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

}  // namespace engine

namespace engine {

void LayerName::Reflect(::engine::TypeBuilder<LayerName>& type) {
  type.Field("index", &LayerName::index).Field("name", &LayerName::name);
}

}  // namespace engine

namespace engine {

void LayerPair::Reflect(::engine::TypeBuilder<LayerPair>& type) {
  type.Field("a", &LayerPair::a).Field("b", &LayerPair::b);
}

}  // namespace engine

namespace engine {

void ProjectSettings::Reflect(::engine::TypeBuilder<ProjectSettings>& type) {
  type.Field("layers", &ProjectSettings::layers)
      .Field("tags", &ProjectSettings::tags)
      .Field("ignoredCollisions", &ProjectSettings::ignoredCollisions);
}

}  // namespace engine
