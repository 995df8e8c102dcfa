#pragma once

#include "engine/core/component.h"
#include "engine/core/type_registry.h"

namespace BaseCore {

// Samples the frame rate of each level for analytics; registered in Controllers at start-up. The
// sampling comes with the frame-rate reports.
class FpsAnalytics : public engine::Component {
  ENGINE_TYPE(FpsAnalytics) {}
};
ENGINE_REGISTER(FpsAnalytics)

}  // namespace BaseCore
