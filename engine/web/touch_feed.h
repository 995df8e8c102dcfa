#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

namespace engine {

class Input;

// The page's touches and mouse as the engine's pointer input, in canvas pixels with the origin
// at the bottom-left. The page numbers touches with identifiers of its own; they become small
// finger ids, the lowest one free, as phones number them. The first finger down also drives the
// mouse state, so the game reads the same pointer whether it is touched or clicked.
class TouchFeed {
 public:
  void Down(long identifier, glm::vec2 point, Input& input);
  void Move(long identifier, glm::vec2 point, Input& input);
  // A cancelled touch (the browser took it for a gesture) ends as a lifted one.
  void Up(long identifier, glm::vec2 point, bool cancelled, Input& input);

 private:
  struct Finger {
    long identifier;
    int id;
  };
  std::optional<int> Find(long identifier) const;

  std::vector<Finger> fingers_;
  std::optional<int> mouseFinger_;
};

}  // namespace engine
