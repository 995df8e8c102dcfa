// The game in a web page (the browser build's executable): the page's canvas, touches, mouse
// and sound, the data folder kept in the browser, frames driven by the browser. The page's
// address carries the flags: "index.html?autoplay&seed=7" runs as "--autoplay --seed=7".
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/RunSetup.h"
#include "app/Session.h"
#include "app/UiLayout.h"
#include "core/Events.h"
#include "engine/core/clock.h"
#include "engine/web/browser_console.h"
#include "engine/web/persistent_folder.h"
#include "engine/web/web_audio.h"
#include "engine/web/web_canvas.h"
#include "game/zombie/Enemy.h"

namespace app {
namespace {

// In the page's own file system: the data folder is kept in IndexedDB, the rest is what the
// page's data file brings along.
constexpr const char* kDataFolder = "/graverun";
constexpr const char* kAssetsFolder = "/assets";
constexpr const char* kFontFolder = "/fonts";

// A message the page shows in place of the game when it cannot start.
void TellPage(const std::string& message) {
  EM_ASM(
      {
        if (Module.onStartFailed) Module.onStartFailed(UTF8ToString($0));
      },
      message.c_str());
}

std::string GameTime(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "[%6.1fs]", seconds);
  return text;
}

// Everything the page holds between two frames.
class Page {
 public:
  Page(Options options, bool fixedStep) : options_(std::move(options)), fixedStep_(fixedStep) {}
  const Options& options() const { return options_; }
  // Null until the game has started and after its run ended.
  const engine::Scene* scene() const { return session_ ? &session_->app().scene() : nullptr; }

  // After the data folder has been read back from the browser.
  bool Start() {
    engine::WebCanvasOptions canvasOptions;
    canvasOptions.renderer.assetsFolder = kAssetsFolder;
    canvasOptions.renderer.fontFile = std::string(kFontFolder) + "/dejavu-sans-game.ttf";
    canvasOptions.renderer.fallbackFontFiles = {std::string(kFontFolder) +
                                                "/wqy-microhei-game.ttf"};
    engine::Result<std::unique_ptr<engine::WebCanvas>> opened =
        engine::WebCanvas::Open(canvasOptions);
    if (!opened) {
      std::cerr << "graverun: no canvas: " << opened.error() << "\n";
      TellPage("This game needs WebGL 2, which this browser or device does not offer (" +
               opened.error() + ").");
      return false;
    }
    canvas_ = std::move(opened).value();

    int failure = kExitOk;
    std::optional<SessionSetup> setup = PrepareSession(options_, std::cerr, failure);
    if (!setup) return false;
    const glm::ivec2 size = canvas_->drawableSize();
    setup->width = size.x;
    setup->height = size.y;
    // A page asked for a frame rate steps the game by it, frame after frame, as a headless run
    // does: the same flags give the same game whatever the browser's pace.
    if (fixedStep_)
      setup->timeSource =
          std::make_unique<engine::FixedTimeSource>(static_cast<float>(1.0 / options_.fps));
    else
      setup->timeSource = std::make_unique<engine::WallClockTimeSource>();
    setup->adsClosedByPlayer = true;
    setup->progressOut = &std::cout;
    engine::Result<std::unique_ptr<Session>> started = Session::Start(std::move(*setup));
    if (!started) {
      std::cerr << "graverun: the game does not start: " << started.error() << "\n";
      TellPage("The game does not start: " + started.error());
      return false;
    }
    session_ = std::move(started).value();
    engine::Application& app = session_->app();
    BaseCore::Events::EnemyDead.Subscribe(this, &Page::HandlerEnemyDead);

    engine::Result<std::unique_ptr<engine::WebAudio>> sound = engine::WebAudio::Open(app.scene());
    if (sound)
      sound_ = std::move(sound).value();
    else
      std::cerr << "graverun: playing without sound: " << sound.error() << "\n";

    canvas_->SetPauseListener([this](bool paused) { HandlePaused(paused); });
    budget_ = FrameBudget(options_);
    // The page's tests read the interface's layout as the game lays it out (see UiLayoutJson).
    // clang-format off
    EM_ASM({
      Module.graverunUiLayout = function() {
        return JSON.parse(UTF8ToString(Module["_graverun_ui_layout"]()));
      };
    });
    // clang-format on
    return true;
  }

