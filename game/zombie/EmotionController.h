#pragma once

#include <string>
#include <vector>

#include "core/Enums.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/type_registry.h"
#include "engine/render/renderer.h"
#include "engine/routine/routine.h"

namespace Game::Zombie {

// The zombie's face: one texture per emotion on its face meshes.
class EmotionController : public engine::Component {
  ENGINE_TYPE(EmotionController);

  BaseCore::EmotionType DefaultEmotion() const { return _defoultEmotion; }
  BaseCore::EmotionType Shown() const { return _shown; }

  void Hit();
  void Died();
  // A sleeping face wakes to `newEmotion`; any other face stays as it is.
  void TryToAwaken(BaseCore::EmotionType newEmotion);

 protected:
  void Start() override;

 private:
  void Show(BaseCore::EmotionType emotion);
  engine::Routine ResetLater();

  BaseCore::EmotionType _defoultEmotion = BaseCore::EmotionType::Angry;
  float _durationEmotion = 1.0f;
  std::vector<engine::Ref<engine::Renderer>> _meshes;
  std::vector<std::string> _textures;
  bool _isDied = false;
  BaseCore::EmotionType _shown = BaseCore::EmotionType::Angry;
  engine::RoutineHandle _reset;
};
ENGINE_REGISTER(EmotionController)

}  // namespace Game::Zombie
