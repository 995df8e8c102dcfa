#include "app/BotSkill.h"

#include <array>

namespace app {
namespace {

// Reaction times span what people show, 0.25-0.5 s; an expert's finger is a little faster and
// steadier, a novice's slower, with a wider spread of aim and less patience with the weapon.
constexpr std::array<BotSkill, 3> kSkills = {{
    {BotSkillLevel::Novice, 0.40, 0.50, 0.30, 2.2f, 0.12, 0.06f, 0.030f, 12.0f, 6.0f, 0.5f},
    {BotSkillLevel::Average, 0.30, 0.40, 0.22, 2.8f, 0.09, 0.04f, 0.016f, 9.0f, 9.0f, 0.8f},
    {BotSkillLevel::Expert, 0.25, 0.30, 0.16, 3.3f, 0.07, 0.02f, 0.008f, 6.0f, 13.0f, 1.0f},
}};

constexpr std::array<std::string_view, 3> kNames = {"novice", "average", "expert"};

}  // namespace

std::optional<BotSkillLevel> ParseBotSkill(std::string_view word) {
  for (size_t i = 0; i < kNames.size(); ++i)
    if (word == kNames[i]) return static_cast<BotSkillLevel>(i);
  return std::nullopt;
}

std::string_view BotSkillName(BotSkillLevel level) {
  return kNames[static_cast<size_t>(level)];
}

const BotSkill& SkillOf(BotSkillLevel level) {
  return kSkills[static_cast<size_t>(level)];
}

}  // namespace app
