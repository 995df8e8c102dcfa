/*
 * Reaches the browser's safe-area insets, wake lock and vibration through small pieces of embedded
 * script, with plain C++ functions over them. What must outlive a call, the inset probe and the
 * wake lock's state, hangs on the page's Module object. Numbers cross as plain ints or through the
 * program's memory, which the script indexes by element rather than by byte.
 */
#include "engine/web/phone_services.h"

#include <emscripten.h>

#include <cmath>
#include <vector>

namespace engine {
namespace {

// clang-format off
EM_JS(void, graverun_read_safe_insets, (const char* selector, double* out), {
  // env() is only readable through a style: a hidden element padded by the four insets.
  let probe = Module.graverunSafeAreaProbe;
  if (!probe) {
    // Made once and kept; later calls just read its computed style, where the insets have become
    // pixel lengths.
    probe = document.createElement("div");
    probe.style.cssText = "position:fixed;left:0;top:0;visibility:hidden;pointer-events:none;" +
      "padding:env(safe-area-inset-top,0px) env(safe-area-inset-right,0px) " +
      "env(safe-area-inset-bottom,0px) env(safe-area-inset-left,0px)";
    document.body.appendChild(probe);
    Module.graverunSafeAreaProbe = probe;
  }
  const style = getComputedStyle(probe);
  const canvas = document.querySelector(UTF8ToString(selector));
  const box = canvas ? canvas.getBoundingClientRect() : { left: 0, top: 0, right: innerWidth, bottom: innerHeight };
  const edges = [
    parseFloat(style.paddingLeft) - box.left,
    parseFloat(style.paddingTop) - box.top,
    parseFloat(style.paddingRight) - (innerWidth - box.right),
    parseFloat(style.paddingBottom) - (innerHeight - box.bottom),
  ];
  for (let i = 0; i < 4; ++i) HEAPF64[(out >> 3) + i] = Math.max(0, edges[i] || 0);
});

EM_JS(int, graverun_page_covers_game, (), {
  return Module.gameCovered ? 1 : 0;
});

// The lock is null, the word "asked" while a request is pending, or the granted lock itself.
EM_JS(void, graverun_keep_awake, (int wanted), {
  const awake = Module.graverunWakeLock || (Module.graverunWakeLock = { wanted: false, lock: null });
  awake.wanted = !!wanted;
  if (!navigator.wakeLock) return;
  if (awake.wanted && !awake.lock && document.visibilityState === "visible") {
    // Marks the request as pending, so that a second call does not ask again. If the wish is
    // withdrawn meanwhile, the lock is released as soon as it is granted.
    awake.lock = "asked";
    navigator.wakeLock.request("screen").then(lock => {
      awake.lock = lock;
      lock.addEventListener("release", () => { if (awake.lock === lock) awake.lock = null; });
      if (!awake.wanted) lock.release();
      else console.info("canvas: the screen is kept awake while the game runs");
    }, error => {
      awake.lock = null;
      console.warn("canvas: the screen may dim while playing (" + error.message + ")");
    });
  } else if (!awake.wanted && awake.lock && awake.lock !== "asked") {
    // The release listener then sets the lock back to null, which lets a later call ask again.
    awake.lock.release();
  }
});

// Shifting the byte address right by two gives the index into HEAP32; the pulses are copied into
// an ordinary array before the browser gets them.
EM_JS(void, graverun_vibrate, (const int* pulses, int count), {
  if (!navigator.vibrate) return;
  navigator.vibrate(Array.from(HEAP32.subarray(pulses >> 2, (pulses >> 2) + count)));
});
// clang-format on

// Milliseconds on, off, on...: short ticks for taps, longer knocks for impacts, patterns for
// outcomes, as a phone's own haptics feel.
std::vector<int> PulsesOf(HapticPattern pattern) {
  switch (pattern) {
    case HapticPattern::Selection:
      return {8};
    case HapticPattern::LightImpact:
      return {12};
    case HapticPattern::SoftImpact:
      return {18};
    case HapticPattern::MediumImpact:
      return {25};
    case HapticPattern::RigidImpact:
      return {30};
    case HapticPattern::HeavyImpact:
      return {45};
    case HapticPattern::Success:
      return {15, 60, 15};
    case HapticPattern::Warning:
      return {30, 80, 30};
    case HapticPattern::Failure:
      return {40, 60, 40, 60, 40};
    case HapticPattern::None:
      return {};
  }
  // Reached just for a value outside the enum; like None it gives no pulses.
  return {};
}

}  // namespace

SafeInsets ReadSafeInsets(const std::string& canvasSelector, glm::dvec2 scale) {
  double css[4] = {0.0, 0.0, 0.0, 0.0};
  graverun_read_safe_insets(canvasSelector.c_str(), css);
  const auto pixels = [](double value, double perCss) {
    // Rounds up so that a partly covered pixel counts as covered: 10.2 CSS pixels at scale 2.5 are
    // 25.5, hence 26. The small subtraction keeps rounding noise, such as 20.0000000001, from
    // becoming 21.
    return static_cast<int>(std::ceil(value * perCss - 1e-6));
  };
  return {pixels(css[0], scale.x), pixels(css[1], scale.y), pixels(css[2], scale.x),
          pixels(css[3], scale.y)};
}

bool PageCoversGame() {
  return graverun_page_covers_game() != 0;
}

void KeepScreenAwake(bool wanted) {
  graverun_keep_awake(wanted ? 1 : 0);
}

void Vibrate(HapticPattern pattern) {
  const std::vector<int> pulses = PulsesOf(pattern);
  // An empty pattern is not passed on: navigator.vibrate would take it as an order to stop the
  // vibration under way.
  if (!pulses.empty()) graverun_vibrate(pulses.data(), static_cast<int>(pulses.size()));
}

}  // namespace engine
