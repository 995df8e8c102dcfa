#pragma once

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/game_object.h"
#include "engine/core/scene_system.h"
#include "engine/math/random.h"
#include "engine/routine/routine_scheduler.h"

namespace engine {

// A live scene runs the lifecycle of its components; a storage scene only holds object trees
// (loaded templates) that are copied into live scenes and never run.
enum class SceneMode { Live, Storage };

// Owns the objects of one world, their clocks, the random source, the routines and the
// scene systems, and runs the frame phases the application loop calls.
class Scene {
 public:
  explicit Scene(SceneMode mode = SceneMode::Live, uint64_t seed = 0);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  bool live() const { return mode_ == SceneMode::Live; }
  Clock& clock() { return clock_; }
  Random& random() { return random_; }
  RoutineScheduler& routines() { return routines_; }

  GameObject& CreateObject(std::string name, Transform* parent = nullptr);
  // A copy of `original` (from any scene, e.g. a loaded template) with all its children and
  // components. References inside the copied tree point into the copy; the copy's name gets
  // "(Clone)". Active components are awake and enabled when this returns.
  GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr,
                          bool worldPositionStays = false);
  GameObject& Instantiate(const GameObject& original, glm::vec3 position, glm::quat rotation,
                          Transform* parent = nullptr);
  // The copy's component of the same type as `original`.
  template <class T>
  requires std::is_base_of_v<Component, T> T& Instantiate(const T& original,
                                                          Transform* parent = nullptr) {
    GameObject& copy = Instantiate(original.gameObject(), parent);
    return *copy.GetComponent<T>();
  }

  // Marks the object (with its children) or the component now and frees it at the end of the
  // frame, or after `delay` seconds of game time.
  void Destroy(GameObject& object, float delay = 0.0f);
  void Destroy(Component& component, float delay = 0.0f);

  const std::vector<Transform*>& roots() const { return roots_; }
  // The first object with this name among all objects (active ones unless asked otherwise).
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    for (Transform* root : roots_)
      if (T* found = root->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> found;
    for (Transform* root : roots_) {
      auto more = root->gameObject().GetComponentsInChildren<T>(includeInactive);
      found.insert(found.end(), more.begin(), more.end());
    }
    return found;
  }
  size_t objectCount() const { return objects_.size(); }

  template <class T>
  T& GetSystem() {
    auto it = systemIndex_.find(typeid(T));
    if (it != systemIndex_.end()) return static_cast<T&>(*it->second);
    auto system = std::make_unique<T>(*this);
    T& added = *system;
    systemIndex_[typeid(T)] = system.get();
    systems_.push_back(std::move(system));
    std::stable_sort(systems_.begin(), systems_.end(),
                     [](const auto& a, const auto& b) { return a->Order() < b->Order(); });
    return added;
  }
  template <class T>
  T* FindSystem() const {
    auto it = systemIndex_.find(typeid(T));
    return it == systemIndex_.end() ? nullptr : static_cast<T*>(it->second);
  }

  // Frame phases, in the order the application loop calls them.
  void RunInput();
  void RunFixedStep(float step);  // FixedUpdate of components, then the systems' step
  void RunStartsAndUpdates();
  void RunRoutinesAndSystems();
  void RunLateUpdates();
  void RunEndOfFrame();  // end-of-frame routines, systems, then frees destroyed objects
  void SendApplicationPause(bool paused);
  void SendApplicationQuit();

  // A platform overlay (a full-screen ad) goes over the game, as a phone's ad SDK puts its own
  // screen over the app, and later goes away. While one is up the application runs covered
  // frames: real time passes, game time does not, and only the systems and components that
  // belong to the overlay run (RunsWhenCovered, UpdatesWhenCovered). Overlays may nest.
  void Cover() { ++covers_; }
  void Uncover() {
    if (covers_ > 0) --covers_;
  }
  bool covered() const { return covers_ > 0; }
  // The phases of a covered frame, in this order.
  void RunCoveredInput();
  void RunCoveredSystems();
  void RunCoveredLateUpdates();
  void RunCoveredEndOfFrame();

 private:
  friend class GameObject;
  friend class Transform;
  friend class Component;

  GameObject& NewObject(std::string name);
  GameObject& CopyTree(const GameObject& original, Transform* parent, CloneMap& map,
                       std::vector<std::pair<const Component*, Component*>>& components);
  void AddRoot(Transform& transform) { roots_.push_back(&transform); }
  void RemoveRoot(Transform& transform);
  // Lifecycle.
  void Activate(GameObject& object);    // became active in the hierarchy
  void Deactivate(GameObject& object);  // stopped being active in the hierarchy
  void ComponentAttached(Component& component);
  void BringUp(Component& component);
  void BringDown(Component& component);
  void MarkDestroyed(GameObject& object);
  void FreeDueObjects();
  void Free(GameObject& object);
  // Appends `top` and those of its descendants that `known` lacks; `joining` marks them
  // destroyed and takes them out of play first (they joined a tree on its way out).
  void CollectDoomed(GameObject& top, std::vector<GameObject*>& doomed,
                     std::unordered_set<const GameObject*>& known, bool joining);
  void RunOnDestroy(GameObject& object);
  void FreeComponent(Component& component);
  // The lists of live components: every one (for pause and quit), then those whose type has
  // FixedUpdate, Update, LateUpdate; each in the order the components came alive.
  enum LiveList { kAllLive, kFixedUpdating, kUpdating, kLateUpdating, kLiveListCount };
  template <class Fn>
  void ForEachLive(LiveList list, Fn&& fn);
  std::vector<SceneSystem*> SystemsSnapshot() const;

  struct PendingDestroy {
    Ref<Object> target;
    bool isObject;
    double dueTime;
  };

  SceneMode mode_;
  int covers_ = 0;
  Clock clock_;
  Random random_;
  RoutineScheduler routines_;
  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Transform*> roots_;
  std::array<std::vector<Component*>, kLiveListCount> liveLists_;
  std::vector<Ref<Component>> pendingStart_;
  std::vector<PendingDestroy> pendingDestroy_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::unordered_map<std::type_index, SceneSystem*> systemIndex_;
  int updateDepth_ = 0;
};

}  // namespace engine
