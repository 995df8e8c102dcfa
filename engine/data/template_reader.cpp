/*
 * Turns the parsed JSON of one template file into a tree of game objects in the load session's
 * storage scene. Reading is recursive: a plain object is created, given its common members, then
 * its components, then its children, while an entry with "instance" copies another template and
 * changes the copy. Values go through the shared codecs, and problems go to the file context,
 * whose nested scopes follow the reader's position in the JSON. References are resolved and
 * components checked only after the whole tree stands.
 */
#include <string>
#include <utility>

#include "engine/core/codec.h"
#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/scene.h"
#include "engine/data/file_context.h"
#include "engine/data/file_readers.h"
#include "engine/data/load_session.h"
#include "engine/data/template_limits.h"

namespace engine {
namespace {

// Deeper trees than this are broken data, and the reader recurses once per level.
constexpr int kMaxObjectDepth = 64;

// Gives null for an absent member, so callers can test and fetch in one lookup. A member written
// as JSON null is still present and yields a pointer. The pointer refers into `j` and is good only
// while that document lives unchanged.
const nlohmann::json* Member(const nlohmann::json& j, const char* name) {
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

// Holds nothing but the context, so the position in the tree travels in the `parent` and `depth`
// arguments. The methods go on to use what they have just tested, so they rely on Fail not
// returning.
class TemplateReader {
 public:
  explicit TemplateReader(AssetFileContext& context) : context_(context) {}

  // A null `parent` marks the root of the file, which is the one object registered as its
  // template. The caller passes depth 0 for the root, so depth 64 is still read and 65 is refused.
  GameObject& ReadObject(const nlohmann::json& j, Transform* parent, int depth) {
    if (depth > kMaxObjectDepth)
      context_.Fail("objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
    if (!j.is_object())
      context_.Fail("expected an object {\"name\": ...} or {\"instance\": ...}, found " +
                    JsonKindName(j));
    // Decided before the member check because the two forms allow different members: an instance
    // may not list "components" or "children", and a plain object may not have "overrides".
    if (j.contains("instance")) return ReadInstance(j, parent);
    context_.CheckMembers(j,
                          {"name", "tag", "layer", "active", "position", "rotation", "scale",
                           "components", "children"},
                          "an object");
    CheckObjectSize(j);
    const nlohmann::json* name = Member(j, "name");
    if (!name) context_.Fail("an object needs a \"name\"");
    std::string objectName;
    Read(*name, "name", objectName);

    GameObject& object = storage().CreateObject(objectName, parent);
    // The root is registered before its components and children are read, because those can lead
    // to other files that refer back to this one.
    if (!parent) context_.session().AddTemplate(context_.file(), object);
    ReadCommon(j, object);
    if (const nlohmann::json* components = Member(j, "components")) {
      LoadContext::Scope scope(context_, "components");
      ReadComponents(*components, object);
    }
    if (const nlohmann::json* children = Member(j, "children")) {
      LoadContext::Scope scope(context_, "children");
      if (!children->is_array())
        context_.Fail("expected a list of objects, found " + JsonKindName(*children));
      for (size_t i = 0; i < children->size(); ++i) {
        LoadContext::Scope child(context_, i);
        ReadObject((*children)[i], &object.transform(), depth + 1);
      }
    }
    return object;
  }

 private:
  Scene& storage() { return context_.session().storage(); }

  // Refuses an object whose lists of components or children pass the authored limits, before
  // any of them is built.
  void CheckObjectSize(const nlohmann::json& j) {
    const std::pair<const char*, size_t> limits[] = {{"components", kMaxComponentsPerObject},
                                                     {"children", kMaxChildrenPerObject}};
    for (const auto& [member, limit] : limits) {
      const nlohmann::json* list = Member(j, member);
      // A member that is not a list passes here and is refused later by the code that reads it,
      // with a message about its kind. The limit itself is allowed: 1500 children pass, 1501 fail.
      if (!list || !list->is_array() || list->size() <= limit) continue;
      LoadContext::Scope scope(context_, member);
      context_.Fail(std::to_string(list->size()) + " " + member + " in one object, more than the " +
                    std::to_string(limit) + " an object may have");
    }
  }

  template <class T>
  void Read(const nlohmann::json& j, const char* member, T& value) {
    LoadContext::Scope scope(context_, member);
    Codec<T>::Load(j, value, context_);
  }

  // A copy of another template, like a nested prefab: its own pose and names can be
  // overridden, and so can fields of its components through "overrides".
  GameObject& ReadInstance(const nlohmann::json& j, Transform* parent) {
    context_.CheckMembers(j,
                          {"instance", "name", "tag", "layer", "active", "position", "rotation",
                           "scale", "overrides"},
                          "an instance");
    std::string path;
    Read(j.at("instance"), "instance", path);
    GameObject* original = nullptr;
    {
      // Read has already closed its own "instance" scope, so it is opened again for failures while
      // loading the other file.
      LoadContext::Scope scope(context_, "instance");
      original = &context_.LoadTemplateForInstance(path);
    }
    GameObject& copy = storage().Instantiate(*original, parent);
    copy.SetName(original->name());
    // A file whose root is an instance registers the copy, not the original, as its own template.
    if (!parent) context_.session().AddTemplate(context_.file(), copy);
    if (const nlohmann::json* name = Member(j, "name")) {
      std::string objectName;
      Read(*name, "name", objectName);
      copy.SetName(objectName);
    }
    ReadCommon(j, copy);
    if (const nlohmann::json* overrides = Member(j, "overrides")) {
      LoadContext::Scope scope(context_, "overrides");
      ReadOverrides(*overrides, copy);
    }
    return copy;
  }

  // Shared by new objects and instances, so an absent member must leave the object untouched: an
  // instance then keeps the value copied from its original. The locals' initial values are never
  // applied on their own.
  void ReadCommon(const nlohmann::json& j, GameObject& object) {
    if (const nlohmann::json* tag = Member(j, "tag")) {
      std::string value;
      Read(*tag, "tag", value);
      object.SetTag(value);
    }
    if (const nlohmann::json* layer = Member(j, "layer")) {
      LoadContext::Scope scope(context_, "layer");
      object.SetLayer(ReadLayer(*layer));
    }
    if (const nlohmann::json* active = Member(j, "active")) {
      bool value = true;
      Read(*active, "active", value);
      object.SetActive(value);
    }
    Transform& transform = object.transform();
    if (const nlohmann::json* position = Member(j, "position")) {
      glm::vec3 value(0.0f);
      Read(*position, "position", value);
      transform.SetLocalPosition(value);
    }
    if (const nlohmann::json* rotation = Member(j, "rotation")) {
      // glm takes w first, so this is the identity rotation.
      glm::quat value(1.0f, 0.0f, 0.0f, 0.0f);
      Read(*rotation, "rotation", value);
      transform.SetLocalRotation(value);
    }
    if (const nlohmann::json* scale = Member(j, "scale")) {
      glm::vec3 value(1.0f);
      // A single number scales evenly: 2 is read into x and then spread to (2, 2, 2).
      if (scale->is_number()) {
        Read(*scale, "scale", value.x);
        value = glm::vec3(value.x);
      } else {
        Read(*scale, "scale", value);
      }
      transform.SetLocalScale(value);
    }
  }

  int ReadLayer(const nlohmann::json& j) {
    if (j.is_string()) {
      const std::string name = j.get<std::string>();
      const int layer = Layers::NameToLayer(name);
      if (layer < 0) context_.Fail("unknown layer name \"" + name + "\"");
      return layer;
    }
    if (!j.is_number_integer())
      context_.Fail("expected a layer number 0..31 or a layer name, found " + JsonKindName(j));
    // The range is tested at 64 bits before narrowing to int; 4294967296 cut to 32 bits would
    // become 0 and pass as a layer. Signed and unsigned values are tested apart, as -1 read as
    // unsigned would turn into a huge number.
    const bool inRange = j.is_number_unsigned() ? j.get<uint64_t>() <= 31
                                                : j.get<int64_t>() >= 0 && j.get<int64_t>() <= 31;
    if (!inRange) context_.Fail("layer " + j.dump() + " is not in 0..31");
    return j.get<int>();
  }

  // All components of an object exist before any of their fields is read, so a file that
  // refers back to this template's root finds them while this one is still being filled.
  void ReadComponents(const nlohmann::json& list, GameObject& object) {
    if (!list.is_array())
      context_.Fail("expected a list of components, found " + JsonKindName(list));
    // Runs parallel to `list`: an entry either adds exactly one component or fails the load, so
    // added[i] belongs to list[i] in the second pass.
    std::vector<Component*> added;
    for (size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope scope(context_, i);
      const nlohmann::json& entry = list[i];
      if (!entry.is_object())
        context_.Fail("expected a component {\"type\": ...}, found " + JsonKindName(entry));
      context_.CheckMembers(entry, {"type", "enabled", "fields"}, "a component");
      const nlohmann::json* type = Member(entry, "type");
      if (!type) context_.Fail("a component needs a \"type\"");
      std::string typeName;
      Read(*type, "type", typeName);
      added.push_back(AddComponent(object, typeName));
      if (const nlohmann::json* enabled = Member(entry, "enabled")) {
        bool value = true;
        Read(*enabled, "enabled", value);
        added.back()->SetEnabled(value);
      }
    }
    for (size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope index(context_, i);
      LoadContext::Scope scope(context_, "fields");
      // Queued even when the entry has no "fields", so a component left at its defaults is checked
      // too.
      context_.CheckLater(*added[i]);
      const nlohmann::json* fields = Member(list[i], "fields");
      if (fields) LoadFields(*fields, added[i]->type(), static_cast<Object*>(added[i]), context_);
    }
  }

  // A registered type that is not a component gets the same message as an unknown name. Both
  // checks come before the object is touched.
  Component* AddComponent(GameObject& object, const std::string& typeName) {
    LoadContext::Scope scope(context_, "type");
    const TypeInfo* type = TypeRegistry::Find(typeName);
    if (!type || type->kind != TypeKind::Component)
      context_.Fail("unknown component type \"" + typeName + "\"");
    if (!type->create) context_.Fail("component type " + typeName + " cannot be created");
    return object.AddComponent(typeName);
  }

  // [{"path"?: "<child names from the instance root>", "component": <index>, "enabled"?: bool,
  //   "fields"?: {...}}]
  void ReadOverrides(const nlohmann::json& list, GameObject& instance) {
    if (!list.is_array())
      context_.Fail("expected a list of overrides, found " + JsonKindName(list));
    for (size_t i = 0; i < list.size(); ++i) {
      LoadContext::Scope scope(context_, i);
      const nlohmann::json& entry = list[i];
      if (!entry.is_object())
        context_.Fail("expected an override {\"component\": <index>, \"fields\": {...}}, found " +
                      JsonKindName(entry));
      context_.CheckMembers(entry, {"path", "component", "enabled", "fields"}, "an override");
      GameObject* target = &instance;
      if (const nlohmann::json* path = Member(entry, "path")) {
        std::string childPath;
        Read(*path, "path", childPath);
        Transform* found = instance.transform().Find(childPath);
        if (!found) {
          LoadContext::Scope at(context_, "path");
          context_.Fail("no object at path \"" + childPath + "\" in the instance");
        }
        target = &found->gameObject();
      }
      const nlohmann::json* index = Member(entry, "component");
      if (!index) context_.Fail("an override needs the \"component\" index");
      int componentIndex = 0;
      Read(*index, "component", componentIndex);
      // The index counts the target's live components, not entries in this file. With 3
      // components, 0 to 2 are accepted; the sign is tested before the cast to an unsigned size.
      const auto& components = target->components();
      if (componentIndex < 0 || static_cast<size_t>(componentIndex) >= components.size()) {
        LoadContext::Scope at(context_, "component");
        context_.Fail("component index " + std::to_string(componentIndex) + " is out of range (\"" +
                      target->name() + "\" has " + std::to_string(components.size()) +
                      " components)");
      }
      Component& component = *components[static_cast<size_t>(componentIndex)];
      if (const nlohmann::json* enabled = Member(entry, "enabled")) {
        bool value = true;
        Read(*enabled, "enabled", value);
        component.SetEnabled(value);
      }
      if (const nlohmann::json* fields = Member(entry, "fields")) {
        LoadContext::Scope at(context_, "fields");
        // Only an override that changes fields queues the component for a check; one that just
        // sets "enabled" does not.
        context_.CheckLater(component);
        LoadFields(*fields, component.type(), static_cast<Object*>(&component), context_);
      }
    }
  }

  // Borrowed from the caller, so it must outlive the reader.
  AssetFileContext& context_;
};

}  // namespace

// The order matters: the tree is built first, so references can reach objects read later in the
// file, then references are resolved, and the queued component checks run last, on filled fields.
// `root` stays usable after the reader is gone because the object lives in the session's storage.
void ReadTemplateFile(const nlohmann::json& document, AssetFileContext& context) {
  context.CheckMembers(document, {"template"}, "a template file");
  GameObject* root = nullptr;
  {
    LoadContext::Scope scope(context, "template");
    TemplateReader reader(context);
    root = &reader.ReadObject(document.at("template"), nullptr, 0);
  }
  context.ResolveReferences(*root);
  context.CheckComponents();
}

}  // namespace engine
