/*
 * Gathers the text that code shares with authored data, stored preferences and analytics, so that
 * a spelling exists in one place. Each entry is a compile-time view of a string literal, so it can
 * be kept or passed on for the whole run without a copy. The constant's name is for code alone and
 * may be renamed freely; the quoted value is what the other side matches.
 */
#pragma once

#include <string_view>

namespace BaseCore {

// The game's fixed strings. Each is compared with authored tags, animator parameters, stored
// preference keys or analytics parameters exactly as written, so none may be "corrected".
class Const {
 public:
  Const() = delete;

  // Collision tags.
  static constexpr std::string_view TAG_BULLET = "Bullet";
  static constexpr std::string_view TAG_CHECK_POINT = "CheckPoint";
  static constexpr std::string_view TAG_WALL = "Wall";

  // Animator parameters of the hands, the weapons, the enemies and the garage.
  static constexpr std::string_view ANIM_NAME_IDLE = "IsIdle";
  static constexpr std::string_view ANIM_NAME_WALK = "IsWalk";
  static constexpr std::string_view ANIM_NAME_RUN = "IsRun";
  static constexpr std::string_view ANIM_NAME_CRAWL = "IsCrawl";
  static constexpr std::string_view ANIM_NAME_ATTACK = "IsAttack";
  // The values follow no single pattern: some begin with "Is" and others, like this one, do not,
  // so a new one must be copied from its animator.
  static constexpr std::string_view ANIM_NAME_HIT = "Hit";
  static constexpr std::string_view ANIM_NAME_DEATH = "IsDeath";
  // A parameter of its own beside "IsDeath", not another spelling of it.
  static constexpr std::string_view ANIM_NAME_NUMBER_DEATH = "NumberDeath";
  static constexpr std::string_view ANIM_NAME_INVESTIGATE = "Investigate";
  static constexpr std::string_view ANIM_NAME_FIRE = "Fire";
  static constexpr std::string_view ANIM_NAME_RELOAD = "Reload";
  static constexpr std::string_view ANIM_NAME_AIMING = "IsAiming";
  static constexpr std::string_view ANIM_NAME_LEG_KICK = "LegKick";
  // This value and the next begin with a small "is", unlike "IsIdle" or "IsWalk"; the case is part
  // of the name.
  static constexpr std::string_view ANIM_NAME_FALLING_FORWARD = "isFallingForward";
  static constexpr std::string_view ANIM_NAME_FALLING_BACK = "isFallingBack";
  static constexpr std::string_view ANIM_NAME_STANDUP = "StandUp";
  static constexpr std::string_view ANIM_NAME_FALL_DOWN = "FallDown";
  static constexpr std::string_view ANIM_NAME_SHOW = "Show";
  static constexpr std::string_view ANIM_NAME_HIDE = "Hide";
  static constexpr std::string_view ANIM_NAME_WORK = "IsWork";
  static constexpr std::string_view SPEED_ANIM_RELOAD = "SpeedAnimReload";

  // Preference keys. The three level keys double as analytics parameter names.
  static constexpr std::string_view VERSION = "version";
  static constexpr std::string_view PREFS_MUSIC = "Music";
  static constexpr std::string_view PREFS_SOUNDS = "Sounds";
  static constexpr std::string_view PREFS_VIBRA = "Vibra";
  static constexpr std::string_view PREFS_RATE_US_WAS_MADE = "RateUsWasMade";
  // The stored key is shorter than the constant's name: look for "Tutorial" in saved data.
  static constexpr std::string_view PREFS_TUTORIAL_COMPLETED = "Tutorial";
  static constexpr std::string_view PREFS_SIMPLE_VISUAL = "IsSimpleVisual";
  static constexpr std::string_view PREFS_COINS = "Coins";
  static constexpr std::string_view PREFS_STAGE_PROGRESS = "StageProgress";
  static constexpr std::string_view PREFS_ID_SKIN_LEVEL = "IdSkinLevel";
  static constexpr std::string_view PREFS_OPEN_WEAPON_PROGRESS = "OpenWeaponProgress";
  static constexpr std::string_view PREFS_SELECTED_WEAPON = "SelectedWeapon";
  // "Level" and "level_number" below are different keys, so a value written under one is not found
  // under the other.
  static constexpr std::string_view PREFS_LEVEL = "Level";
  // Changing the text of this key or the next two alters both the stored key and the analytics
  // parameter, and values saved under the old key would no longer be found.
  static constexpr std::string_view PREFS_LEVEL_NUMBER = "level_number";
  static constexpr std::string_view PREFS_LEVEL_COUNT = "level_count";
  static constexpr std::string_view PREFS_LEVEL_LOOP = "level_loop";

  // Achievement messages carried by the achievement event.
  static constexpr std::string_view CriticalHitInHead = "critical_hit_in_head";
  static constexpr std::string_view CriticalHitInBody = "critical_hit_in_body";
  // One message covers both arms, and the next one both legs, while AchievementType tells right
  // from left; the side cannot be recovered from the message.
  static constexpr std::string_view CriticalHitInArm = "critical_hit_in_arm";
  static constexpr std::string_view CriticalHitInLeg = "critical_hit_in_leg";
};

}  // namespace BaseCore
