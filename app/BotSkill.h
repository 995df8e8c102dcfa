#pragma once

#include <optional>
#include <string_view>

namespace app {

enum class BotSkillLevel { Novice, Average, Expert };

// How well the bot's player handles the finger. The bot reads everything about its hand from
// here, the firearm fight and the blade alike: how long it takes to react to something new,
// how fast the finger can travel, how far off its aim lands and how patient it is with the
// weapon. Times are seconds and speeds screen widths per second, never frames, so a fight goes
// the same at any frame rate.
struct BotSkill {
  BotSkillLevel level = BotSkillLevel::Average;
  // From something new showing (a button, a zombie to aim at) to the finger acting on it:
  // drawn anew each time, uniformly between the two.
  double reactionMinSeconds = 0.0;
  double reactionMaxSeconds = 0.0;
  // From one shot to the next press at the same zombie: the rhythm of a thumb that knows the
  // weapon.
  double followUpSeconds = 0.0;
  // The finger's top speed: a person moves it about a screen width in 0.3 s at best.
  float dragWidthsPerSecond = 0.0f;
  // How quickly the finger closes on where it wants to be: the time to take away about two
  // thirds of the remaining distance.
  double settleSeconds = 0.0;
  // Where the bot believes its zombie is lies off by up to this many metres, drawn anew for each
  // aim: a fixed part plus a part that grows with the distance to the zombie.
  float aimErrorMetres = 0.0f;
  float aimErrorPerMetre = 0.0f;
  // It lets go once the aim point seems this close to the crosshair, in pixels.
  float releaseWithinPixels = 0.0f;
  // Closer than this it goes for the head; farther, for the chest, the bigger target.
  float headShotRangeMetres = 0.0f;
  // The chance that it waits for the reload or the cool-down to end before it presses again;
  // otherwise it presses at once and may let go before the weapon is ready, wasting the aim.
  float waitForWeaponChance = 0.0f;
};

// The skill a word names ("novice", "average", "expert"); none for another word.
std::optional<BotSkillLevel> ParseBotSkill(std::string_view word);
std::string_view BotSkillName(BotSkillLevel level);
const BotSkill& SkillOf(BotSkillLevel level);

}  // namespace app
