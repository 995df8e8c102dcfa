/*
 * Holds the registered types and moves field values between authored JSON and instances, driven by
 * each type's FieldInfo list. LoadFields finds the field for each JSON member and runs its load;
 * StoreFields, CopyFields and CheckAuthored walk the same list for writing, cloning and
 * validation. While a value is read, a LoadContext::Scope keeps its place, so Fail can name it and
 * end the load. References by path are handed over for later resolution, so CheckAuthored belongs
 * after that step.
 */
#include "engine/core/reflection.h"

#include <cstdio>

#include "engine/core/codec.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/type_registry.h"

namespace engine {
namespace {

// `types` owns the descriptions and `byName` only points at them. Each sits in its own heap block,
// so the pointers survive growth of the vector.
struct Registry {
  std::vector<std::unique_ptr<TypeInfo>> types;
  std::unordered_map<std::string, const TypeInfo*> byName;
};

Registry& TheRegistry() {
  // Built on first use, because types register themselves during static initialisation, when a
  // plain global might not exist yet.
  static Registry registry;
  return registry;
}

// JSON Pointer uses "/" as separator and "~" as escape, so "a/b~c" becomes "a~1b~0c". Working
// character by character keeps an inserted "~" from being escaped again.
std::string EscapePointerToken(const std::string& token) {
  std::string escaped;
  for (char c : token) {
    if (c == '~')
      escaped += "~0";
    else if (c == '/')
      escaped += "~1";
    else
      escaped += c;
  }
  return escaped;
}

}  // namespace

std::string LoadContext::Pointer() const {
  std::string pointer;
  for (const std::string& token : pointer_)
    pointer += "/" + EscapePointerToken(token);
  return pointer;
}

const TypeInfo& detail::StoreType(std::unique_ptr<TypeInfo> info) {
  Registry& registry = TheRegistry();
  const TypeInfo& stored = *info;
  auto [it, added] = registry.byName.emplace(stored.name, &stored);
  if (!added)
    LogError("TypeRegistry: two types are registered as \"" + stored.name +
             "\"; the first one keeps the name");
  // A type whose name was already taken is still kept and returned, since the caller needs a
  // lasting reference; Find cannot reach it by name.
  registry.types.push_back(std::move(info));
  return stored;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  Registry& registry = TheRegistry();
  auto it = registry.byName.find(std::string(name));
  return it == registry.byName.end() ? nullptr : it->second;
}

std::vector<const TypeInfo*> TypeRegistry::All() {
  std::vector<const TypeInfo*> all;
  for (const auto& type : TheRegistry().types)
    all.push_back(type.get());
  return all;
}

// Own fields are searched before the bases, so a redeclared name hides the base's.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
  for (const FieldInfo& field : fields)
    if (field.name == fieldName) return &field;
  return base ? base->FindField(fieldName) : nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operationName) const {
  for (const OperationInfo& operation : operations)
    if (operation.name == operationName) return &operation;
  return base ? base->FindOperation(operationName) : nullptr;
}

// Compares addresses, so it relies on a single TypeInfo per type. A type counts as its own kind.
bool TypeInfo::IsA(const TypeInfo& other) const {
  for (const TypeInfo* at = this; at; at = at->base)
    if (at == &other) return true;
  return false;
}

// ---- Codecs ----------------------------------------------------------------------------------

std::string JsonKindName(const nlohmann::json& value) {
  switch (value.type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "a list";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "an unsupported value";
  }
}

void LoadNumbers(const nlohmann::json& j, float* out, int count, LoadContext& context) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    context.Fail("expected a list of " + std::to_string(count) + " numbers, found " +
                 JsonKindName(j));
  // Fail does not return, so the list has exactly `count` items here and the indexing stays in
  // range.
  for (int i = 0; i < count; ++i) {
    LoadContext::Scope scope(context, static_cast<size_t>(i));
    Codec<float>::Load(j[static_cast<size_t>(i)], out[i], context);
  }
}

