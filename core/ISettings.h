#pragma once

namespace BaseCore {

// A settings group that may keep values in the preference store.
class ISettings {
 public:
  virtual ~ISettings() = default;
  virtual void Save() = 0;
  virtual void Load() = 0;
  virtual void Reset() = 0;
};

}  // namespace BaseCore
