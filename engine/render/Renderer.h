#pragma once
// Base of components that draw something in the world: materials, a per-renderer property
// block, shadow flags and the world bounds used for culling and transparent sorting.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>
#include <vector>

namespace engine {

class Renderer : public Component {
public:
    /// Enabled renderers whose objects are active, in enable order.
    static const std::vector<Renderer*>& All();

    const char* TypeName() const override { return "Renderer"; }
    static void RegisterType();

    /// The first material (shared; changing it changes every user).
    std::shared_ptr<Material> sharedMaterial() const;
    void SetSharedMaterial(std::shared_ptr<Material> m);
    const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return _materials; }
    void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
    /// This renderer's own copy of its first material, made on first use.
    std::shared_ptr<Material> material();

    /// Copies the block in; an empty block removes the overrides.
    void SetPropertyBlock(const MaterialPropertyBlock& block);
    /// Copies the current overrides out (an empty block when none are set).
    void GetPropertyBlock(MaterialPropertyBlock& out) const;
    bool HasPropertyBlock() const { return !_block.Empty(); }
    const MaterialPropertyBlock& PropertyBlock() const { return _block; }

    bool CastShadows() const { return _castShadows; }
    void SetCastShadows(bool on) { _castShadows = on; }
    bool ReceiveShadows() const { return _receiveShadows; }
    void SetReceiveShadows(bool on) { _receiveShadows = on; }
    /// Among transparent renderers, higher orders draw later (on top) before distance sorting.
    int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    /// World-space box around what this renderer draws.
    virtual Bounds WorldBounds() const = 0;
    bool IsVisible() const { return IsActiveAndEnabled(); }

protected:
    void OnEnable() override;
    void OnDisable() override;

    std::vector<std::shared_ptr<Material>> _materials;
    bool _ownsMaterialCopy = false;
    MaterialPropertyBlock _block;
    bool _castShadows = true;
    bool _receiveShadows = true;
    int _sortingOrder = 0;
    int _slot = -1;
};

}  // namespace engine
