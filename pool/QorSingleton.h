#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"

namespace SimplePool {

// Gives a component type one global instance: the first of its kind to wake. A later one logs
// an error and stays an ordinary component. T derives from QorSingleton<T> and is registered
// (its kTypeName names it in the error). The instance reads as none once it is destroyed.
template <class T>
class QorSingleton : public engine::Component {
 public:
  static T* Instance() { return _instance.Get(); }
  static bool IsInstantiated() { return _instance.Get() != nullptr; }

 protected:
  void Awake() override {
    if (T* first = _instance.Get()) {
      engine::LogError("[" + std::string(T::kTypeName) + "] '" + gameObject().name() +
                       "' trying to instantiate a second instance of singleton class previously "
                       "created in '" +
                       first->gameObject().name() + "'");
      return;
    }
    _instance = static_cast<T*>(this);
  }

  void OnDestroy() override {
    if (_instance.Get() == this) _instance = nullptr;
  }

 private:
  static inline engine::Ref<T> _instance;
};

}  // namespace SimplePool
