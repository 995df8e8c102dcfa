/*
 * Feeds synthetic SDL events into the queue and checks what the application makes of them: screen
 * size, pointer and touches, pausing, quitting and developer keys. Events only wait in the queue
 * until the window pumps them, and the frame run after that lets the game state be read.
 * Everything pushed between two pumps therefore lands in the same frame, which the tests use to
 * place a move and a release together. SDL counts y from the top while the game's input counts it
 * from the bottom, so expected positions are flipped against the window height of 640.
 */
#include <SDL.h>
#include <stb_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "window_test_support.h"

namespace engine::testing {
namespace {

struct PointerState {
  glm::vec2 position;
  bool held;
  bool down;
  bool up;
  friend bool operator==(const PointerState&, const PointerState&) = default;
};

// Lets GoogleTest print readable states when a comparison fails.
std::ostream& operator<<(std::ostream& out, const PointerState& s) {
  return out << "(" << s.position.x << ", " << s.position.y << ") held " << s.held << " down "
             << s.down << " up " << s.up;
}

void Push(SDL_Event event) {
  // SDL copies the event into its queue, so the local may go. The result is 1 when queued, 0 when
  // filtered out and negative on error. The assertion leaves only this helper, while the calling
  // test carries on.
  ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

void PushMouse(Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEMOTION) {
    event.motion.x = x;
    event.motion.y = y;
    // A motion event carries the buttons held during it, so each move made here is a drag with the
    // left button.
    event.motion.state = SDL_BUTTON_LMASK;
  } else {
    event.button.button = SDL_BUTTON_LEFT;
    event.button.x = x;
    event.button.y = y;
  }
  Push(event);
}

// SDL gives finger positions as fractions of the window from 0 to 1, unlike the pixel positions of
// the mouse.
void PushFinger(Uint32 type, float x, float y) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.touchId = 3;
  // Deliberately not a small number: the test below expects the game to see finger 0, so ids have
  // to be renumbered.
  event.tfinger.fingerId = 41;
  event.tfinger.x = x;
  event.tfinger.y = y;
  Push(event);
}

void PushWindowEvent(Uint8 kind) {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = kind;
  Push(event);
}

void PushKey(SDL_Keycode key) {
  SDL_Event event{};
  event.type = SDL_KEYDOWN;
  event.key.keysym.sym = key;
  Push(event);
}

class WindowEventsTest : public OffscreenWindowTest {
 protected:
  Input& input() { return scene.GetSystem<Input>(); }

  // Delivers everything pushed since the last call in a single frame, then reads the pointer as
  // that frame left it.
  PointerState Step() {
    window_->PumpEvents(app);
    app.RunFrame();
    const Input& in = input();
    return {in.mousePosition(), in.GetMouseButton(), in.GetMouseButtonDown(),
            in.GetMouseButtonUp()};
  }
};

TEST_F(WindowEventsTest, TheScreenGetsTheWindowSizeInPixels) {
  Step();
  const Screen& screen = scene.GetSystem<Screen>();
  EXPECT_EQ(screen.width(), kWidth);
  EXPECT_EQ(screen.height(), kHeight);
  EXPECT_EQ(window_->drawableSize(), glm::ivec2(kWidth, kHeight));
}

// A press, a drag and a release, by mouse and then by touch, on a desktop input and on a
// mobile one: the pointer the game reads is the same, with y counted from the bottom.
TEST_F(WindowEventsTest, MouseAndTouchGiveTheSamePointer) {
  // Both passes share one Input, so each sequence ends with a step without events to let the
  // release pass before the next begins.
  for (bool mobile : {false, true}) {
    input().SetMobilePlatform(mobile);
    const std::vector<glm::ivec2> path = {{90, 160}, {180, 320}, {270, 600}};

    std::vector<PointerState> byMouse;
    PushMouse(SDL_MOUSEBUTTONDOWN, path[0].x, path[0].y);
    byMouse.push_back(Step());
    PushMouse(SDL_MOUSEMOTION, path[1].x, path[1].y);
    byMouse.push_back(Step());
    // The last move and the release share a frame, so position and button-up must be reported
    // together.
    PushMouse(SDL_MOUSEMOTION, path[2].x, path[2].y);
    PushMouse(SDL_MOUSEBUTTONUP, path[2].x, path[2].y);
    byMouse.push_back(Step());
    byMouse.push_back(Step());

    const auto normalized = [](glm::ivec2 p) {
      // For example, (90, 160) in a 360 by 640 window becomes (0.25, 0.25).
      return glm::vec2(static_cast<float>(p.x) / kWidth, static_cast<float>(p.y) / kHeight);
    };
    std::vector<PointerState> byTouch;
    std::vector<Touch> touches;
    PushFinger(SDL_FINGERDOWN, normalized(path[0]).x, normalized(path[0]).y);
    byTouch.push_back(Step());
    touches.push_back(input().touches().at(0));
    PushFinger(SDL_FINGERMOTION, normalized(path[1]).x, normalized(path[1]).y);
    byTouch.push_back(Step());
    touches.push_back(input().touches().at(0));
    PushFinger(SDL_FINGERMOTION, normalized(path[2]).x, normalized(path[2]).y);
    PushFinger(SDL_FINGERUP, normalized(path[2]).x, normalized(path[2]).y);
    byTouch.push_back(Step());
    // The finger has been lifted, but its touch must stay listed for this one frame so that the
    // game can see it end.
    touches.push_back(input().touches().at(0));
    byTouch.push_back(Step());

    const std::string label = mobile ? "mobile" : "desktop";
    EXPECT_EQ(byMouse, byTouch) << label;
    // y is 640 - 160 = 480 here, and 640 - 600 = 40 at the release.
    EXPECT_EQ(byMouse[0], (PointerState{{90, 480}, true, true, false})) << label;
    EXPECT_EQ(byMouse[2], (PointerState{{270, 40}, false, false, true})) << label;
    EXPECT_EQ(touches[0].phase, TouchPhase::Began) << label;
    EXPECT_EQ(touches[1].phase, TouchPhase::Moved) << label;
    // From (90, 480) to (180, 320) counted from the bottom, so moving down the window gives a
    // negative y.
    EXPECT_EQ(touches[1].deltaPosition, glm::vec2(90, -160)) << label;
    EXPECT_EQ(touches[2].phase, TouchPhase::Ended) << label;
    EXPECT_EQ(touches[0].fingerId, 0) << label << ": the first finger gets the first id";
    EXPECT_EQ(input().touchCount(), 0) << label;
  }
}

TEST_F(WindowEventsTest, OnlyTheFirstFingerDrivesTheMouse) {
  const auto finger = [](Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event event{};
    event.type = type;
    event.tfinger.touchId = 1;
    event.tfinger.fingerId = id;
    event.tfinger.x = x;
    event.tfinger.y = y;
    Push(event);
  };
  finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f);
  finger(SDL_FINGERDOWN, 200, 0.75f, 0.5f);
  PointerState state = Step();
  ASSERT_EQ(input().touchCount(), 2);
  EXPECT_EQ(input().GetTouch(1).fingerId, 1);
  // 0.25 * 360 = 90 and 0.5 * 640 = 320; halfway up, the flip of y makes no difference.
  EXPECT_EQ(state.position, glm::vec2(90, 320));
  finger(SDL_FINGERMOTION, 200, 0.75f, 0.25f);
  state = Step();
  EXPECT_EQ(state.position, glm::vec2(90, 320)) << "the second finger leaves the mouse alone";
  EXPECT_EQ(input().GetTouch(1).position, glm::vec2(270, 480));
  finger(SDL_FINGERUP, 100, 0.25f, 0.5f);
  state = Step();
  // Lifting the first finger releases the mouse although the second is still down.
  EXPECT_TRUE(state.up);
  finger(SDL_FINGERUP, 200, 0.75f, 0.25f);
  state = Step();
  EXPECT_FALSE(state.held);
}

