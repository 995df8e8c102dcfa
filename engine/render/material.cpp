/*
 * Keeps a material's named properties in three flat lists, one per kind of value, and finds them
 * by linear search. Reads go through FindProperty and fall back to a default when the name is
 * absent. Writes go through PropertySlot, which appends a missing entry, and then raise version_
 * so that holders of an earlier look can tell it is stale. The Reflect functions at the end bind
 * the same lists to their field names.
 */
#include "engine/render/material.h"

#include <algorithm>

namespace engine {
namespace {

// The result points into the vector, so it holds only until an entry is added to that list. If a
// name occurs twice, the first entry wins.
template <class Property>
const Property* FindProperty(const std::vector<Property>& properties, std::string_view name) {
  for (const Property& property : properties)
    if (property.name == name) return &property;
  return nullptr;
}

template <class Property>
Property& PropertySlot(std::vector<Property>& properties, std::string_view name) {
  for (Property& property : properties)
    if (property.name == name) return property;
  // A new entry keeps its struct's defaults for whatever the caller does not set: SetTextureOffset
  // on an unknown name leaves the texture "" and the scale (1, 1).
  Property& added = properties.emplace_back();
  added.name = std::string(name);
  return added;
}

// Lives as long as the program, which lets GetTexture return a reference even for a missing name.
const MaterialTexture kNoTexture;

}  // namespace

// The lists are copied by value, so later setter calls on either material leave the other alone.
// The copy's version_ starts again at 0 and cannot be compared with the source's.
std::shared_ptr<Material> Material::Clone() const {
  auto copy = std::make_shared<Material>(shader_);
  copy->colors_ = colors_;
  copy->floats_ = floats_;
  copy->textures_ = textures_;
  copy->isInstance_ = true;
  return copy;
}

bool Material::HasProperty(std::string_view name) const {
  return FindProperty(colors_, name) || FindProperty(floats_, name) ||
         FindProperty(textures_, name);
}

Color Material::GetColor(std::string_view name) const {
  const MaterialColor* found = FindProperty(colors_, name);
  return found ? found->value : Color::White();
}

void Material::SetColor(std::string_view name, Color value) {
  PropertySlot(colors_, name).value = value;
  ++version_;
}

float Material::GetFloat(std::string_view name) const {
  const MaterialFloat* found = FindProperty(floats_, name);
  return found ? found->value : 0.0f;
}

float Material::opacity() const {
  // Looked up directly because GetFloat would give 0 for a missing "_Alpha" and make the material
  // invisible; here a missing one counts as 1. A colour alpha of 0.5 with "_Alpha" 0.5 gives 0.25.
  const MaterialFloat* alpha = FindProperty(floats_, kAlpha);
  const float scale = alpha ? alpha->value : 1.0f;
  return std::clamp(color().a * scale, 0.0f, 1.0f);
}

void Material::SetFloat(std::string_view name, float value) {
  PropertySlot(floats_, name).value = value;
  ++version_;
}

// Never returns null, so the texture getters dereference the result unchecked.
const MaterialTexture* Material::FindTexture(std::string_view name) const {
  const MaterialTexture* found = FindProperty(textures_, name);
  return found ? found : &kNoTexture;
}

const std::string& Material::GetTexture(std::string_view name) const {
  return FindTexture(name)->texture;
}

void Material::SetTexture(std::string_view name, std::string texture) {
  PropertySlot(textures_, name).texture = std::move(texture);
  ++version_;
}

glm::vec2 Material::GetTextureOffset(std::string_view name) const {
  return FindTexture(name)->offset;
}

void Material::SetTextureOffset(std::string_view name, glm::vec2 offset) {
  PropertySlot(textures_, name).offset = offset;
  ++version_;
}

glm::vec2 Material::GetTextureScale(std::string_view name) const {
  return FindTexture(name)->scale;
}

void Material::SetTextureScale(std::string_view name, glm::vec2 scale) {
  PropertySlot(textures_, name).scale = scale;
  ++version_;
}

}  // namespace engine

namespace engine {

void MaterialColor::Reflect(::engine::TypeBuilder<MaterialColor>& type) {
  type.Field("name", &MaterialColor::name).Field("value", &MaterialColor::value);
}

}  // namespace engine

namespace engine {

void MaterialFloat::Reflect(::engine::TypeBuilder<MaterialFloat>& type) {
  type.Field("name", &MaterialFloat::name).Field("value", &MaterialFloat::value);
}

}  // namespace engine

namespace engine {

void MaterialTexture::Reflect(::engine::TypeBuilder<MaterialTexture>& type) {
  type.Field("name", &MaterialTexture::name)
      .Field("texture", &MaterialTexture::texture)
      .Field("offset", &MaterialTexture::offset)
      .Field("scale", &MaterialTexture::scale);
}

}  // namespace engine

namespace engine {

void Material::Reflect(::engine::TypeBuilder<Material>& type) {
  type.Field("shader", &Material::shader_)
      .Field("colors", &Material::colors_)
      .Field("floats", &Material::floats_)
      .Field("textures", &Material::textures_);
}

}  // namespace engine
