#pragma once

#include <cstdint>

#include "engine/core/enum_table.h"

// The vocabulary shared by the game's parts. Value names reach analytics parameters, save-file
// keys and authored data as text, so they are kept exactly as they are written here, case
// included; the numbers are the stored values.
namespace BaseCore {

// Outcome of a level, reported to analytics.
enum class ResultType : int32_t { win = 0, restart = 1, lose = 2 };
ENGINE_ENUM(ResultType, win, restart, lose)

// Stage of an advertisement, reported to analytics.
enum class VideoAdsType : int32_t { Available = 0, Started = 1, Watched = 2 };
ENGINE_ENUM(VideoAdsType, Available, Started, Watched)

// Which screen the player is in. Settings is never entered by the game controller.
enum class StateScreen : int32_t { Main = 0, Settings = 1, GamePlay = 2, Garage = 3 };
ENGINE_ENUM(StateScreen, Main, Settings, GamePlay, Garage)

// How a level is fought. Throwing exists in authored data but nothing acts on it.
enum class GameType : int32_t { Undefined = 0, Shooting = 1, MeleeCombat = 2, Throwing = 3 };
ENGINE_ENUM(GameType, Undefined, Shooting, MeleeCombat, Throwing)

enum class StatePlayerType : int32_t { Idle = 0, Walk = 1, Aiming = 2, Dead = 3 };
ENGINE_ENUM(StatePlayerType, Idle, Walk, Aiming, Dead)

// Kind of a stop point on the level's path.
enum class CheckPointType : int32_t {
  Default = 0,
  Enemies = 1,
  Finish = 2,
  Start = 3,
  DestructibleDoor = 4,
  Weapons = 5,
};
ENGINE_ENUM(CheckPointType, Default, Enemies, Finish, Start, DestructibleDoor, Weapons)

// An animation request; the hands and the enemies map it to their own animation parameters.
enum class AnimationType : int32_t {
  Idle = 0,
  Investigate = 1,
  Walk = 2,
  Fire = 3,
  Reload = 4,
  Aiming = 5,
  Run = 6,
  Crawl = 7,
  Death = 8,
  Revive = 9,
  Hit = 10,
  Falling = 11,
  FallingForward = 12,
  FallingBack = 13,
  StandUp = 14,
  FallDown = 15,
  Attack = 16,
};
ENGINE_ENUM(AnimationType, Idle, Investigate, Walk, Fire, Reload, Aiming, Run, Crawl, Death, Revive,
            Hit, Falling, FallingForward, FallingBack, StandUp, FallDown, Attack)

// How an enemy starts to act once it wakes.
enum class BehaviorType : int32_t {
  Walk = 0,
  Run = 1,
  ShotToWalk = 2,
  ShotToRun = 3,
  HitToWalk = 4,
  HitToRun = 5,
  Hanging = 6,
  FallingFromRoofToWalk = 7,
  FallingFromRoofToRun = 8,
};
ENGINE_ENUM(BehaviorType, Walk, Run, ShotToWalk, ShotToRun, HitToWalk, HitToRun, Hanging,
            FallingFromRoofToWalk, FallingFromRoofToRun)

enum class EnemySkinType : int32_t {
  Default = 0,
  Gromp = 1,
  ZombieFatDefault = 2,
  RedneckFast = 3,
  RedneckSlow = 4,
  MexicanFast = 5,
  MexicanSlow = 6,
  WorkerFast = 7,
  WorkerSlow = 8,
};
ENGINE_ENUM(EnemySkinType, Default, Gromp, ZombieFatDefault, RedneckFast, RedneckSlow, MexicanFast,
            MexicanSlow, WorkerFast, WorkerSlow)

// Bone segment of an enemy body.
enum class LimbType : int32_t {
  Hips = 0,
  Chest = 1,
  Head = 2,
  R_UpperArm = 3,
  R_LowerArm = 4,
  R_Hand = 5,
  L_UpperArm = 6,
  L_LowerArm = 7,
  L_Hand = 8,
  R_UpperLeg = 9,
  R_LowerLeg = 10,
  R_Foot = 11,
  L_UpperLeg = 12,
  L_LowerLeg = 13,
  L_Foot = 14,
};
ENGINE_ENUM(LimbType, Hips, Chest, Head, R_UpperArm, R_LowerArm, R_Hand, L_UpperArm, L_LowerArm,
            L_Hand, R_UpperLeg, R_LowerLeg, R_Foot, L_UpperLeg, L_LowerLeg, L_Foot)

// Detachable piece of an enemy body.
enum class PartType : int32_t {
  Bone = 0,
  Skin = 1,
  Organ = 2,
  Scalp = 3,
  Skull = 4,
  Neck = 5,
  Brain = 6,
  Eyes = 7,
  L_Eye = 8,
  R_Eye = 9,
  LeftArm_Skin = 10,
  LeftArm_Bone = 11,
  RightArm_Skin = 12,
  RightArm_Bone = 13,
  Hips = 14,
  Liver = 15,
  Heart = 16,
  Lungs = 17,
  Ribs = 18,
  Spine = 19,
  LeftLeg_Skin = 20,
  LeftLeg_Bone = 21,
  RightLeg_Skin = 22,
  RightLeg_Bone = 23,
};
ENGINE_ENUM(PartType, Bone, Skin, Organ, Scalp, Skull, Neck, Brain, Eyes, L_Eye, R_Eye,
            LeftArm_Skin, LeftArm_Bone, RightArm_Skin, RightArm_Bone, Hips, Liver, Heart, Lungs,
            Ribs, Spine, LeftLeg_Skin, LeftLeg_Bone, RightLeg_Skin, RightLeg_Bone)

// Which shared enemy material a created body piece takes.
enum class MaterialType : int32_t { ZombieBase = 0, ZombieEyes = 1 };
ENGINE_ENUM(MaterialType, ZombieBase, ZombieEyes)

// Kind of critical hit.
enum class AchievementType : int32_t {
  Not = 0,
  CriticalHitInHead = 1,
  CriticalHitInBody = 2,
  CriticalHitInRightArm = 3,
  CriticalHitInRightLeg = 4,
  CriticalHitInLeftArm = 5,
  CriticalHitInLeftLeg = 6,
};
ENGINE_ENUM(AchievementType, Not, CriticalHitInHead, CriticalHitInBody, CriticalHitInRightArm,
            CriticalHitInRightLeg, CriticalHitInLeftArm, CriticalHitInLeftLeg)

// Range class of the knock-back parameters.
enum class DistanceType : int32_t { Short = 0, Middle = 1, Long = 2 };
ENGINE_ENUM(DistanceType, Short, Middle, Long)

// Enemy face.
enum class EmotionType : int32_t { Death = 0, Calm = 1, Angry = 2, Hit = 3, Sleepy = 4 };
ENGINE_ENUM(EmotionType, Death, Calm, Angry, Hit, Sleepy)

// Firearm kind, also the index into the player's weapon array. End and No are markers, not
// weapons, and sit far above the real kinds: loops run over the weapon array, never up to End.
enum class WeaponType : int32_t {
  Shotgun = 0,
  Pistol = 1,
  AssaultRifle = 2,
  End = 1000,
  No = 1001
};
ENGINE_ENUM(WeaponType, Shotgun, Pistol, AssaultRifle, End, No)

// Upgradable weapon parameter.
enum class ParamType : int32_t { DAMAGE = 0, RELOAD = 1, ACCURACY = 2 };
ENGINE_ENUM(ParamType, DAMAGE, RELOAD, ACCURACY)

// The pattern kinds the haptics layer can play, in the order its numbers use.
enum class HapticType : int32_t {
  Selection = 0,
  Success = 1,
  Warning = 2,
  Failure = 3,
  LightImpact = 4,
  MediumImpact = 5,
  HeavyImpact = 6,
  RigidImpact = 7,
  SoftImpact = 8,
  None = 9,
};
ENGINE_ENUM(HapticType, Selection, Success, Warning, Failure, LightImpact, MediumImpact,
            HeavyImpact, RigidImpact, SoftImpact, None)

}  // namespace BaseCore
