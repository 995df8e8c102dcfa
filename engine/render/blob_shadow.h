#pragma once

#include <cstdint>

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace engine {

// A soft dark disc on the ground under the object, so a still frame shows how high things are
// and where they stand. The disc lies where a ray straight down from the centre of the object's
// enabled collider meets a surface on `groundLayers`: an object without an enabled collider
// casts none (a body part still on its body, say, until it comes off). The shadow is
// `radius` across at full `opacity` up to `fullHeight` above the ground and fades out by
// `fadeHeight`.
//
// A ray costs more than anything else a shadow does, and a walking crowd moves every frame, so
// the ground a ray found is kept as a plane: while the object stays within 15 cm of where the
// ray was cast, its shadow slides along that plane, and a new ray is cast when it has gone
// further, risen or dropped a good way (but at most every third frame), or every 30 frames
// while it keeps moving (the ground under it may have moved too). A still object casts none.
class BlobShadow : public Component {
  ENGINE_TYPE(BlobShadow);

  float radius() const { return radius_; }
  void SetRadius(float radius) { radius_ = radius; }
  float opacity() const { return opacity_; }
  void SetOpacity(float opacity) {
    opacity_ = opacity;
    located_ = false;
  }
  // Full strength up to `full` metres above the ground, none from `fade` up.
  void SetHeights(float full, float fade) {
    fullHeight_ = full;
    fadeHeight_ = fade;
    located_ = false;
  }
  uint32_t groundLayers() const { return groundLayers_; }
  void SetGroundLayers(uint32_t mask) {
    groundLayers_ = mask;
    located_ = false;
  }

  // Where the disc lies now and how dark it is (0: not drawn).
  bool visible() const { return strength_ > 0.0f; }
  glm::vec3 groundPoint() const { return groundPoint_; }
  glm::vec3 groundNormal() const { return groundNormal_; }
  float strength() const { return strength_; }

 protected:
  void LateUpdate() override;

 private:
  void CastRay(glm::vec3 centre);
  // Lays the disc on the kept plane under `centre`; false when the plane cannot carry it there
  // or, unless `anyDistance`, the object has gone too far from where the plane was found.
  bool FollowPlane(glm::vec3 centre, bool anyDistance);
  void Shade(float height);

  float radius_ = 0.4f;
  float opacity_ = 0.55f;
  float fullHeight_ = 1.2f;
  float fadeHeight_ = 3.0f;
  uint32_t groundLayers_ = 1u;

  bool located_ = false;
  glm::vec3 lastCentre_{0.0f};  // where the object was at the last frame that placed the disc
  glm::vec3 rayCentre_{0.0f};   // where it was when the last ray was cast
  int64_t rayFrame_ = 0;
  bool groundFound_ = false;  // the last ray met the ground
  glm::vec3 groundPoint_{0.0f};
  glm::vec3 groundNormal_{0.0f, 1.0f, 0.0f};
  float strength_ = 0.0f;
};
ENGINE_REGISTER(BlobShadow)

}  // namespace engine
