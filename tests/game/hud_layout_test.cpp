#include <array>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Events.h"
#include "engine/core/scene.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/ui/rect_transform.h"
#include "game/CheckPoint.h"
#include "game/ui/TutorialScreen.h"
#include "game/zombie/Enemy.h"
#include "tests/game/game_run_support.h"

namespace Game {
namespace {

struct ScreenSize {
  int width;
  int height;
};

// The window's own size and the two phone screens of the browser build.
constexpr std::array<ScreenSize, 3> kSizes{{{540, 960}, {390, 844}, {412, 915}}};

struct Placed {
  std::string name;
  engine::Rect rect;
};

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// The first level of the game as shipped, at every screen size, with the HUD as the UI lays it
// out: no two elements cover each other, none leaves the screen, the weapon carousel is only
// up on the way to the first stand and the tutorial band leaves that stand's zombies in view.
class HudLayoutTest : public testing::GameRunTest {
 protected:
  engine::Transform& GameScreen() {
    engine::Transform* found = app_->scene().Find("UI")->transform().Find("Main/Game");
    EXPECT_TRUE(found);
    return *found;
  }

  // Every active element of the list, by its rectangle on the screen.
  std::vector<Placed> Elements(const std::vector<std::string>& paths) {
    std::vector<Placed> placed;
    for (const std::string& path : paths) {
      engine::Transform* object = GameScreen().Find(path);
      if (!object || !object->gameObject().activeInHierarchy()) continue;
      placed.push_back(
          {path, object->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect()});
    }
    if (const engine::Rect* hint = TutorialHint()) placed.push_back({"TutorialScreen/Hint", *hint});
    return placed;
  }

  // The tutorial band on the screen; null while no tutorial is up.
  const engine::Rect* TutorialHint() {
    for (UI::TutorialScreen* tutorial : app_->scene().FindObjectsOfType<UI::TutorialScreen>()) {
      engine::Transform* hint = tutorial->transform().Find("Safe/Hint");
      if (!hint) continue;
      hint_ = hint->gameObject().GetComponent<engine::RectTransform>()->GetScreenRect();
      return &hint_;
    }
    return nullptr;
  }

  // Every element inside the area (the screen, or its safe part) and none over another.
  void ExpectApart(const std::vector<Placed>& placed, const ScreenSize& size) {
    ExpectApartWithin(
        placed, size,
        {0.0f, 0.0f, static_cast<float>(size.width), static_cast<float>(size.height)});
  }

  void ExpectApartWithin(const std::vector<Placed>& placed, const ScreenSize& size,
                         const engine::Rect& area) {
    for (size_t i = 0; i < placed.size(); ++i) {
      const engine::Rect& r = placed[i].rect;
      EXPECT_TRUE(Inside(r, area))
          << placed[i].name << " leaves the " << area.width << "x" << area.height << " area at "
          << area.x << "," << area.y << " of the " << size.width << "x" << size.height << " screen";
      for (size_t j = i + 1; j < placed.size(); ++j)
        EXPECT_FALSE(Overlap(r, placed[j].rect)) << placed[i].name << " covers " << placed[j].name
                                                 << " at " << size.width << "x" << size.height;
    }
  }

  static bool Inside(const engine::Rect& r, const engine::Rect& area) {
    constexpr float kRounding = 0.01f;
    return r.x >= area.x - kRounding && r.y >= area.y - kRounding &&
           r.x + r.width <= area.x + area.width + kRounding &&
           r.y + r.height <= area.y + area.height + kRounding;
  }

  // The start screen's buttons and labels that own a rectangle.
  std::vector<Placed> MenuElements() {
    std::vector<Placed> placed;
    engine::Transform* menu = app_->scene().Find("UI")->transform().Find("Main/Menu");
    if (!menu) return placed;
    for (const char* path :
         {"Title", "CurrentLevel", "Version", "ButtonGarage", "ButtonSettings", "ButtonMelee"}) {
      engine::Transform* object = menu->Find(path);
      if (!object || !object->gameObject().activeInHierarchy()) continue;
      if (auto* rect = object->gameObject().GetComponent<engine::RectTransform>())
        placed.push_back({path, rect->GetScreenRect()});
    }
    return placed;
  }

  // The screen box of a zombie's posed body.
  static engine::Rect OnScreen(const engine::Camera& camera, const engine::Bounds& box) {
    glm::vec2 low(1e9f), high(-1e9f);
    for (int corner = 0; corner < 8; ++corner) {
      const glm::vec3 point(corner & 1 ? box.max().x : box.min().x,
                            corner & 2 ? box.max().y : box.min().y,
                            corner & 4 ? box.max().z : box.min().z);
      const glm::vec2 screen(camera.WorldToScreenPoint(point));
      low = glm::min(low, screen);
      high = glm::max(high, screen);
    }
    return engine::Rect{low.x, low.y, high.x - low.x, high.y - low.y};
  }

