// Every field kind from data, from code, and through a copy; bases; transform types.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "tests/engine/data/DataTestSupport.h"

namespace vl::test {
namespace {

using ::testing::ElementsAre;

// Gives each field kind of Everything a value. Ids are local to the file: 1 is the root, 2 is this
// component, 10 the child, 11 its Probe and 12 the Pinger. The references to 10, 11 and 12 stand
// before the entries that define them, so loading has to handle forward references. The value of
// "big" is 2^53 + 1, which a double would round to 9007199254740992, and "count" is the lowest
// 32-bit integer.
constexpr const char* kEverything = R"({
  "name": "Root", "id": 1,
  "components": [
    {"type": "Everything", "id": 2, "fields": {
      "flag": true, "count": -2147483648, "big": 9007199254740993, "ratio": 0.25, "precise": 0.1,
      "label": "Xin chào", "mood": "Sleepy",
      "v2": [1, 2], "v3": {"x": 1, "z": 3}, "v4": [1, 2, 3, 4], "rot": [0, 90, 0],
      "tint": "#FF000080", "mask": ["Default", "Ground"], "ints": [3, 1, 2],
      "waves": [{"count": 2, "delay": 0.5, "names": ["a", "b"]}, {}],
      "wave": {"count": 7},
      "target": 10, "probe": 11, "probes": [11, null, {"id": 1, "path": "Child"}],
      "anchor": 1, "ping": 12, "spawn": "Props/Coin", "tuning": "Config/Tuning",
      "grid": [[1, 2], [], [3]]
    }},
    {"type": "Pinger", "id": 12, "fields": {"pong": 42}}
  ],
  "children": [{"name": "Child", "id": 10, "components": [{"type": "Probe", "id": 11, "fields": {"order": 5}}]}]
})";

class Fields : public DataTest {
protected:
    void SetUp() override {
        // The base creates the temporary folder, so it has to run before the first write. The
        // record is written because the main template names it, and a missing record is a load
        // error.
        DataTest::SetUp();
        WriteTemplate("Props/Coin", R"({"name": "Coin"})");
        Write("Config/Tuning.json", R"({"$type": "Tuning", "key": "k", "speed": 2.5, "steps": [1, 2]})");
        WriteTemplate("Everything", kEverything);
    }
};

