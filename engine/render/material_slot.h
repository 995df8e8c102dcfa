#pragma once

#include <memory>

#include "engine/core/codec.h"
#include "engine/core/object.h"
#include "engine/render/material.h"

namespace engine {

// A renderer's hold on one material. A shared asset belongs to the asset store and is only
// watched; a run-time copy is kept alive by every slot that holds it, so a body part that took
// over another renderer's copy keeps drawing with it after that renderer is gone.
class MaterialSlot {
 public:
  MaterialSlot() = default;
  MaterialSlot(Material* material) : material_(material) {
    if (material) keepAlive_ = material->weak_from_this().lock();
  }

  Material* Get() const { return material_.Get(); }
  explicit operator bool() const { return Get() != nullptr; }

 private:
  friend struct Codec<MaterialSlot>;
  Ref<Material> material_;
  std::shared_ptr<Material> keepAlive_;
};

// Authored like a reference to a material asset: {"asset": "materials/world.json"} or null.
template <>
struct Codec<MaterialSlot> {
  static void Load(const nlohmann::json& j, MaterialSlot& value, LoadContext& context) {
    value.keepAlive_.reset();
    Codec<Ref<Material>>::Load(j, value.material_, context);
  }
  static void Store(const MaterialSlot&, nlohmann::json& j) { j = nullptr; }
  static void Copy(const MaterialSlot& original, MaterialSlot& copy, const CloneMap&) {
    copy = original;
  }
};

}  // namespace engine
