/*
 * Flattens built-in shapes and mesh assets into the plain vertex lists that MeshPass uploads.
 */
#include "engine/window/primitive_meshes.h"

#include "engine/render/primitive_shapes.h"

namespace engine {

MeshData BuildPrimitiveMesh(PrimitiveMesh primitive) {
  MeshData data;
  for (const ShapeVertex& vertex : BuildPrimitiveShape(primitive))
    data.push_back(MeshVertex{vertex.position, vertex.normal, vertex.uv});
  return data;
}

MeshData BuildAssetMesh(const Mesh& mesh) {
  MeshData data;
  data.reserve(mesh.indices().size());
  // Shared vertices are repeated for each index, so a quad of 4 vertices and 6 indices gives 6.
  // Positions and normals must cover every index; absent UVs or colours leave the defaults.
  for (uint32_t index : mesh.indices()) {
    MeshVertex vertex;
    vertex.position = mesh.positions()[index];
    vertex.normal = mesh.normals()[index];
    if (!mesh.uvs().empty()) vertex.uv = mesh.uvs()[index];
    if (mesh.skinned()) vertex.bone = static_cast<float>(mesh.boneIndices()[index]);
    if (!mesh.colors().empty()) vertex.color = mesh.colors()[index];
    data.push_back(vertex);
  }
  return data;
}

}  // namespace engine
