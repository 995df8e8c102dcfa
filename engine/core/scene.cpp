/*
 * Builds, copies, runs and frees the object trees of one world. Objects live in one owning list
 * and are also linked as trees under the roots; components come into play through BringUp and
 * leave through BringDown, which keep the live lists that the frame phases walk. Destroying only
 * marks and queues, and the memory goes at the end of a frame or in the destructor. Callbacks such
 * as Awake, OnDisable and OnDestroy may change the scene while it is being walked, so the walks
 * use copies, weak references or indices.
 */
#include "engine/core/scene.h"

#include "engine/core/log.h"

namespace engine {

Scene::Scene(SceneMode mode, uint64_t seed) : mode_(mode), random_(seed), routines_(clock_) {}

// Objects go before the systems, so an OnDestroy can still use the systems. The loop reads roots_
// afresh each time because an OnDestroy may create new roots, and it ends only because Free takes
// the object off that list. A storage scene never woke anything, so its objects are dropped
// without callbacks.
Scene::~Scene() {
  routines_.StopEverything();
  if (live()) {
    while (!roots_.empty())
      Free(roots_.back()->gameObject());
  }
  objects_.clear();
  systemIndex_.clear();
  systems_.clear();
}

// Every object starts as a root and remembers its place in objects_, which Free needs to remove it
// without a search.
GameObject& Scene::NewObject(std::string name) {
  objects_.push_back(std::unique_ptr<GameObject>(new GameObject(*this, std::move(name))));
  GameObject& object = *objects_.back();
  object.storageIndex_ = objects_.size() - 1;
  roots_.push_back(&object.transform_);
  return object;
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
  GameObject& object = NewObject(std::move(name));
  if (parent) object.transform_.SetParent(parent, false);
  return object;
}

// Erases in place to keep the order of the other roots, which Find follows. A transform that is
// not a root is ignored.
void Scene::RemoveRoot(Transform& transform) {
  auto it = std::find(roots_.begin(), roots_.end(), &transform);
  if (it != roots_.end()) roots_.erase(it);
}

// Copies the object before its children and wakes nothing. The fields of the components are not
// copied here: a reference may point to a part of the tree that comes later, so the pairs are
// gathered in `components` and the caller copies the fields once `map` holds the whole tree.
GameObject& Scene::CopyTree(const GameObject& original, Transform* parent, CloneMap& map,
                            std::vector<std::pair<const Component*, Component*>>& components) {
  GameObject& copy = NewObject(original.name_);
  copy.tag_ = original.tag_;
  copy.layer_ = original.layer_;
  copy.activeSelf_ = original.activeSelf_;
  copy.transform_.localPosition_ = original.transform_.localPosition_;
  copy.transform_.localRotation_ = original.transform_.localRotation_;
  copy.transform_.localScale_ = original.transform_.localScale_;
  // The parent link is set directly, so the copied local position, rotation and scale stay exactly
  // as they are in the original.
  if (parent) {
    RemoveRoot(copy.transform_);
    copy.transform_.parent_ = parent;
    parent->children_.push_back(&copy.transform_);
  }
  map.Add(&original, &copy);
  map.Add(&original.transform_, &copy.transform_);
  for (const auto& component : original.components_) {
    const TypeInfo& type = *component->type_;
    if (!type.create) {
      LogError("Instantiate: component type " + type.name +
               " cannot be created; it is left out of the copy");
      continue;
    }
    auto* created = static_cast<Component*>(type.create().release());
    created->owner_ = &copy;
    created->type_ = &type;
    created->contactMessages_ = type.contactMessages;
    created->enabled_ = component->enabled_;
    copy.components_.push_back(std::unique_ptr<Component>(created));
    copy.ComponentsChanged();
    map.Add(component.get(), created);
    components.emplace_back(component.get(), created);
  }
  for (const Transform* child : original.transform_.children_)
    CopyTree(child->gameObject(), &copy.transform_, map, components);
  return copy;
}

// The order matters: fields are copied once the whole tree exists, and activation comes last so
// that Awake sees the final fields, name and pose. Without worldPositionStays the local pose is
// kept. With unrotated, unscaled parents, an original at local x 1 under a parent at x 5 stands at
// 6; copied under a parent at x 10 it stands at 11, or at 6 with worldPositionStays.
GameObject& Scene::Instantiate(const GameObject& original, Transform* parent,
                               bool worldPositionStays) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> components;
  GameObject& copy = CopyTree(original, parent, map, components);
  for (const auto& [from, to] : components)
    CopyFields(*from->type_, static_cast<const Object*>(from), static_cast<Object*>(to), map);
  copy.name_ += "(Clone)";
  if (worldPositionStays)
    copy.transform_.SetPositionAndRotation(original.transform().position(),
                                           original.transform().rotation());
  if (copy.activeInHierarchy()) Activate(copy);
  return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                               Transform* parent) {
  CloneMap map;
  std::vector<std::pair<const Component*, Component*>> components;
  GameObject& copy = CopyTree(original, parent, map, components);
  for (const auto& [from, to] : components)
    CopyFields(*from->type_, static_cast<const Object*>(from), static_cast<Object*>(to), map);
  copy.name_ += "(Clone)";
  // World values, even when a parent is given; the local scale remains the original's.
  copy.transform_.SetPositionAndRotation(position, rotation);
  if (copy.activeInHierarchy()) Activate(copy);
  return copy;
}

