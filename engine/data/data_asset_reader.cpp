/*
 * Builds one data asset from its parsed document. The type name is looked up in the registry, an
 * object of that type is created and given to the load session, and then its fields are read,
 * finished and checked in that order. Problems go through the context, which adds the file and the
 * place in it.
 */
#include "engine/core/asset.h"
#include "engine/core/codec.h"
#include "engine/data/file_context.h"
#include "engine/data/file_readers.h"
#include "engine/data/load_session.h"

namespace engine {

void ReadDataAssetFile(const nlohmann::json& document, AssetFileContext& context) {
  if (!document.is_object() || !document.contains("asset"))
    context.Fail("expected {\"template\": <object>} or {\"asset\": \"<type>\", \"fields\": {...}}");
  context.CheckMembers(document, {"asset", "fields"}, "a data asset file");

  const TypeInfo* type = nullptr;
  {
    LoadContext::Scope scope(context, "asset");
    const nlohmann::json& name = document.at("asset");
    if (!name.is_string())
      context.Fail("expected the name of a data asset type, found " + JsonKindName(name));
    type = TypeRegistry::Find(name.get<std::string>());
    if (!type || type->kind != TypeKind::Asset)
      context.Fail("unknown data asset type \"" + name.get<std::string>() + "\"");
    if (!type->create) context.Fail("data asset type " + type->name + " cannot be created");
  }
  std::unique_ptr<Object> created = type->create();
  auto* asset = dynamic_cast<Asset*>(created.get());
  if (!asset) {
    LoadContext::Scope scope(context, "asset");
    context.Fail("type " + type->name + " does not derive from engine::Asset");
  }
  // Ownership passes from the Object pointer to an Asset pointer, and release prevents a second
  // delete. The raw pointer is used until the end of the function, so the session must keep the
  // object alive.
  created.release();
  context.session().AddAsset(context.file(), std::unique_ptr<Asset>(asset), *type);
  asset->SetAssetPath(context.file());

  LoadContext::Scope scope(context, "fields");
  auto fields = document.find("fields");
  // Without "fields" the asset keeps the values it was created with, but FinishLoad and the check
  // still run. The check comes last so that it sees what FinishLoad leaves.
  if (fields != document.end()) LoadFields(*fields, *type, static_cast<Object*>(asset), context);
  asset->FinishLoad(context);
  CheckAuthored(*type, static_cast<Object*>(asset), context);
}

}  // namespace engine
