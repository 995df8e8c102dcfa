#include "engine/render/renderer.h"

namespace engine {

Material* Renderer::sharedMaterial() const {
  return materials_.empty() ? nullptr : materials_.front().Get();
}

void Renderer::SetSharedMaterial(Material* material) {
  if (materials_.empty()) {
    materials_.emplace_back(material);
  } else {
    materials_.front() = MaterialSlot(material);
  }
  if (!ownCopy_.empty()) ownCopy_.front() = false;
}

std::vector<Material*> Renderer::sharedMaterials() const {
  std::vector<Material*> shared;
  for (const MaterialSlot& slot : materials_)
    shared.push_back(slot.Get());
  return shared;
}

void Renderer::SetSharedMaterials(const std::vector<Material*>& materials) {
  materials_.assign(materials.begin(), materials.end());
  ownCopy_.clear();
}

Material& Renderer::OwnCopy(size_t index) {
  if (ownCopy_.size() < materials_.size()) ownCopy_.resize(materials_.size(), false);
  MaterialSlot& slot = materials_[index];
  if (ownCopy_[index] && slot) return *slot.Get();
  std::shared_ptr<Material> copy = slot ? slot.Get()->Clone() : Material().Clone();
  slot = MaterialSlot(copy.get());
  ownCopy_[index] = true;
  return *copy;
}

Material& Renderer::material() {
  if (materials_.empty()) materials_.emplace_back();
  return OwnCopy(0);
}

std::vector<Material*> Renderer::materials() {
  std::vector<Material*> copies;
  for (size_t i = 0; i < materials_.size(); ++i)
    copies.push_back(&OwnCopy(i));
  return copies;
}

}  // namespace engine