TEST_F(WindowEventsTest, FocusAndMinimisingPauseAndResumeClosingQuits) {
  Step();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  Step();
  EXPECT_TRUE(app.paused());
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Focus returns while the window is still minimised. Each cause of pausing has to be tracked
  // separately, or this event alone would resume the game.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Step();
  EXPECT_TRUE(app.paused()) << "still minimised";
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  Step();
  EXPECT_FALSE(app.paused());

  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  // Pumps directly instead of through Step, since the return value, false once the window is
  // closed, is under test.
  EXPECT_FALSE(window_->PumpEvents(app));
  EXPECT_TRUE(app.quitting());
}

TEST_F(WindowEventsTest, DeveloperKeysToggleTheViewsAndSaveScreenshots) {
  GameObject& cameraObject = scene.CreateObject("Camera");
  cameraObject.SetTag(Camera::kMainCameraTag);
  cameraObject.transform().SetPosition({0, 0, -5});
  cameraObject.AddComponent<Camera>().SetClearFlags(CameraClearFlags::SolidColor);
  // A bare collider draws nothing by itself, so any change after F3 comes from the debug view.
  scene.CreateObject("Crate").AddComponent<BoxCollider>().SetSize({2, 2, 2});

  const auto frame = [&] {
    window_->PumpEvents(app);
    app.RunFrame();
    window_->renderer().Draw(app.scene());
    window_->Swap();
    return window_->renderer().Capture();
  };
  const FramePixels plain = frame();
  PushKey(SDLK_F3);
  const FramePixels wired = frame();
  Keep(wired, "physics");
  EXPECT_TRUE(window_->renderer().physicsDebugView());
  EXPECT_NE(plain.rgba, wired.rgba) << "the collider's wireframe shows";

  PushKey(SDLK_F12);
  // The key is handled and the screenshot saved within this call; the returned pixels are not
  // needed.
  frame();
  const std::filesystem::path shot = window_->lastScreenshot();
  ASSERT_FALSE(shot.empty());
  int width = 0, height = 0, channels = 0;
  // Reads the size from the image header without decoding the pixels.
  ASSERT_TRUE(stbi_info(shot.c_str(), &width, &height, &channels)) << shot;
  EXPECT_EQ(width, kWidth);
  EXPECT_EQ(height, kHeight);

  PushKey(SDLK_F1);
  const FramePixels withOverlay = frame();
  EXPECT_TRUE(window_->overlayVisible());
  // Compared with `wired`, not `plain`, because the physics view is still switched on.
  EXPECT_EQ(withOverlay.rgba, wired.rgba) << "the overlay stays out of the game's frame";
  PushKey(SDLK_F1);
  frame();
  EXPECT_FALSE(window_->overlayVisible());
}

}  // namespace
}  // namespace engine::testing