// Depth first, parents before children. Roots and children are pushed in reverse so that the first
// one is popped first: with roots A (children A1, A2) and B the order is A, A1, A2, B. Skipping an
// inactive object skips everything below it too.
GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
  std::vector<const Transform*> stack(roots_.rbegin(), roots_.rend());
  while (!stack.empty()) {
    const Transform* at = stack.back();
    stack.pop_back();
    GameObject& object = at->gameObject();
    if (!includeInactive && !object.activeSelf_) continue;
    if (object.name_ == name) return &object;
    for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it)
      stack.push_back(*it);
  }
  return nullptr;
}

// ---- Lifecycle -------------------------------------------------------------------------------

void Scene::ComponentAttached(Component& component) {
  // On an inactive object the component stays asleep until Activate reaches it.
  if (component.owner_->activeInHierarchy()) BringUp(component);
}

// Wakes the component at most once, then puts it into play if it is enabled. A disabled component
// on an active object therefore gets Awake but not OnEnable.
void Scene::BringUp(Component& component) {
  if (!live() || component.destroyRequested_) return;
  GameObject& owner = *component.owner_;
  if (!component.awoken_) {
    // Set before the call, so an Awake that switches its object off and on does not run Awake
    // again.
    component.awoken_ = true;
    component.Awake();
  }
  // Awake may have switched things off again.
  if (!component.enabled_ || component.live_ || !owner.activeInHierarchy() ||
      component.destroyRequested_)
    return;
  component.live_ = true;
  const uint8_t phases = component.type_->framePhases;
  // In the order of LiveList. A type with framePhases 6 (Update 2 and LateUpdate 4) joins the
  // lists of all, of Update and of LateUpdate.
  const bool joins[kLiveListCount] = {true, (phases & kFixedUpdatePhase) != 0,
                                      (phases & kUpdatePhase) != 0,
                                      (phases & kLateUpdatePhase) != 0};
  for (int list = 0; list < kLiveListCount; ++list) {
    if (!joins[list]) continue;
    // The slot lets BringDown find the entry without a search. All of it is in place before
    // OnEnable, which may disable the component at once.
    component.listSlots_[list] = static_cast<int>(liveLists_[list].size());
    liveLists_[list].push_back(&component);
  }
  component.OnEnable();
  if (!component.started_) pendingStart_.emplace_back(&component);
}

// Does nothing for a component that is not live, so repeated calls are harmless. awoken_ and
// started_ stay set, so enabling it again repeats neither Awake nor Start.
void Scene::BringDown(Component& component) {
  if (!component.live_) return;
  component.live_ = false;
  for (int list = 0; list < kLiveListCount; ++list) {
    int& slot = component.listSlots_[list];
    if (slot < 0) continue;
    // Blanked rather than erased: erasing would shift the entries under a running walk and make
    // the slots of later components wrong.
    liveLists_[list][slot] = nullptr;
    slot = -1;
  }
  component.OnDisable();
}