// Loads the template and compares the fields one by one, covering plain values, nested structs and
// lists, references and shared assets.
TEST_F(Fields, DataSetsEveryKind) {
    GameObject* go = Instantiate(Resources::LoadTemplate("Everything"));
    ASSERT_NE(go, nullptr);
    auto* e = go->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    GameObject* child = go->transform()->GetChild(0)->gameObject();
    auto* probe = child->GetComponent<Probe>();

    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, INT32_MIN);
    EXPECT_EQ(e->big, 9007199254740993LL);  // past a double's integers: read as an integer
    EXPECT_FLOAT_EQ(e->ratio, 0.25f);
    EXPECT_DOUBLE_EQ(e->precise, 0.1);
    EXPECT_EQ(e->label, "Xin chào");
    EXPECT_EQ(e->mood, Mood::Sleepy);
    EXPECT_EQ(e->v2, Vector2(1, 2));
    // The data gives x and z by name; the y it leaves out stays 0.
    EXPECT_EQ(e->v3, Vector3(1, 0, 3));
    EXPECT_EQ(e->v4, Vector4(1, 2, 3, 4));
    // Compares the angle between the rotations, since a quaternion and its negative are the same
    // rotation and the components carry rounding.
    EXPECT_LT(Quaternion::Angle(e->rot, Quaternion::Euler(0, 90, 0)), 1e-3f);
    EXPECT_FLOAT_EQ(e->tint.r, 1.f);
    // The fourth byte of the colour is alpha: 0x80 is 128, out of 255.
    EXPECT_NEAR(e->tint.a, 128.f / 255.f, 1e-6f);
    EXPECT_EQ(e->mask.value, (1u << 0) | (1u << 8));
    EXPECT_THAT(e->ints, ElementsAre(3, 1, 2));
    ASSERT_EQ(e->waves.size(), 2u);
    EXPECT_EQ(e->waves[0].count, 2);
    EXPECT_THAT(e->waves[0].names, ElementsAre("a", "b"));
    EXPECT_EQ(e->waves[1].count, 0);  // an empty object keeps the defaults
    EXPECT_EQ(e->wave.count, 7);
    EXPECT_EQ(e->target.get(), child);
    EXPECT_EQ(e->probe.get(), probe);
    ASSERT_EQ(e->probes.size(), 3u);
    EXPECT_EQ(e->probes[0].get(), probe);
    EXPECT_EQ(e->probes[1].get(), nullptr);
    EXPECT_EQ(e->probes[2].get(), probe);  // an object reference gives its first Probe
    // Id 1 names the object, and a field that wants a Transform gets that object's transform.
    EXPECT_EQ(e->anchor.get(), go->transform());
    // The field's type is an interface, so the reference has to reach the IPing part of the Pinger
    // with id 12.
    ASSERT_TRUE(e->ping);
    EXPECT_EQ(e->ping->Ping(), 42);
    ASSERT_NE(e->spawn, nullptr);
    // The field holds the template itself, ready to instantiate, not an object in the scene.
    EXPECT_EQ(e->spawn->name(), "Coin");
    ASSERT_NE(e->tuning, nullptr);
    EXPECT_FLOAT_EQ(e->tuning->speed, 2.5f);
    EXPECT_THAT(e->tuning->steps, ElementsAre(1, 2));
    // The empty inner list is kept as an element, so the outer size stays 3.
    EXPECT_THAT(e->grid, ElementsAre(ElementsAre(1, 2), ElementsAre(), ElementsAre(3)));
}

TEST_F(Fields, FieldsTheFileDoesNotNameKeepTheirDefaults) {
    WriteTemplate("Sparse", R"({"components": [{"type": "Everything", "fields": {"count": 3}}]})");
    // The typed form returns the component on the new root, or null when nothing could be made.
    auto* e = Instantiate<Everything>(Resources::LoadTemplate("Sparse"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->label, "default");
    EXPECT_EQ(e->mood, Mood::Calm);
    EXPECT_TRUE(e->ints.empty());
    EXPECT_EQ(e->tuning, nullptr);
}

// Covers the alternative spellings: mood 1 is Angry by value, three colour numbers leave alpha at
// 1, mask -1 sets all 32 bits, and a rotation given as an object takes 0 for the angles it omits.
TEST_F(Fields, EnumsAcceptNumbersAndColoursArrays) {
    WriteTemplate("Nums", R"({"components": [{"type": "Everything", "fields": {"mood": 1, "tint": [0, 0.5, 1],
                              "mask": -1, "rot": {"y": 180}}}]})");
    auto* e = Instantiate<Everything>(Resources::LoadTemplate("Nums"));
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->mood, Mood::Angry);
    EXPECT_EQ(e->tint, Color(0, 0.5f, 1, 1));
    EXPECT_EQ(e->mask.value, 0xFFFFFFFFu);
    EXPECT_LT(Quaternion::Angle(e->rot, Quaternion::Euler(0, 180, 0)), 1e-3f);
}

