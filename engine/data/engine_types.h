#pragma once

namespace engine {

// Registers every component, asset and record type of the engine by name. The asset store calls
// it, so authored files can name any engine type.
void RegisterEngineTypes();

}  // namespace engine