void LoadWholeNumbers(const nlohmann::json& j, int* out, int count, LoadContext& context) {
  if (!j.is_array() || static_cast<int>(j.size()) != count)
    context.Fail("expected a list of " + std::to_string(count) + " whole numbers, found " +
                 JsonKindName(j));
  for (int i = 0; i < count; ++i) {
    LoadContext::Scope scope(context, static_cast<size_t>(i));
    Codec<int>::Load(j[static_cast<size_t>(i)], out[i], context);
  }
}

void Codec<glm::quat>::Load(const nlohmann::json& j, glm::quat& value, LoadContext& context) {
  if (j.is_array() && j.size() == 3) {
    glm::vec3 degrees;
    LoadNumbers(j, &degrees[0], 3, context);
    value = FromEulerDegrees(degrees);
    return;
  }
  glm::vec4 xyzw;
  if (!j.is_array() || j.size() != 4)
    context.Fail("expected Euler angles [x, y, z] or a quaternion [x, y, z, w], found " +
                 JsonKindName(j));
  LoadNumbers(j, &xyzw[0], 4, context);
  // This is the squared length, so anything shorter than about 1e-6 is refused; normalising it
  // would divide by zero or nearly so.
  if (glm::dot(xyzw, xyzw) < 1e-12f) context.Fail("a rotation quaternion cannot be zero");
  // The constructor takes w first. Authored values need not have unit length: [0, 0, 0, 2] becomes
  // the identity rotation.
  value = glm::normalize(glm::quat(xyzw.w, xyzw.x, xyzw.y, xyzw.z));
}

void Codec<glm::quat>::Store(const glm::quat& value, nlohmann::json& j) {
  j = nlohmann::json::array({value.x, value.y, value.z, value.w});
}

void Codec<Color>::Load(const nlohmann::json& j, Color& value, LoadContext& context) {
  if (j.is_string()) {
    const std::string text = j.get<std::string>();
    unsigned r = 0, g = 0, b = 0, a = 255;
    int used = 0;
    bool ok = false;
    // %n stores how many characters were consumed, and comparing it with the length rejects partly
    // parsed text: "#12345g" yields three numbers but stops after 6 of 7 characters.
    if (text.size() == 7)
      ok = std::sscanf(text.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3 && used == 7;
    if (text.size() == 9)
      ok = std::sscanf(text.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4 && used == 9;
    if (!ok) context.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", found \"" + text + "\"");
    // "#FF8000" gives 255, 128 and 0, so about (1, 0.502, 0, 1); alpha keeps its initial 255 when
    // the text has six digits.
    value = Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
    return;
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4))
    context.Fail("expected a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\", found " +
                 JsonKindName(j));
  // A three-item list leaves alpha at 1. List values are used as they are, without division by
  // 255.
  float channels[4] = {1, 1, 1, 1};
  LoadNumbers(j, channels, static_cast<int>(j.size()), context);
  value = Color(channels[0], channels[1], channels[2], channels[3]);
}

void Codec<Color>::Store(const Color& value, nlohmann::json& j) {
  j = nlohmann::json::array({value.r, value.g, value.b, value.a});
}

// A field the JSON leaves out keeps the value the instance already has, while a member that
// matches no field ends the load.
void LoadFields(const nlohmann::json& j, const TypeInfo& type, void* instance,
                LoadContext& context) {
  if (!j.is_object())
    context.Fail("expected the fields of " + type.name + " as an object, found " + JsonKindName(j));
  for (const auto& [name, value] : j.items()) {
    // Opened before the lookup, so an unknown member is reported at its own pointer.
    LoadContext::Scope scope(context, name);
    const FieldInfo* field = type.FindField(name);
    if (!field) context.Fail("unknown field \"" + name + "\" of " + type.name);
    field->load(value, instance, context);
  }
}

void CheckAuthored(const TypeInfo& type, const void* instance, LoadContext& context) {
  type.ForEachField([&](const FieldInfo& field) {
    LoadContext::Scope scope(context, field.name);
    if (field.required && field.isEmpty(instance))
      context.Fail("is required but empty: " + type.name + " cannot work without it");
    if (field.checkInside) field.checkInside(instance, context);
  });
  std::vector<const TypeInfo*> chain;
  // Inserting at the front puts the root base first, so a derived type's checks run only after
  // those of its bases have passed.
  for (const TypeInfo* at = &type; at; at = at->base)
    chain.insert(chain.begin(), at);
  for (const TypeInfo* at : chain)
    for (const auto& check : at->checks)
      check(instance, context);
}

