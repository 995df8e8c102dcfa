#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <glm/glm.hpp>
#include <glm/gtx/string_cast.hpp>

#include "engine/core/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/tween/tweens.h"

namespace engine::testing {

inline ::testing::AssertionResult VecNear(glm::vec3 actual, glm::vec3 expected,
                                          float tolerance = 1e-4f) {
  if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << glm::to_string(actual) << " is not within " << tolerance
                                       << " of " << glm::to_string(expected);
}

// Frames of a quarter second, so a one-second tween takes exactly four frames and every
// sampled time is exact in binary.
class TweenTest : public ::testing::Test {
 protected:
  static constexpr float kFrame = 0.25f;

  std::vector<std::string> journal;  // outlives the app, whose teardown may still report
  std::unique_ptr<Application> app =
      std::make_unique<Application>(std::make_unique<FixedTimeSource>(kFrame));
  Scene& scene = app->scene();
  Tweens& tweens = scene.GetSystem<Tweens>();
  GameObject& holder = scene.CreateObject("Holder");
  float value = 0.0f;

  // A linear tween of `value`, keyed to `holder`.
  TweenHandle TweenValue(float end, float duration) {
    return tweens
        .To(
            holder, [this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  TweenCallback Note(std::string entry) {
    return [this, entry = std::move(entry)] { journal.push_back(entry); };
  }
};

}  // namespace engine::testing