  engine::Rect hint_;
  const std::vector<std::string> kHud{
      "Hud/HpBar", "Hud/Ammo", "Hud/Coins", "Hud/Fps", "Progress", "Progress/LevelBadge", "Aim"};
  const std::vector<std::string> kCarousel{"WeaponChangePanel/Name", "WeaponChangePanel/ButtonLeft",
                                           "WeaponChangePanel/ButtonRight",
                                           "WeaponChangePanel/ButtonReceiveWeapon"};
};

TEST_F(HudLayoutTest, NoTwoElementsOverlapFromTheStartToTheFirstStandAtEverySize) {
  for (const ScreenSize& size : kSizes) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Start();
    app_->scene().GetSystem<engine::Screen>().SetSize(size.width, size.height);
    ASSERT_TRUE(RunUntilFirstLevelBuilt());
    bool atStand = false;
    BaseCore::Events::CheckPointAchieved.Subscribe(this, [&](CheckPoint& point) {
      if (point.Type() == BaseCore::CheckPointType::Enemies) atStand = true;
    });
    Tap({size.width * 0.5f, size.height * 0.5f});
    app_->RunSeconds(1.0);

    // On the way: the carousel is where the weapon is chosen, with the HUD and the tutorial.
    std::vector<std::string> walking = kHud;
    walking.insert(walking.end(), kCarousel.begin(), kCarousel.end());
    const std::vector<Placed> onTheWay = Elements(walking);
    EXPECT_NE(GameScreen().Find("WeaponChangePanel/Name"), nullptr);
    EXPECT_TRUE(GameScreen().Find("WeaponChangePanel")->gameObject().activeInHierarchy());
    ExpectApart(onTheWay, size);

    ASSERT_TRUE(RunUntil([&] { return atStand; }, 60.0));
    BaseCore::Events::CheckPointAchieved.Unsubscribe(this);
    app_->RunFrame();
    EXPECT_FALSE(GameScreen().Find("WeaponChangePanel")->gameObject().activeInHierarchy())
        << "the carousel stays over the fight";
    const std::vector<Placed> fight = Elements(walking);
    ExpectApart(fight, size);

    // The zombies of the stand stay in view while the tutorial waits for the first touch.
    ASSERT_NE(TutorialHint(), nullptr);
    const engine::Rect hint = *TutorialHint();
    const engine::Camera* camera = engine::Camera::Main(app_->scene());
    ASSERT_NE(camera, nullptr);
    int zombies = 0;
    std::set<std::string> hidden;
    for (int frame = 0; frame < 90; frame += 10) {
      for (Zombie::Enemy* enemy : app_->scene().FindObjectsOfType<Zombie::Enemy>()) {
        for (engine::SkinnedMeshRenderer* body :
             enemy->gameObject().GetComponentsInChildren<engine::SkinnedMeshRenderer>()) {
          const engine::Rect seen = OnScreen(*camera, body->posedBounds());
          if (seen.x > size.width || seen.x + seen.width < 0) continue;
          ++zombies;
          if (Overlap(seen, hint)) hidden.insert(enemy->gameObject().name());
        }
      }
      for (int i = 0; i < 10; ++i)
        app_->RunFrame();
    }
    EXPECT_GT(zombies, 0);
    EXPECT_TRUE(hidden.empty()) << hidden.size() << " zombies under the tutorial, "
                                << *hidden.begin();
    Stop();
  }
}

struct NotchedScreen {
  ScreenSize size;
  engine::SafeInsets insets;
};

// A notched phone (47 points at the top, 34 for the home bar) at one and three pixels a point,
// and the same phone turned, with the notch at the side.
constexpr std::array<NotchedScreen, 3> kNotchedScreens{{
    {{390, 844}, {.left = 0, .top = 47, .right = 0, .bottom = 34}},
    {{1170, 2532}, {.left = 0, .top = 141, .right = 0, .bottom = 102}},
    {{540, 960}, {.left = 40, .top = 0, .right = 25, .bottom = 20}},
}};

TEST_F(HudLayoutTest, TheHudAndStartScreenStayInsideTheSafeArea) {
  for (const NotchedScreen& notched : kNotchedScreens) {
    const ScreenSize& size = notched.size;
    const engine::SafeInsets& insets = notched.insets;
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    Start();
    auto& screen = app_->scene().GetSystem<engine::Screen>();
    screen.SetSize(size.width, size.height);
    screen.SetSafeInsets(insets);
    ASSERT_TRUE(RunUntilFirstLevelBuilt());
    app_->RunFrame();
    // Screen rectangles count up from the bottom edge.
    const engine::Rect safe{static_cast<float>(insets.left), static_cast<float>(insets.bottom),
                            static_cast<float>(size.width - insets.left - insets.right),
                            static_cast<float>(size.height - insets.top - insets.bottom)};

    const std::vector<Placed> menu = MenuElements();
    EXPECT_FALSE(menu.empty());
    for (const Placed& element : menu)
      EXPECT_TRUE(Inside(element.rect, safe)) << element.name << " lies under the notch";

    Tap({size.width * 0.5f, size.height * 0.5f});
    app_->RunSeconds(1.0);
    std::vector<std::string> walking = kHud;
    walking.insert(walking.end(), kCarousel.begin(), kCarousel.end());
    const std::vector<Placed> onTheWay = Elements(walking);
    EXPECT_GE(onTheWay.size(), kHud.size());
    ExpectApartWithin(onTheWay, size, safe);
    Stop();
  }
}

}  // namespace
}  // namespace Game
