/*
 * Registers the view's one field under its name.
 */
#include "game/PointView.h"

namespace Game {

void PointView::Reflect(::engine::TypeBuilder<PointView>& type) {
  type.Field("Root", &PointView::Root);
}

}  // namespace Game
