/*
 * Starts tweens on UI elements: each function hands the scene's Tweens system a getter, a setter
 * and an end value, so the start is read from the element rather than passed in.
 */
#include "engine/ui/ui_tweens.h"

#include "engine/core/scene.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"

namespace engine {
namespace {

Tweens& TweensOf(Component& element) {
  return element.scene().GetSystem<Tweens>();
}

}  // namespace

TweenHandle FadeTo(FadeGroup& group, float endAlpha, float duration) {
  // The lambdas outlive this call and therefore capture the pointer by value; naming the group as
  // the tween's target is what ends them with it.
  FadeGroup* target = &group;
  return TweensOf(group).To(
      group, [target] { return target->alpha(); },
      [target](float alpha) { target->SetAlpha(alpha); }, endAlpha, duration);
}

TweenHandle FadeTo(Graphic& graphic, float endAlpha, float duration) {
  Graphic* target = &graphic;
  // Fade takes the whole colour from the getter but a single number as its end, where To in
  // ColorTo needs a full Color.
  return TweensOf(graphic).Fade(
      graphic, [target] { return target->color(); },
      [target](Color color) { target->SetColor(color); }, endAlpha, duration);
}

TweenHandle ColorTo(Graphic& graphic, Color endColor, float duration) {
  Graphic* target = &graphic;
  return TweensOf(graphic).To(
      graphic, [target] { return target->color(); },
      [target](Color color) { target->SetColor(color); }, endColor, duration);
}

TweenHandle FillTo(Image& image, float endAmount, float duration) {
  Image* target = &image;
  return TweensOf(image).To(
      image, [target] { return target->fillAmount(); },
      [target](float amount) { target->SetFillAmount(amount); }, endAmount, duration);
}

TweenHandle ValueTo(Slider& slider, float endValue, float duration) {
  Slider* target = &slider;
  return TweensOf(slider).To(
      slider, [target] { return target->value(); },
      [target](float value) { target->SetValue(value); }, endValue, duration);
}

}  // namespace engine
