/*
 * Ties the reflected names to the decal projector's private members; depth() has no entry because
 * it is computed from the two clip distances.
 */
#include "engine/render/decal_projector.h"

namespace engine {

void DecalProjector::Reflect(::engine::TypeBuilder<DecalProjector>& type) {
  type.Field("size", &DecalProjector::size_)
      .Field("nearClipPlane", &DecalProjector::nearClipPlane_)
      .Field("farClipPlane", &DecalProjector::farClipPlane_)
      .Field("material", &DecalProjector::material_)
      .Field("fadeFactor", &DecalProjector::fadeFactor_)
      .Field("ignoreLayers", &DecalProjector::ignoreLayers_);
}

}  // namespace engine
