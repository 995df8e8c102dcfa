#pragma once

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <link.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/application.h"
#include "engine/core/scene.h"
#include "engine/window/screenshot.h"
#include "engine/window/window.h"

namespace engine::testing {

// Mesa unloads its GL driver when the last window closes. What the driver allocated is then
// reported by LeakSanitizer, because the driver's own globals that still point at it are gone.
// Keeping the loaded drivers loaded for the life of the test process leaves it reachable.
inline void KeepGraphicsDriversLoaded() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void*) {
        const std::string name = info->dlpi_name ? info->dlpi_name : "";
        if (name.find("_dri.so") != std::string::npos)
          dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// An offscreen window over a fresh application, with an assets folder of its own. Skips the
// test when no GL context can be made at all. Captured frames can be kept as PNG files in
// `OutputFolder()` to be looked at.
class OffscreenWindowTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 360;
  static constexpr int kHeight = 640;

  static std::filesystem::path OutputFolder() {
    return std::filesystem::temp_directory_path() / "graverun_window_test";
  }

  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    testName_ = std::string(info->test_suite_name()) + "." + info->name();
    assets_ = std::filesystem::temp_directory_path() /
              ("graverun_window_assets_" + std::to_string(::getpid())) / testName_;
    std::filesystem::create_directories(assets_ / "textures");
    std::filesystem::create_directories(assets_ / "sprites");
    std::filesystem::create_directories(OutputFolder());

    WindowOptions options;
    options.offscreen = true;
    options.width = kWidth;
    options.height = kHeight;
    options.title = testName_;
    options.renderer.assetsFolder = assets_;
    options.screenshotFolder = assets_;
    Result<std::unique_ptr<Window>> opened = Window::Open(options);
    if (!opened) GTEST_SKIP() << "no OpenGL context can be created offscreen: " << opened.error();
    window_ = std::move(opened).value();
    KeepGraphicsDriversLoaded();
  }

  void TearDown() override {
    window_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(assets_.parent_path(), ignored);
  }

  // One frame of the game loop, then the frame as drawn.
  FramePixels Frame() {
    window_->PumpEvents(app);
    app.RunFrame();
    window_->renderer().Draw(app.scene());
    window_->Swap();
    return window_->renderer().Capture();
  }

  // Keeps the frame as <suite>.<test>[-suffix].png in the output folder.
  void Keep(const FramePixels& pixels, const std::string& suffix = "") {
    const auto path = OutputFolder() / (testName_ + (suffix.empty() ? "" : "-" + suffix) + ".png");
    const Status written = WritePng(pixels, path);
    EXPECT_TRUE(written.ok()) << written.error();
  }

  Application app{std::make_unique<FixedTimeSource>(1.0f / 60.0f)};
  Scene& scene = app.scene();
  std::unique_ptr<Window> window_;
  std::filesystem::path assets_;
  std::string testName_;
};

}  // namespace engine::testing