// Copies an object that is already live. References into the copied hierarchy must point at the
// copy's own parts, while references to anything outside it keep their target.
TEST_F(Fields, CopyOfALiveObjectKeepsEveryValueAndMovesInnerReferences) {
    GameObject* original = Instantiate(Resources::LoadTemplate("Everything"));
    ASSERT_NE(original, nullptr);
    GameObject* outside = GameObject::Create("Outside");
    auto* outsideProbe = outside->AddComponent<Probe>();
    auto* src = original->GetComponent<Everything>();
    // Appended as the fourth entry, after the three from the file, so index 3 is the outside
    // reference checked below.
    src->probes.push_back(Ref<Probe>(outsideProbe));
    src->count = 99;  // a value set in code after loading is copied too

    GameObject* copy = Instantiate(original);
    ASSERT_NE(copy, nullptr);
    // Each instantiation adds a suffix: loading made "Root(Clone)", and copying that adds another.
    EXPECT_EQ(copy->name(), "Root(Clone)(Clone)");
    auto* e = copy->GetComponent<Everything>();
    ASSERT_NE(e, nullptr);
    GameObject* child = copy->transform()->GetChild(0)->gameObject();
    EXPECT_EQ(e->count, 99);
    EXPECT_EQ(e->big, src->big);
    EXPECT_EQ(e->label, src->label);
    EXPECT_EQ(e->waves[0].names, src->waves[0].names);
    EXPECT_EQ(e->tint, src->tint);
    // Had the reference been copied as it stood, this would be the original's child, and changing
    // the copy would change the original.
    EXPECT_EQ(e->target.get(), child);
    EXPECT_EQ(e->probe.get(), child->GetComponent<Probe>());
    EXPECT_EQ(e->probes[2].get(), child->GetComponent<Probe>());
    EXPECT_EQ(e->probes[3].get(), outsideProbe);  // outside the copied hierarchy: kept
    EXPECT_EQ(e->anchor.get(), copy->transform());
    EXPECT_EQ(e->ping->Ping(), 42);
    // Pinger inherits from both Component and IPing, so the cast picks the interface part before
    // the addresses are compared.
    EXPECT_EQ(e->ping.get(), static_cast<IPing*>(copy->GetComponent<Pinger>()));
    EXPECT_EQ(e->spawn, src->spawn);  // assets are shared, not copied
    EXPECT_EQ(e->tuning, src->tuning);
    EXPECT_EQ(child->GetComponent<Probe>()->order, 5);
}

// With two components of one type on the object, the result has to be the counterpart of the one
// passed in; order 2 tells it from the first. The given position replaces the source's (1,2,3).
TEST_F(Fields, CopyOfAComponentReturnsTheCopysMatchingComponent) {
    GameObject* go = GameObject::Create("Solo");
    go->AddComponent<Probe>()->order = 1;
    auto* second = go->AddComponent<Probe>();
    second->order = 2;
    go->transform()->set_position({1, 2, 3});
    Probe* copy = Instantiate(second, Vector3(5, 0, 0), Quaternion::identity);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, second);
    EXPECT_EQ(copy->order, 2);
    EXPECT_EQ(copy->transform()->position(), Vector3(5, 0, 0));
}

TEST_F(Fields, CopyLeavesOutUnregisteredComponentsWithAnError) {
    // A type local to this test that is not registered, so the engine has no field list or factory
    // for it.
    struct Unregistered : Component {};
    GameObject* go = GameObject::Create("Mixed");
    go->AddComponent<Unregistered>();
    go->AddComponent<Probe>();
    LogCapture log;
    GameObject* copy = Instantiate(go);
    ASSERT_NE(copy, nullptr);
    // The source has three components. The unregistered one is dropped and the rest of the copy
    // still succeeds.
    EXPECT_EQ(copy->components().size(), 2u);  // transform and Probe
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not registered and was not copied"));
}

// Needs just the registry, so it uses a plain TEST with no engine reset and no assets folder.
TEST(Registry, DerivedTypeIncludesBaseFieldsFirstAndReplacesShadowedOnes) {
    const ComponentInfo* info = ComponentRegistry::Find("DerivedProbe");
    ASSERT_NE(info, nullptr);
    // Field order is part of the check: the base contributes hp and title, the derived title
    // replaces the base's, and speed follows.
    std::vector<std::string> names;
    for (const FieldInfo& f : info->fields.fields) names.push_back(f.name);
    EXPECT_THAT(names, ElementsAre("hp", "title", "speed"));
    EXPECT_EQ(ComponentRegistry::Find("ProbeBase")->create, nullptr);  // abstract
    EXPECT_TRUE(ComponentRegistry::Find("ProbeBase")->isAbstract);
}

