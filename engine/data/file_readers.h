#pragma once

#include <nlohmann/json.hpp>

namespace engine {

class AssetFileContext;

// {"template": <object>}: builds the object tree in the storage scene, then resolves its
// references by path.
void ReadTemplateFile(const nlohmann::json& document, AssetFileContext& context);
// {"asset": "<type>", "fields": {...}}: creates the data asset and fills its fields.
void ReadDataAssetFile(const nlohmann::json& document, AssetFileContext& context);

}  // namespace engine
