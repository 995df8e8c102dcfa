/*
 * Declares the records, assets and components that the data tests fill from JSON. ENGINE_TYPE
 * lists the fields under the names used in the files, so renaming one here breaks test files and
 * expected messages. Assets and templates refer to one another through Ref, and events reach
 * components through the named operations. The member initialisers are the values kept when a file
 * leaves a field out.
 */
#pragma once

// Small registered types that together use every kind of field the codecs know.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/bound_event.h"
#include "engine/core/color.h"
#include "engine/core/enum_table.h"
#include "engine/core/game_object.h"
#include "engine/core/type_registry.h"
#include "engine/data/curve_codec.h"

namespace engine::datatest {

enum class Faction { Living, Dead, Undead };
// The listed names are the text used in JSON; an unlisted one such as "Ghost" is refused.
ENGINE_ENUM(Faction, Living, Dead, Undead)

struct Damage {
  ENGINE_TYPE(Damage) {
    type.Field("amount", &Damage::amount)
        .Field("faction", &Damage::faction)
        .Field("falloff", &Damage::falloff);
  }
  float amount = 1.0f;
  Faction faction = Faction::Living;
  std::vector<int> falloff;
};
ENGINE_REGISTER(Damage)

struct WeaponStats {
  ENGINE_TYPE(WeaponStats) {
    type.Field("name", &WeaponStats::name)
        .Field("ammo", &WeaponStats::ammo)
        .Field("fireRate", &WeaponStats::fireRate)
        .Field("spread", &WeaponStats::spread)
        .Field("automatic", &WeaponStats::automatic)
        .Field("small", &WeaponStats::small)
        .Field("big", &WeaponStats::big)
        .Field("recoil", &WeaponStats::recoil)
        .Field("grid", &WeaponStats::grid)
        .Field("offset", &WeaponStats::offset)
        .Field("tint", &WeaponStats::tint)
        .Field("aim", &WeaponStats::aim)
        .Field("color", &WeaponStats::color)
        .Field("damages", &WeaponStats::damages)
        .Field("tags", &WeaponStats::tags)
        .Field("kick", &WeaponStats::kick);
  }
  std::string name = "unnamed";
  int ammo = 6;
  float fireRate = 1.0f;
  double spread = 0.0;
  bool automatic = false;
  // This field and the next cover a narrow and a wide integer beside the plain int.
  uint8_t small = 0;
  int64_t big = 0;
  glm::vec2 recoil{0.0f};
  glm::ivec2 grid{0};
  glm::vec3 offset{0.0f};
  glm::vec4 tint{1.0f};
  // glm::quat takes w first, so this is the identity rotation.
  glm::quat aim{1.0f, 0.0f, 0.0f, 0.0f};
  Color color;
  std::vector<Damage> damages;
  std::vector<std::string> tags;
  AnimationCurve kick;
};
ENGINE_REGISTER(WeaponStats)

class WeaponPreset : public Asset {
  ENGINE_TYPE(WeaponPreset) {
    type.Field("stats", &WeaponPreset::stats)
        .Field("upgrade", &WeaponPreset::upgrade)
        .Field("pickup", &WeaponPreset::pickup);
  }
  WeaponStats stats;
  // May hold a derived preset, and two presets may name each other; the template tests load such a
  // pair.
  Ref<WeaponPreset> upgrade;
  Ref<GameObject> pickup;  // a template's root
};
ENGINE_REGISTER(WeaponPreset)

class SpecialWeaponPreset : public WeaponPreset {
  ENGINE_TYPE(SpecialWeaponPreset) {
    // Base brings in the fields of WeaponPreset, so stats, upgrade and pickup can be set on this
    // type as well.
    type.Base<WeaponPreset>().Field("charge", &SpecialWeaponPreset::charge);
  }
  float charge = 0.0f;
};
ENGINE_REGISTER(SpecialWeaponPreset)

class GameSettings : public Asset {
  ENGINE_TYPE(GameSettings) {
    type.Field("weapons", &GameSettings::weapons).Field("volume", &GameSettings::volume);
  }
  std::vector<Ref<WeaponPreset>> weapons;
  float volume = 1.0f;
};
ENGINE_REGISTER(GameSettings)

class Health : public Component {
  // Operations are what a BoundEvent calls by name; Damage takes an int and Heal nothing, so both
  // shapes are covered.
  ENGINE_TYPE(Health) {
    type.Field("hp", &Health::hp)
        .Operation("Damage", &Health::Damage)
        .Operation("Heal", &Health::Heal);
  }
  int hp = 100;
  void Damage(int amount) { hp -= amount; }
  void Heal() { hp = 100; }
};
ENGINE_REGISTER(Health)

class ArmoredHealth : public Health {
  // Being derived, it also satisfies a Ref<Health>, which lets a Mover point at it through health
  // or armor.
  ENGINE_TYPE(ArmoredHealth) { type.Base<Health>().Field("armor", &ArmoredHealth::armor); }
  int armor = 0;
};
ENGINE_REGISTER(ArmoredHealth)

class Mover : public Component {
  // Mixes plain values, links to objects, components and assets, a list of links and an event, so
  // one component exercises many ways a reference can resolve.
  ENGINE_TYPE(Mover) {
    type.Field("speed", &Mover::speed)
        .Field("faction", &Mover::faction)
        .Field("color", &Mover::color)
        .Field("tilt", &Mover::tilt)
        .Field("target", &Mover::target)
        .Field("buddy", &Mover::buddy)
        .Field("health", &Mover::health)
        .Field("armor", &Mover::armor)
        .Field("waypoints", &Mover::waypoints)
        .Field("weapon", &Mover::weapon)
        .Field("spawn", &Mover::spawn)
        .Field("spawnHealth", &Mover::spawnHealth)
        .Field("onArrive", &Mover::onArrive)
        .Operation("Boost", &Mover::Boost)
        .Operation("Say", &Mover::Say);
  }
  float speed = 1.0f;
  Faction faction = Faction::Living;
  Color color;
  glm::quat tilt{1.0f, 0.0f, 0.0f, 0.0f};
  Ref<Transform> target;
  Ref<GameObject> buddy;
  Ref<Health> health;
  Ref<ArmoredHealth> armor;
  std::vector<Ref<Transform>> waypoints;
  Ref<WeaponPreset> weapon;
  Ref<GameObject> spawn;    // another template
  Ref<Health> spawnHealth;  // a component on another template's root
  BoundEvent onArrive;
  // Not registered as a field, so files cannot set it; it records the last text passed to Say,
  // which lets tests see that an event reached this component.
  std::string said;
  void Boost(float amount) { speed += amount; }
  void Say(std::string text) { said = std::move(text); }
};
ENGINE_REGISTER(Mover)

class CurveUser : public Component {
  ENGINE_TYPE(CurveUser) { type.Field("curve", &CurveUser::curve); }
  AnimationCurve curve;
};
ENGINE_REGISTER(CurveUser)

}  // namespace engine::datatest