TEST_F(Fields, BaseFieldsAreSetThroughTheDerivedType) {
    WriteTemplate(
        "D",
        R"({"components": [{"type": "DerivedProbe", "fields": {"hp": 9, "title": "mine", "speed": 2}}]})");
    auto* d = Instantiate<DerivedProbe>(Resources::LoadTemplate("D"));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->hp, 9);
    EXPECT_EQ(d->title, "mine");
    // The derived member hides the base's, so the cast is needed to read the other one. The JSON
    // key "title" reached the derived member and left this at its default.
    EXPECT_EQ(static_cast<ProbeBase*>(d)->title, "base");
    EXPECT_FLOAT_EQ(d->speed, 2.f);
}

// A registered type derived from Transform takes the place of the object's ordinary transform.
// FakeRect is listed after Everything, yet Everything's anchor must already refer to it, so the
// replacement cannot wait for its turn in the list.
TEST_F(Fields, TransformTypeReplacesTheTransformBeforeOtherComponents) {
    EXPECT_TRUE(ComponentRegistry::Find("FakeRect")->isTransform);
    WriteTemplate("Panel", R"({"name": "Panel", "transform": {"position": [1, 2, 3], "id": 4},
        "components": [{"type": "Everything", "fields": {"anchor": 4}},
                       {"type": "FakeRect", "fields": {"anchorMin": [0.5, 0.5]}}],
        "children": [{"name": "Label"}]})");
    GameObject* go = Instantiate(Resources::LoadTemplate("Panel"));
    ASSERT_NE(go, nullptr);
    auto* rect = dynamic_cast<FakeRect*>(go->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin, Vector2(0.5f, 0.5f));
    EXPECT_EQ(rect->sizeDelta, Vector2(100, 100));
    // The pose comes from the "transform" key, not from the component entry, and has to survive
    // the change of type.
    EXPECT_EQ(rect->localPosition(), Vector3(1, 2, 3));
    // Id 4 was given under the "transform" key and resolves to the replacement.
    EXPECT_EQ(go->GetComponent<Everything>()->anchor.get(), rect);
    ASSERT_EQ(rect->childCount(), 1);
    // Children have to hang from the replacement, or they would be attached to a transform the
    // object no longer has.
    EXPECT_EQ(rect->GetChild(0)->parent(), rect);
    // A copy keeps the transform type and its fields.
    GameObject* copy = Instantiate(go);
    auto* copyRect = dynamic_cast<FakeRect*>(copy->transform());
    ASSERT_NE(copyRect, nullptr);
    EXPECT_EQ(copyRect->anchorMin, Vector2(0.5f, 0.5f));
    EXPECT_EQ(copy->GetComponent<Everything>()->anchor.get(), copyRect);
}

TEST_F(Fields, ObjectsKeepNameTagLayerActivityAndPose) {
    WriteTemplate("Props", R"({"name": "Crate", "tag": "Enemy", "layer": "Ground", "static": true,
        "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
        "children": [{"name": "Off", "active": false, "layer": 4}]})");
    GameObject* go = Instantiate(Resources::LoadTemplate("Props"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name(), "Crate(Clone)");
    EXPECT_EQ(go->tag(), "Enemy");
    // "Ground" is layer 8 because the fixture's SetUp named it so; the child below gives its layer
    // as a number.
    EXPECT_EQ(go->layer(), 8);
    EXPECT_TRUE(go->isStatic);
    EXPECT_EQ(go->transform()->localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(go->transform()->localScale(), Vector3(2, 2, 2));
    EXPECT_LT(Quaternion::Angle(go->transform()->localRotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);
    // Reached through the parent, because GameObject::Find skips inactive objects.
    GameObject* off = go->transform()->GetChild(0)->gameObject();
    EXPECT_FALSE(off->activeSelf());
    EXPECT_EQ(off->layer(), 4);
}

}  // namespace
}  // namespace vl::test
