#pragma once

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace app::testing {

// A marker component, to aim taps by a component's type name.
class TapMarker : public engine::Component {
  ENGINE_TYPE(TapMarker) {}
};
ENGINE_REGISTER(TapMarker)

// A phone-sized screen with one canvas whose units are screen pixels, and helpers to put
// buttons on it.
class UiFixture : public ::testing::Test {
 protected:
  UiFixture() {
    scene().GetSystem<engine::Screen>().SetSize(1080, 1920);
    canvas_ = &scene().CreateObject("Canvas").AddComponent<engine::Canvas>();
  }

  engine::Scene& scene() { return app_.scene(); }
  engine::Input& input() { return scene().GetSystem<engine::Input>(); }

  // A button of that size centred at `center` (screen pixels) that counts its clicks.
  engine::Button& AddButton(std::string name, glm::vec2 center, glm::vec2 size,
                            engine::Transform* parent = nullptr) {
    engine::RectTransform& rect =
        engine::CreateUIObject(scene(), std::move(name), parent ? parent : &canvas_->transform());
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
    rect.SetPivot(glm::vec2(0.5f));
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(center);
    rect.gameObject().AddComponent<engine::Image>();
    engine::Button& button = rect.gameObject().AddComponent<engine::Button>();
    button.onClick().AddListener([this, &rect] {
      lastClicked_ = rect.gameObject().name();
      ++clicks_;
    });
    return button;
  }

  engine::Application app_{std::make_unique<engine::FixedTimeSource>(1.0f / 60)};
  engine::Canvas* canvas_ = nullptr;
  int clicks_ = 0;
  std::string lastClicked_;
};

}  // namespace app::testing