void Scene::Activate(GameObject& object) {
  if (!object.activeSelf_) return;
  // Copy first: an Awake or OnEnable may add components or children.
  std::vector<Ref<Component>> components;
  for (const auto& component : object.components_)
    components.emplace_back(component.get());
  for (const Ref<Component>& component : components) {
    // Checked for each component, since the Awake of an earlier one may have removed this one or
    // switched the object off.
    if (!component || !object.activeInHierarchy()) continue;
    BringUp(*component);
  }
  std::vector<Ref<Transform>> children(object.transform_.children_.begin(),
                                       object.transform_.children_.end());
  for (const Ref<Transform>& child : children)
    if (child && object.activeInHierarchy()) Activate(child->gameObject());
}

void Scene::Deactivate(GameObject& object) {
  std::vector<Ref<Component>> components;
  for (const auto& component : object.components_)
    components.emplace_back(component.get());
  for (const Ref<Component>& component : components) {
    if (!component) continue;
    BringDown(*component);
    // BringDown leaves routines running, so they are stopped here, also for components that were
    // not live.
    routines_.StopAll(*component);
  }
  std::vector<Ref<Transform>> children(object.transform_.children_.begin(),
                                       object.transform_.children_.end());
  for (const Ref<Transform>& child : children)
    if (child && child->gameObject().activeSelf_) Deactivate(child->gameObject());
}

// ---- Destruction -----------------------------------------------------------------------------

void Scene::MarkDestroyed(GameObject& object) {
  // BringUp refuses marked components, and Destroy ignores what is already marked.
  object.destroyRequested_ = true;
  for (const auto& component : object.components_)
    component->destroyRequested_ = true;
  for (Transform* child : object.transform_.children_)
    MarkDestroyed(child->gameObject());
}

void Scene::Destroy(GameObject& object, float delay) {
  if (object.destroyRequested_) return;
  // A delayed object is not marked, so it can still be destroyed sooner. Destroyed with delay 2 at
  // time 10 and again without delay at 10.5, it is freed by the second entry; the entry due at 12
  // then finds an empty reference and is skipped.
  if (delay <= 0.0f) MarkDestroyed(object);
  pendingDestroy_.push_back({Ref<Object>(&object), true, clock_.time() + std::max(delay, 0.0f)});
}

void Scene::Destroy(Component& component, float delay) {
  if (component.destroyRequested_) return;
  if (delay <= 0.0f) component.destroyRequested_ = true;
  pendingDestroy_.push_back(
      {Ref<Object>(&component), false, clock_.time() + std::max(delay, 0.0f)});
}

void Scene::FreeDueObjects() {
  // Freeing runs OnDestroy, which may destroy more; keep going until nothing due is left.
  for (int round = 0; round < 64; ++round) {
    std::vector<PendingDestroy> due;
    for (size_t i = 0; i < pendingDestroy_.size();) {
      if (pendingDestroy_[i].dueTime <= clock_.time() + kTimeTolerance || !live()) {
        // Due entries are moved out before anything is freed, because an OnDestroy may call
        // Destroy and grow pendingDestroy_.
        due.push_back(std::move(pendingDestroy_[i]));
        pendingDestroy_.erase(pendingDestroy_.begin() + static_cast<long>(i));
      } else {
        ++i;
      }
    }
    if (due.empty()) return;
    for (PendingDestroy& entry : due) {
      Object* target = entry.target.Get();
      if (!target) continue;
      if (entry.isObject) {
        auto& object = static_cast<GameObject&>(*target);
        MarkDestroyed(object);
        Free(object);
      } else {
        FreeComponent(static_cast<Component&>(*target));
      }
    }
  }
  LogError(
      "Scene: objects destroyed from OnDestroy kept destroying others; some are freed next frame");
}

