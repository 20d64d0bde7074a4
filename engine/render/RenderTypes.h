#pragma once

namespace engine::render {

/// Registers the render components (Camera, Light, MeshFilter, MeshRenderer, SpriteRenderer)
/// with the type registry and the asset loaders for textures, sprites, meshes, models and
/// materials with the asset database. The app calls it at start-up; calling it again is harmless.
///
/// Asset files:
///   Texture, Sprite  .png / .jpg (a sprite is the whole image, centred pivot, 100 px per unit)
///   Mesh, Model      .glb / .gltf (a Mesh field gets the model's meshes merged into one)
///   Material         .mat.json:
///     { "shading": "Lit" | "Unlit", "blend": "Opaque" | "Transparent" | "Additive",
///       "renderQueue": 2000, "castShadows": true, "doubleSided": false,
///       "shader": "Standard" | "Sway",
///       "properties": { "_BaseColor": [1, 0.5, 0, 1], "_Smoothness": 0.3,
///                       "_MainTex": "textures/wood" } }
///     colours and vectors as [r, g, b, a] or "#rrggbb[aa]", floats as numbers, textures as
///     content paths ("_MainTex_ST": [2, 2, 0, 0] repeats the texture twice each way).
void RegisterTypes();

}  // namespace engine::render
