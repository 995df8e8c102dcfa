#pragma once

#include "engine/core/color.h"
#include "engine/tween/tweens.h"

namespace engine {

class FadeGroup;
class Graphic;
class Image;
class Slider;

// Tweens of interface elements, run by the scene's Tweens system. Each tween's target is the
// element itself, so killing the element's tweens (tweens.Kill(group)) stops it and it ends
// silently with the element. As every tween, they start eased by OutQuad on game time; shape
// them through the returned handle.

// The group's opacity, clamped to 0..1 as it goes.
TweenHandle FadeTo(FadeGroup& group, float endAlpha, float duration);
// The graphic's opacity only: a colour change made meanwhile is kept.
TweenHandle FadeTo(Graphic& graphic, float endAlpha, float duration);
// The whole colour, opacity included.
TweenHandle ColorTo(Graphic& graphic, Color endColor, float duration);
// A filled image's fill amount (progress bars).
TweenHandle FillTo(Image& image, float endAmount, float duration);
// A slider's value; its listeners hear every step.
TweenHandle ValueTo(Slider& slider, float endValue, float duration);

}  // namespace engine
