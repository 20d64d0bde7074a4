#pragma once
// Holds the mesh a MeshRenderer on the same object draws.
#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <string>

namespace engine {

class MeshFilter final : public Component {
public:
    const char* TypeName() const override { return "MeshFilter"; }
    static void RegisterType();
    /// The mesh; a scene file may name a built-in one instead ("_primitive": "Sphere").
    const std::shared_ptr<Mesh>& mesh() const;
    void SetMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }
    const std::shared_ptr<Mesh>& sharedMesh() const { return _mesh; }
    void SetSharedMesh(std::shared_ptr<Mesh> mesh) { _mesh = std::move(mesh); }

private:
    mutable std::shared_ptr<Mesh> _mesh;
    std::string _primitive;
};

}  // namespace engine