  void Frame() {
    if (!session_) return;
    engine::Application& app = session_->app();
    canvas_->PumpEvents(app);
    app.RunFrame();
    canvas_->renderer().Draw(app.scene());
    canvas_->Present(app);
    if (sound_) sound_->AfterFrame(app.clock().unscaledDeltaTime());
    if (frames_++ == 0) {
      std::cout << "graverun: first frame\n";
      EM_ASM({
        if (Module.onFirstFrame) Module.onFirstFrame();
      });
    }
    if (!session_->inputStatus().ok()) {
      std::cerr << "graverun: " << session_->inputStatus().error() << "\n";
      End(kExitRunFailed);
    } else if (budget_ && frames_ >= *budget_) {
      End(kExitOk);
    }
  }

 private:
  // Paused (the page hidden or covered by the "turn your phone" notice), the game pauses and
  // saves (a closed tab gives no other warning) and its files are copied back to the browser at
  // once; shown again, it goes on.
  void HandlePaused(bool paused) {
    engine::Application& app = session_->app();
    if (paused) {
      app.Pause();
      engine::SyncPersistentFolder();
    } else {
      app.Resume();
    }
    if (sound_) sound_->SetSuspended(paused);
    if (paused)
      std::cout << "graverun: paused, " << canvas_->pauseReason() << "\n";
    else
      std::cout << "graverun: resumed\n";
  }

  void HandlerEnemyDead(Game::Zombie::Enemy&) {
    ++enemiesKilled_;
    std::cout << GameTime(session_->app().clock().time()) << " zombie died (" << enemiesKilled_
              << " so far)\n";
  }

  // A run with a frame or time budget ends as closing the game does: it saves and stops.
  void End(int code) {
    BaseCore::Events::EnemyDead.Unsubscribe(this, &Page::HandlerEnemyDead);
    sound_.reset();
    const int exit = EndRun(*session_, options_, std::cerr, code);
    session_.reset();
    engine::SyncPersistentFolder();
    std::cout << "graverun: run ended with code " << exit << "\n";
    emscripten_cancel_main_loop();
  }

  Options options_;
  bool fixedStep_ = false;
  std::unique_ptr<engine::WebCanvas> canvas_;
  std::unique_ptr<Session> session_;
  std::unique_ptr<engine::WebAudio> sound_;
  std::optional<int64_t> budget_;
  int64_t frames_ = 0;
  int enemiesKilled_ = 0;
};

Page* page = nullptr;

}  // namespace
}  // namespace app

// The interface's rectangles this frame as JSON; "null" while no game runs. The text lives until
// the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* graverun_ui_layout() {
  static std::string json;
  const engine::Scene* scene = app::page ? app::page->scene() : nullptr;
  json = scene ? app::UiLayoutJson(app::ReadUiLayout(*scene)) : "null";
  return json.c_str();
}

int main(int argc, char** argv) {
  // Each line reaches the page's console as it is written.
  std::cout.setf(std::ios::unitbuf);
  engine::LogToBrowserConsole();
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  engine::Result<app::Options> parsed = app::ParseCommandLine(args);
  if (!parsed) {
    std::cerr << "graverun: " << parsed.error() << "\n";
    return app::kExitBadInput;
  }
  app::Options options = std::move(parsed).value();
  if (options.headless || !options.screenshots.empty() || options.audioOut || options.script) {
    std::cerr << "graverun: the page takes neither --headless, --screenshot, --audio-out nor "
                 "--script\n";
    return app::kExitBadInput;
  }
  if (options.safeInsets != engine::SafeInsets{}) {
    std::cerr << "graverun: the page takes its safe area from the browser, not --safe-insets\n";
    return app::kExitBadInput;
  }
  if (!options.dataDir) options.dataDir = app::kDataFolder;
  if (!options.assetsDir) options.assetsDir = app::kAssetsFolder;
  const bool fixedStep = std::any_of(args.begin(), args.end(), [](const std::string& arg) {
    return arg == "--fps" || arg.rfind("--fps=", 0) == 0;
  });
  app::page = new app::Page(std::move(options), fixedStep);
  const std::string dataFolder = *app::page->options().dataDir;
  engine::MountPersistentFolder(dataFolder, [](const std::string& error) {
    if (!error.empty())
      std::cerr << "graverun: the stored data folder cannot be read (" << error
                << "); starting without it\n";
    if (!app::page->Start()) {
      std::cout << "graverun: the game did not start\n";
      return;
    }
    emscripten_set_main_loop([] { app::page->Frame(); }, 0, false);
  });
  // The page lives on after main returns; frames come from the browser.
  emscripten_exit_with_live_runtime();
  return 0;
}