void Scene::Free(GameObject& object) {
  MarkDestroyed(object);
  if (live() && object.activeInHierarchy()) Deactivate(object);
  // OnDestroy may move objects out of the tree or add new ones. Everything that was in the tree
  // or joined it while it went is freed, so no survivor keeps a freed child and nothing is left
  // under a freed parent.
  std::vector<GameObject*> doomed;
  std::unordered_set<const GameObject*> known;
  CollectDoomed(object, doomed, known, false);
  // `told` counts the members whose OnDestroy has run. If a tree of two gains a child meanwhile,
  // the sweep makes `doomed` three long, the loop tells the third and sweeps again; it ends when a
  // sweep adds nothing.
  for (size_t told = 0; told < doomed.size();) {
    for (; told < doomed.size(); ++told)
      RunOnDestroy(*doomed[told]);
    for (size_t i = 0, count = doomed.size(); i < count; ++i)
      CollectDoomed(*doomed[i], doomed, known, true);
  }
  for (GameObject* member : doomed) {
    const Transform* parent = member->transform_.parent();
    // Only members whose parent survives, or who have none, need unlinking; the others go together
    // with their parent.
    if (!parent || !known.contains(&parent->gameObject())) member->transform_.DetachFromParent();
  }
  for (GameObject* member : doomed) {
    // Read only now, as an earlier removal may have moved this member. The last object fills the
    // gap: freeing B from A, B, C, D gives A, D, C, and D's index becomes 1. `owned` holds the
    // object until the list is consistent again, and only then is it deleted.
    size_t index = member->storageIndex_;
    std::unique_ptr<GameObject> owned = std::move(objects_[index]);
    if (index + 1 != objects_.size()) {
      objects_[index] = std::move(objects_.back());
      objects_[index]->storageIndex_ = index;
    }
    objects_.pop_back();
    owned.reset();
  }
}

void Scene::CollectDoomed(GameObject& top, std::vector<GameObject*>& doomed,
                          std::unordered_set<const GameObject*>& known, bool joining) {
  std::vector<Transform*> stack{&top.transform_};
  while (!stack.empty()) {
    Transform* at = stack.back();
    stack.pop_back();
    GameObject& member = at->gameObject();
    // Children are visited even below a known member, since new ones may have been attached there.
    if (known.insert(&member).second) {
      if (joining) {
        MarkDestroyed(member);
        if (live() && member.activeInHierarchy()) Deactivate(member);
      }
      doomed.push_back(&member);
    }
    for (auto it = at->children_.rbegin(); it != at->children_.rend(); ++it)
      stack.push_back(*it);
  }
}

void Scene::RunOnDestroy(GameObject& object) {
  // By index: an OnDestroy may add a component to its own object.
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& component = *object.components_[i];
    routines_.StopAll(component);
    // A component that never woke gets no OnDestroy. Clearing the flag first keeps it to one call.
    if (component.awoken_) {
      component.awoken_ = false;
      component.OnDestroy();
    }
  }
}

void Scene::FreeComponent(Component& component) {
  component.destroyRequested_ = true;
  BringDown(component);
  routines_.StopAll(component);
  if (component.awoken_) {
    component.awoken_ = false;
    component.OnDestroy();
  }
  GameObject& owner = *component.owner_;
  auto& list = owner.components_;
  // Searched after OnDestroy, which may have changed the list. Erasing deletes the component, so
  // nothing may touch it afterwards.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->get() == &component) {
      list.erase(it);
      owner.ComponentsChanged();
      return;
    }
  }
}

// ---- Frame phases ----------------------------------------------------------------------------

template <class Fn>
void Scene::ForEachLive(LiveList list, Fn&& fn) {
  std::vector<Component*>& members = liveLists_[list];
  ++updateDepth_;
  // Components enabled during the walk join at the end and are reached in the same walk only
  // once started; disabled ones leave a hole that is closed afterwards.
  for (size_t i = 0; i < members.size(); ++i) {
    Component* component = members[i];
    if (component && component->started_) fn(*component);
  }
  // Only the outermost walk closes the holes, as moving entries would make an outer walk skip or
  // repeat some. A, hole, C becomes A, C, and C's slot changes from 2 to 1 so that BringDown still
  // blanks the right entry.
  if (--updateDepth_ == 0) {
    size_t kept = 0;
    for (Component* component : members) {
      if (!component) continue;
      component->listSlots_[list] = static_cast<int>(kept);
      members[kept++] = component;
    }
    members.resize(kept);
  }
}

