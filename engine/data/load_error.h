#pragma once

#include <stdexcept>
#include <string>

namespace engine {

// Thrown inside the loader only: it unwinds a whole load (with every nested file) to the store's
// public call, which turns it into a Result. The text already names the file and the pointer.
class AssetLoadError : public std::runtime_error {
 public:
  explicit AssetLoadError(const std::string& text) : std::runtime_error(text) {}
};

// "<file>: <pointer>: <message>", or "<file>: <message>" when the problem is the whole file.
inline std::string LocatedMessage(const std::string& file, const std::string& pointer,
                                  const std::string& message) {
  return pointer.empty() ? file + ": " + message : file + ": " + pointer + ": " + message;
}

}  // namespace engine
