#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/type_registry.h"

namespace engine {

struct MaterialColor {
  ENGINE_TYPE(MaterialColor);
  std::string name;
  Color value;
};

struct MaterialFloat {
  ENGINE_TYPE(MaterialFloat);
  std::string name;
  float value = 0.0f;
};

// A texture slot: the texture asset by name ("" for none) and how it is laid on the surface.
struct MaterialTexture {
  ENGINE_TYPE(MaterialTexture);
  std::string name;
  std::string texture;
  glm::vec2 offset{0.0f};
  glm::vec2 scale{1.0f};
};

// How a surface is drawn: a shader by name and the named properties it reads. The main colour
// is the colour property "_Color" and the main texture the texture property "_MainTex".
//
// A material is either a shared data asset (one world material for every level, whose texture
// offset picks the location's look) or a run-time copy that one renderer owns (a zombie's face,
// a dead body part's colour), made by Renderer::material(). Changing a shared material changes
// everything drawn with it; changing a copy changes only the renderers holding that copy.
class Material : public Asset, public std::enable_shared_from_this<Material> {
  ENGINE_TYPE(Material);

  static constexpr std::string_view kMainColor = "_Color";
  // Added to the lit colour: a glow that light and shade do not change.
  static constexpr std::string_view kEmissionColor = "_EmissionColor";
  static constexpr std::string_view kMainTexture = "_MainTex";
  // Scales the main colour's alpha, from 0 (not drawn) to 1: what a fade animates.
  static constexpr std::string_view kAlpha = "_Alpha";

  Material() = default;
  explicit Material(std::string shader) : shader_(std::move(shader)) {}

  // A run-time copy with the same shader and properties.
  std::shared_ptr<Material> Clone() const;
  // True for a run-time copy, false for a material loaded or created as an asset.
  bool isInstance() const { return isInstance_; }

  const std::string& shader() const { return shader_; }
  void SetShader(std::string shader) {
    shader_ = std::move(shader);
    ++version_;
  }
  // True when a colour, float or texture property has the name.
  bool HasProperty(std::string_view name) const;

  // A missing colour reads as white, a missing float as 0, a missing texture as "" with offset
  // (0, 0) and scale (1, 1). Setting a missing property adds it.
  Color GetColor(std::string_view name) const;
  void SetColor(std::string_view name, Color value);
  float GetFloat(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  const std::string& GetTexture(std::string_view name) const;
  void SetTexture(std::string_view name, std::string texture);
  glm::vec2 GetTextureOffset(std::string_view name) const;
  void SetTextureOffset(std::string_view name, glm::vec2 offset);
  glm::vec2 GetTextureScale(std::string_view name) const;
  void SetTextureScale(std::string_view name, glm::vec2 scale);

  Color color() const { return GetColor(kMainColor); }
  // The main colour's alpha times "_Alpha" when the material has it, kept within 0 .. 1.
  float opacity() const;
  // Drawn by adding its colour to what lies behind (a shader named "...Additive...").
  bool additive() const { return shader_.find("Additive") != std::string::npos; }
  void SetColor(Color value) { SetColor(kMainColor, value); }
  const std::string& mainTexture() const { return GetTexture(kMainTexture); }
  void SetMainTexture(std::string texture) { SetTexture(kMainTexture, std::move(texture)); }
  glm::vec2 mainTextureOffset() const { return GetTextureOffset(kMainTexture); }
  void SetMainTextureOffset(glm::vec2 offset) { SetTextureOffset(kMainTexture, offset); }
  glm::vec2 mainTextureScale() const { return GetTextureScale(kMainTexture); }
  void SetMainTextureScale(glm::vec2 scale) { SetTextureScale(kMainTexture, scale); }

  // Every property, in the order they were authored or added, for the renderer.
  const std::vector<MaterialColor>& colors() const { return colors_; }
  const std::vector<MaterialFloat>& floats() const { return floats_; }
  const std::vector<MaterialTexture>& textures() const { return textures_; }

  // Changes made through the setters count up, so whoever copied a look knows to look again.
  uint64_t version() const { return version_; }

 private:
  const MaterialTexture* FindTexture(std::string_view name) const;

  std::string shader_ = "Standard";
  std::vector<MaterialColor> colors_;
  std::vector<MaterialFloat> floats_;
  std::vector<MaterialTexture> textures_;
  bool isInstance_ = false;
  uint64_t version_ = 0;
};
ENGINE_REGISTER(Material)

}  // namespace engine