// A system created during a phase (the first animator enabled from a callback) joins from the
// next phase on; walking a copy keeps the walk valid while the list grows.
std::vector<SceneSystem*> Scene::SystemsSnapshot() const {
  std::vector<SceneSystem*> snapshot;
  snapshot.reserve(systems_.size());
  for (const auto& system : systems_)
    snapshot.push_back(system.get());
  return snapshot;
}

void Scene::RunInput() {
  for (SceneSystem* system : SystemsSnapshot())
    system->OnInput();
}

void Scene::RunFixedStep(float step) {
  // Components that have not had Start are passed over, so a new one gets its first FixedUpdate
  // only after RunStartsAndUpdates has reached it.
  ForEachLive(kFixedUpdating, [](Component& component) { component.FixedUpdate(); });
  for (SceneSystem* system : SystemsSnapshot())
    system->OnFixedStep(step);
}

void Scene::RunStartsAndUpdates() {
  // A Start may enable more components; they start in the next round and still get Update in this
  // frame. The limit keeps an endless chain from hanging the frame, and the rest wait for the next
  // one.
  for (int round = 0; round < 16 && !pendingStart_.empty(); ++round) {
    std::vector<Ref<Component>> starting;
    starting.swap(pendingStart_);
    for (const Ref<Component>& component : starting) {
      // A component disabled before its Start is dropped here and queued again by BringUp. If it
      // was queued twice, started_ stops the second.
      if (!component || !component->live_ || component->started_) continue;
      component->started_ = true;
      component->Start();
    }
  }
  ForEachLive(kUpdating, [](Component& component) { component.Update(); });
}

void Scene::RunRoutinesAndSystems() {
  routines_.ResumeFramePhase();
  for (SceneSystem* system : SystemsSnapshot())
    system->OnFrameUpdate();
}

void Scene::RunLateUpdates() {
  ForEachLive(kLateUpdating, [](Component& component) { component.LateUpdate(); });
  for (SceneSystem* system : SystemsSnapshot())
    system->OnLateUpdate();
}

void Scene::RunEndOfFrame() {
  routines_.ResumeEndOfFramePhase();
  for (SceneSystem* system : SystemsSnapshot())
    system->OnEndOfFrame();
  // Last, so that routines and systems can still use the destroyed objects during this frame.
  FreeDueObjects();
}

void Scene::RunCoveredInput() {
  for (SceneSystem* system : SystemsSnapshot())
    if (system->RunsWhenCovered()) system->OnInput();
}

void Scene::RunCoveredSystems() {
  for (SceneSystem* system : SystemsSnapshot())
    if (system->RunsWhenCovered()) system->OnFrameUpdate();
}

void Scene::RunCoveredLateUpdates() {
  ForEachLive(kLateUpdating, [](Component& component) {
    if (component.UpdatesWhenCovered()) component.LateUpdate();
  });
  for (SceneSystem* system : SystemsSnapshot())
    if (system->RunsWhenCovered()) system->OnLateUpdate();
}

// Neither resumes routines nor frees objects: whatever was destroyed under an overlay waits for
// the next RunEndOfFrame.
void Scene::RunCoveredEndOfFrame() {
  for (SceneSystem* system : SystemsSnapshot())
    if (system->RunsWhenCovered()) system->OnEndOfFrame();
}

void Scene::SendApplicationPause(bool paused) {
  // Walks the list of all live components, since a type without frame operations is in no other;
  // those still waiting for Start are not told.
  ForEachLive(kAllLive, [paused](Component& component) { component.OnApplicationPause(paused); });
}

void Scene::SendApplicationQuit() {
  ForEachLive(kAllLive, [](Component& component) { component.OnApplicationQuit(); });
}

}  // namespace engine