void StoreFields(const TypeInfo& type, const void* instance, nlohmann::json& j) {
  j = nlohmann::json::object();
  type.ForEachField([&](const FieldInfo& field) { field.store(instance, j[field.name]); });
}

// The map must already hold every object of the copied tree, or a reference into that tree would
// keep pointing at the original.
void CopyFields(const TypeInfo& type, const void* original, void* copy, const CloneMap& map) {
  type.ForEachField([&](const FieldInfo& field) { field.copy(original, copy, map); });
}

namespace detail {

// A path or template leads to a GameObject, while a transform reference needs that object's
// Transform. Other results, null included, pass through unchanged.
Object* AdaptRefTarget(Object* found, RefTarget target, const TypeInfo*) {
  if (target == RefTarget::Transform) {
    if (auto* object = dynamic_cast<GameObject*>(found)) return &object->transform();
  }
  return found;
}

void LoadRef(const nlohmann::json& j, RefTarget target, const TypeInfo* type,
             std::function<void(Object*)> assign, LoadContext& context) {
  // `assign` is not called, so the field keeps its current value.
  if (j.is_null()) return;
  if (!j.is_object())
    context.Fail("expected a reference {\"path\": ...} or {\"asset\": ...} or null, found " +
                 JsonKindName(j));
  for (const auto& [member, value] : j.items()) {
    if (member != "path" && member != "asset" && member != "component") {
      LoadContext::Scope scope(context, member);
      context.Fail("unknown member \"" + member + "\" of a reference");
    }
  }
  // Equal answers mean both or neither were given, and both cases are refused.
  if (j.contains("path") == j.contains("asset"))
    context.Fail("a reference has either \"path\" or \"asset\"");

  // Without a "component" member the field's own component type is searched for; the member can
  // only narrow it to the same or a derived type.
  const TypeInfo* componentType = target == RefTarget::Component ? type : nullptr;
  if (j.contains("component")) {
    LoadContext::Scope scope(context, "component");
    if (!j["component"].is_string()) context.Fail("expected a component type name");
    const std::string name = j["component"].get<std::string>();
    const TypeInfo* named = TypeRegistry::Find(name);
    if (!named || named->kind != TypeKind::Component)
      context.Fail("unknown component type \"" + name + "\"");
    if (target != RefTarget::Component || !named->IsA(*type))
      context.Fail("component type \"" + name + "\" does not fit this reference");
    componentType = named;
  }

  if (j.contains("path")) {
    LoadContext::Scope scope(context, "path");
    if (!j["path"].is_string()) context.Fail("expected a path of child names");
    if (target == RefTarget::Asset)
      context.Fail("a data asset is referenced by \"asset\", not by \"path\"");
    // The target may not exist yet, so the callback holds its own copies of `assign` and `target`
    // and can run after this call has returned.
    context.ResolveLater(
        j["path"].get<std::string>(), componentType,
        [assign, target](Object* found) { assign(AdaptRefTarget(found, target, nullptr)); });
    return;
  }

  LoadContext::Scope scope(context, "asset");
  if (!j["asset"].is_string()) context.Fail("expected an asset path");
  Object* asset = context.LoadAsset(j["asset"].get<std::string>());
  if (target == RefTarget::Asset) {
    if (!type->isInstance || !type->isInstance(*asset))
      context.Fail("the asset is not a " + type->name);
    assign(asset);
    return;
  }
  auto* root = dynamic_cast<GameObject*>(asset);
  if (!root) context.Fail("the asset is not an object template");
  if (target == RefTarget::Component) {
    // Only the root's own components are searched, in list order, and the first match wins;
    // children are not visited.
    for (const auto& component : root->components()) {
      if (component->type().IsA(*componentType)) {
        assign(component.get());
        return;
      }
    }
    context.Fail("the template's root has no " + componentType->name + " component");
  }
  assign(AdaptRefTarget(root, target, nullptr));
}

}  // namespace detail
}  // namespace engine
