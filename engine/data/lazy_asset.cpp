/*
 * Supports the LazyAsset codec while the naming file is being read: one function checks the
 * written reference and returns its path, the other finds the store that will read the file later.
 * The target is only tested for existence here, so errors inside it wait for LazyAsset::Get.
 */
#include "engine/data/lazy_asset.h"

#include "engine/data/asset_file.h"
#include "engine/data/file_context.h"
#include "engine/data/load_error.h"
#include "engine/data/load_session.h"

namespace engine::detail {

AssetStore& StoreBehind(LoadContext& context) {
  auto* file = dynamic_cast<AssetFileContext*>(&context);
  // The pointer is dereferenced right after this, so Fail must not return.
  if (!file) context.Fail("a file read on first use needs an asset file around it");
  return file->session().store();
}

std::string LoadLazyAssetFile(const nlohmann::json& j, LoadContext& context) {
  if (!j.is_object())
    context.Fail("expected {\"asset\": \"<file>\"} or null, found " + JsonKindName(j));
  // Unknown members are refused before "asset" is looked up, so {"aset": "a.json"} reports the
  // misspelt name, not a missing "asset".
  for (const auto& [member, value] : j.items()) {
    if (member != "asset") {
      LoadContext::Scope scope(context, member);
      context.Fail("unknown member \"" + member + "\" of a file reference (known: asset)");
    }
  }
  LoadContext::Scope scope(context, "asset");
  auto path = j.find("asset");
  if (path == j.end()) context.Fail("a file reference needs \"asset\"");
  if (!path->is_string()) context.Fail("expected an asset path, found " + JsonKindName(*path));
  const std::string file = path->get<std::string>();
  try {
    CheckAssetPath(file);
  } catch (const AssetLoadError& error) {
    // Raised again through the context so that the error is reported at the reference being read.
    context.Fail(error.what());
  }
  if (!context.HasAssetFile(file)) context.Fail(file + ": no such file in the assets folder");
  return file;
}

}  // namespace engine::detail
