#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/image.h"

namespace engine {

// The visible part of an image as a triangle list in normalised element coordinates (0..1
// across its rectangle, y up), which are also its texture coordinates. A simple image is the
// whole rectangle. A filled one shows `fillAmount` of it: horizontal and vertical fills grow
// from the origin edge; radial fills sweep around the centre (360, from the origin's side), the
// middle of the origin edge (180) or the origin corner (90: 0 bottom-left, 1 top-left,
// 2 top-right, 3 bottom-right), clockwise or not.
std::vector<glm::vec2> ImageFillTriangles(const Image& image);
std::vector<glm::vec2> ImageFillTriangles(ImageType type, FillMethod method, int origin,
                                          bool clockwise, float amount);

}  // namespace engine
