// Materials, property blocks and renderers' material copies.
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/render/MeshRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class MaterialTest : public ::testing::Test {
protected:
    // The runtime is one shared instance, so it is reset both before and after each test. Objects
    // made by CreatePrimitive in one test then cannot show up in the next.
    void SetUp() override { Runtime::Get().Reset(); }
    void TearDown() override { Runtime::Get().Reset(); }
};

TEST_F(MaterialTest, BuiltInDefaultsAliasesAndKinds) {
    Material m;
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(1.0f));
    // Default emission is black with alpha 1, which differs from the all-zero colour that a
    // mismatched read falls back to further down.
    EXPECT_EQ(m.GetColor("_EmissionColor"), Color(0, 0, 0, 1));
    EXPECT_FLOAT_EQ(m.GetFloat("_Dither"), 0.0f);
    EXPECT_TRUE(m.HasProperty("_EmissionColor"));
    EXPECT_FALSE(m.HasProperty("_Unknown"));

    m.SetColor("_Color", Color(0.5f));  // alias of _BaseColor
    EXPECT_EQ(m.GetColor("_BaseColor"), Color(0.5f));
    m.SetFloat("_HeightFx", 2.5f);      // custom effect properties are kept
    EXPECT_TRUE(m.HasProperty("_HeightFx"));
    EXPECT_FLOAT_EQ(m.GetFloat("_HeightFx"), 2.5f);
    // Reading a name as another kind gives the fallback, not a reinterpretation.
    EXPECT_EQ(m.GetColor("_HeightFx"), Color(0.0f));
    Matrix4 mat(2.0f);
    m.SetMatrix("_Fx", mat);
    EXPECT_EQ(m.GetMatrix("_Fx"), mat);
}

TEST_F(MaterialTest, PropertyBlockIsCopiedAndReplacedWhole) {
    GameObject* go = CreatePrimitive(PrimitiveType::Cube);
    auto* r = go->GetComponent<MeshRenderer>();
    auto shared = std::make_shared<Material>("Shared");
    r->SetSharedMaterial(shared);

    MaterialPropertyBlock block;
    // GetPropertyBlock fills the caller's block instead of returning one. With nothing set on the
    // renderer, the result is an empty block.
    r->GetPropertyBlock(block);
    EXPECT_TRUE(block.isEmpty());
    // Unset colours read as transparent black (callers treat that as "no colour yet").
    EXPECT_EQ(block.GetColor("_BaseColor"), Color(0.0f));

    block.SetColor("_BaseColor", Color(1, 0, 0, 1));
    block.SetFloat("_Dither", 0.25f);
    r->SetPropertyBlock(block);
    block.SetColor("_BaseColor", Color(0, 1, 0, 1));  // the renderer kept its own copy
    MaterialPropertyBlock read;
    r->GetPropertyBlock(read);
    EXPECT_EQ(read.GetColor("_BaseColor"), Color(1, 0, 0, 1));
    EXPECT_FLOAT_EQ(read.GetFloat("_Dither"), 0.25f);

    // A fresh block replaces the old one: names it lacks fall back to the material.
    MaterialPropertyBlock fresh;
    fresh.SetColor("_EmissionColor", Color(0, 0, 1, 1));
    r->SetPropertyBlock(fresh);
    // `read` still holds red and 0.25 from the earlier read. The two false checks below therefore
    // show both that the renderer dropped the old block and that this call overwrites its argument
    // rather than merging into it.
    r->GetPropertyBlock(read);
    EXPECT_FALSE(read.HasProperty("_BaseColor"));
    EXPECT_FALSE(read.HasProperty("_Dither"));
    EXPECT_TRUE(read.HasProperty("_EmissionColor"));

    // Setting an empty block counts as having none, so this is the way to clear a renderer's
    // overrides.
    r->SetPropertyBlock(MaterialPropertyBlock{});
    EXPECT_FALSE(r->HasPropertyBlock());
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color(1.0f)) << "blocks never touch the shared material";
}

TEST_F(MaterialTest, RendererMaterialIsAPrivateCopyMadeOnce) {
    auto shared = std::make_shared<Material>("Shared");
    shared->SetColor("_BaseColor", Color(0.2f, 0.4f, 0.6f, 1));
    GameObject* a = CreatePrimitive(PrimitiveType::Cube, "A", nullptr, shared);
    GameObject* b = CreatePrimitive(PrimitiveType::Cube, "B", nullptr, shared);
    auto* ra = a->GetComponent<MeshRenderer>();
    auto own = ra->material();
    EXPECT_NE(own, shared);
    // The first material() call makes the copy and later calls return that same pointer. A fresh
    // copy per call would lose the edits made through `own`.
    EXPECT_EQ(ra->material(), own);
    EXPECT_EQ(own->GetColor("_BaseColor"), shared->GetColor("_BaseColor"));
    own->SetColor("_BaseColor", Color(1, 0, 0, 1));
    EXPECT_EQ(shared->GetColor("_BaseColor"), Color(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial(), shared);
    // Changing the shared asset changes every renderer still using it.
    shared->SetColor("_EmissionColor", Color(1));
    EXPECT_EQ(b->GetComponent<MeshRenderer>()->sharedMaterial()->GetColor("_EmissionColor"), Color(1));
}

TEST_F(MaterialTest, RenderersRegisterWhileActiveAndEnabled) {
    GameObject* go = CreatePrimitive(PrimitiveType::Sphere);
    auto* r = go->GetComponent<MeshRenderer>();
    // The lambda fetches the list again on each call, so every check sees the registration as it
    // stands after the latest change.
    auto listed = [&] {
        const auto& all = Renderer::All();
        return std::find(all.begin(), all.end(), r) != all.end();
    };
    EXPECT_TRUE(listed());
    go->SetActive(false);
    EXPECT_FALSE(listed());
    // The object is made active again before the component is disabled, so each of the two
    // switches is shown to unlist the renderer by itself.
    go->SetActive(true);
    r->SetEnabled(false);
    EXPECT_FALSE(listed());
    r->SetEnabled(true);
    EXPECT_TRUE(listed());
    // The sphere primitive has diameter 1 and the object is unscaled, so its world bounds are 1
    // wide.
    EXPECT_NEAR(r->WorldBounds().Size().x, 1.0f, 1e-5f);
}

}  // namespace
