// Template instances with overrides, Instantiate placement and the order a new hierarchy wakes in.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/Instantiate.h"
#include "tests/engine/data/DataTestSupport.h"

namespace vl::test {
namespace {

using ::testing::ElementsAre;

class Templates : public DataTest {
protected:
    // Ids 1 to 3 belong to this template alone, and the tests reuse the same numbers elsewhere.
    // Pole has no id, so it can be reached only by its path.
    void SetUp() override {
        DataTest::SetUp();
        // A checkpoint: a flag child with a probe, a list of waves on the root.
        WriteTemplate("Course/CheckPoint", R"({"name": "CheckPoint", "id": 1,
            "components": [{"type": "Everything", "fields": {"count": 1, "waves": [{"count": 1}], "label": "cp"}}],
            "children": [{"name": "Flag", "id": 2,
                          "components": [{"type": "Probe", "id": 3, "fields": {"order": 1}}],
                          "children": [{"name": "Pole", "components": [{"type": "Probe", "fields": {"order": 2}}]}]}]})");
    }
};

TEST_F(Templates, InstanceOverridesFieldsPropertiesAndAddsObjects) {
    // Player comes before the instance it refers to, so references have to be resolved after the
    // objects are made. An object inside an instance is named by the instance's id plus a path.
    // That path uses the template's own names: "Flag/Pole" still finds the object that the last
    // override renames to Mast.
    WriteScene("Course", R"([
      {"id": 100, "name": "Player", "components": [{"type": "Everything", "id": 101,
          "fields": {"probe": {"id": 200, "path": "Flag/Pole"}, "target": {"id": 200, "path": "Flag"}}}]},
      {"id": 200, "template": "Course/CheckPoint", "name": "CP 3", "transform": {"position": [0, 0, 30]},
       "overrides": [
         {"component": "Everything", "field": "count", "value": 3},
         {"component": "Everything", "field": "waves[2].delay", "value": 1.5},
         {"component": "Everything", "field": "wave.names", "value": ["x"]},
         {"path": "Flag", "component": "Probe", "field": "peer", "value": {"id": 200, "path": "Flag/Pole"}},
         {"path": "Flag/Pole", "component": "Probe", "field": "enabled", "value": false},
         {"path": "Flag", "field": "active", "value": false},
         {"path": "Flag/Pole", "field": "name", "value": "Mast"}
       ],
       "components": [{"type": "Pinger", "id": 201}],
       "children": [{"name": "Extra"}]}
    ])");
    SceneManager::SetBuildList({"Course"});
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("Course", LoadSceneMode::Single, &error)) << error;

    GameObject* cp = GameObject::Find("CP 3");
    ASSERT_NE(cp, nullptr);
    EXPECT_EQ(cp->transform()->position(), Vector3(0, 0, 30));
    auto* e = cp->GetComponent<Everything>();
    EXPECT_EQ(e->count, 3);
    EXPECT_EQ(e->label, "cp");       // not overridden: the template's value
    ASSERT_EQ(e->waves.size(), 3u);  // the list grew to reach index 2
    // The template's single wave keeps its count of 1, because an override of waves[2].delay sets
    // one field of one element and does not replace the list.
    EXPECT_EQ(e->waves[0].count, 1);
    EXPECT_FLOAT_EQ(e->waves[2].delay, 1.5f);
    EXPECT_THAT(e->wave.names, ElementsAre("x"));
    EXPECT_NE(cp->GetComponent<Pinger>(), nullptr);
    // The template's Flag comes first and the child added by the scene follows it, so adding
    // children to an instance does not shift the index of those from the template.
    ASSERT_EQ(cp->transform()->childCount(), 2);
    EXPECT_EQ(cp->transform()->GetChild(1)->gameObject()->name(), "Extra");

    // Flag was made inactive by an override, and Transform::Find still returns it, unlike a lookup
    // that skips inactive objects.
    Transform* flag = cp->transform()->Find("Flag");
    ASSERT_NE(flag, nullptr);
    EXPECT_FALSE(flag->gameObject()->activeSelf());
    Transform* mast = flag->Find("Mast");
    ASSERT_NE(mast, nullptr);
    EXPECT_FALSE(mast->gameObject()->GetComponent<Probe>()->enabled());
    EXPECT_EQ(flag->gameObject()->GetComponent<Probe>()->peer.get(),
              mast->gameObject()->GetComponent<Probe>());

    auto* player = GameObject::Find("Player")->GetComponent<Everything>();
    // Both references were given as paths from id 200, and both must lead to the objects of this
    // instance, after the rename and the other overrides have been applied.
    EXPECT_EQ(player->probe.get(), mast->gameObject()->GetComponent<Probe>());
    EXPECT_EQ(player->target.get(), flag->gameObject());
}

TEST_F(Templates, NestedInstancesKeepTheirOwnIdsAndTakeOuterOverrides) {
    // The ids 1 to 3 are used both here and inside CheckPoint, which is built twice, so each
    // template level needs its own set of ids. In B's override, id 2 means the instance A of this
    // template and not the Flag that has id 2 in CheckPoint.
    WriteTemplate("Course/Pair", R"({"name": "Pair", "id": 1, "children": [
        {"id": 2, "template": "Course/CheckPoint", "name": "A"},
        {"id": 3, "template": "Course/CheckPoint", "name": "B",
         "overrides": [{"path": "Flag", "component": "Probe", "field": "peer", "value": {"id": 2, "path": "Flag"}}]}]})");
    // The path starts at the root of Pair and goes on into the nested CheckPoint, so a scene can
    // change an object two templates down.
    WriteScene("Pairs", R"([{"template": "Course/Pair", "overrides": [
        {"path": "A/Flag", "component": "Probe", "field": "order", "value": 7}]}])");
    SceneManager::SetBuildList({"Pairs"});
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("Pairs", LoadSceneMode::Single, &error)) << error;
    GameObject* pair = GameObject::Find("Pair");
    ASSERT_NE(pair, nullptr);
    auto* a = pair->transform()->Find("A/Flag")->gameObject()->GetComponent<Probe>();
    auto* b = pair->transform()->Find("B/Flag")->gameObject()->GetComponent<Probe>();
    EXPECT_EQ(a->order, 7);
    // B's Flag comes from the same template and keeps the order of 1 written there, so the
    // override changed only the instance it names and not the shared template.
    EXPECT_EQ(b->order, 1);
    EXPECT_EQ(b->peer.get(), a);
    // Each instance's internal references stay inside it.
    EXPECT_EQ(pair->transform()->Find("A")->gameObject()->GetComponent<Everything>()->count, 1);
}

TEST_F(Templates, InstantiatePlacesTheRootLocallyOrInTheWorld) {
    WriteTemplate("Dot", R"({"name": "Dot", "transform": {"position": [1, 0, 0]}})");
    TemplateRef t = Resources::LoadTemplate("Dot");
    GameObject* parent = GameObject::Create("Parent");
    parent->transform()->set_position({10, 0, 0});

    // Without the flag the template's position is taken relative to the parent: 10 + 1 gives a
    // world x of 11.
    GameObject* local = Instantiate(t, parent->transform());
    EXPECT_EQ(local->transform()->parent(), parent->transform());
    EXPECT_EQ(local->transform()->position(), Vector3(11, 0, 0));

    // With true, the template's position is kept as a world position, so x stays 1 even though the
    // parent stands at 10. The object still becomes the parent's child.
    GameObject* world = Instantiate(t, parent->transform(), true);
    EXPECT_EQ(world->transform()->parent(), parent->transform());
    EXPECT_EQ(world->transform()->position(), Vector3(1, 0, 0));

    // A position and rotation given here are world values and take the place of the template's
    // own. The result is (0, 5, 0), with neither the template's 1 nor the parent's 10 added to x.
    GameObject* placed = Instantiate(t, Vector3(0, 5, 0), Quaternion::Euler(0, 90, 0), parent->transform());
    EXPECT_EQ(placed->transform()->position(), Vector3(0, 5, 0));
    // The rotation is compared by angle because setting it under a parent and reading it back may
    // round its components.
    EXPECT_LT(Quaternion::Angle(placed->transform()->rotation(), Quaternion::Euler(0, 90, 0)), 1e-3f);

    EXPECT_EQ(Resources::LoadTemplate("Dot"), t);  // cached: one copy per path
}

TEST_F(Templates, HierarchyWakesTogetherInCreationOrderWithEveryFieldSet) {
    // Root's Awake reads its peer, made after it: the peer's field is already set.
    WriteTemplate("Chain", R"({"name": "Root", "components": [{"type": "Probe", "fields": {"peer": 2}}],
        "children": [{"name": "Kid", "components": [{"type": "Probe", "id": 2, "fields": {"order": 8}}],
                      "children": [{"name": "Grandkid", "components": [{"type": "Probe"}]}]},
                     {"name": "Sleeper", "active": false, "components": [{"type": "Probe"}]}]})");
    GameObject* go = Instantiate(Resources::LoadTemplate("Chain"));
    ASSERT_NE(go, nullptr);
    // Each object gets Awake and then OnEnable before the next one starts, parents before their
    // children. Sleeper is inactive, so it is not in the list. Only the root's name gets
    // "(Clone)".
    EXPECT_THAT(Journal(), ElementsAre("Awake:Root(Clone)", "OnEnable:Root(Clone)", "Awake:Kid",
                                       "OnEnable:Kid", "Awake:Grandkid", "OnEnable:Grandkid"));
    // Probe notes its peer's order during Awake. Reading 8 there means that the Kid's fields were
    // set before the first Awake ran, although the Kid itself had not yet woken.
    EXPECT_EQ(go->GetComponent<Probe>()->seenPeerOrder, 8);
    Journal().clear();
    Engine::Frame(1.f / 60);
    // Instantiate was called outside a frame, so Start waits for the next frame and then runs in
    // the same order as the wakes.
    EXPECT_THAT(Journal(), ElementsAre("Start:Root(Clone)", "Start:Kid", "Start:Grandkid"));
}

TEST_F(Templates, TemplatesInstantiatedFromAwakeWakeBeforeTheRestOfTheScene) {
    // A service loader: each service has woken before the next is made, and before the scene's
    // other objects.
    WriteTemplate("Services/First", R"({"name": "First", "components": [{"type": "Probe"}]})");
    WriteTemplate("Services/Second", R"({"name": "Second", "components": [{"type": "Probe"}]})");
    WriteScene("Boot", R"([
      {"name": "Loader", "components": [{"type": "Spawner", "fields": {"templates": ["Services/First", "Services/Second"]}}]},
      {"name": "Other", "components": [{"type": "Probe"}]}])");
    SceneManager::SetBuildList({"Boot"});
    std::string error;
    ASSERT_TRUE(SceneManager::LoadScene("Boot", LoadSceneMode::Single, &error)) << error;
    // An Instantiate called from Awake wakes its objects before it returns, even while the scene
    // is still waking its own. Loader's two services therefore come between Loader and Other, and
    // the second can rely on the first.
    EXPECT_THAT(Journal(), ElementsAre("Awake:Loader", "Awake:First(Clone)", "OnEnable:First(Clone)",
                                       "Awake:Second(Clone)", "OnEnable:Second(Clone)", "Awake:Other",
                                       "OnEnable:Other"));
}

TEST_F(Templates, ATemplateMayNameItselfInAField) {
    // A spawner that makes more of itself is fine; only building itself is a cycle.
    WriteTemplate("Self",
                  R"({"name": "Self", "components": [{"type": "Everything", "fields": {"spawn": "Self"}}]})");
    // The field asks for the template while that same template is still being loaded. It has to
    // get the reference being made, as the check of e->spawn against t shows, since starting
    // another load would never end.
    TemplateRef t = Resources::LoadTemplate("Self");
    ASSERT_NE(t, nullptr);
    auto* e = Instantiate<Everything>(t);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->spawn, t);
    EXPECT_NE(Instantiate(e->spawn), nullptr);
}

TEST_F(Templates, RecordsAreSharedAndLoadAllFindsThemByType) {
    Write("Config/A.json", R"({"$type": "Tuning", "key": "a"})");
    Write("Config/Deep/B.json", R"({"$type": "Tuning", "key": "b"})");
    Write("Config/Untyped.json", R"({"key": "u"})");
    auto a = Resources::Load<Tuning>("Config/A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, Resources::Load<Tuning>("Config/A"));
    EXPECT_EQ(Resources::Load<Tuning>("Config/Untyped")->key, "u");  // Load takes the type from the caller
    EXPECT_EQ(Resources::Load<Tuning>("Config/Missing"), nullptr);
    auto all = Resources::LoadAll<Tuning>("Config");
    // Of the three files only A and B are found: LoadAll goes by the declared type, which Untyped
    // lacks, and it looks into subfolders. A comes before Deep/B.
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0]->key, "a");
    EXPECT_EQ(all[1]->key, "b");
    EXPECT_EQ(Resources::LoadAll<Tuning>("").size(), 2u);
    EXPECT_EQ(Resources::LoadAll<Template>("Course").size(), 1u);
}

// A name longer than a file name may be (255 bytes) made the file system throw out of the lookup.
TEST_F(Templates, APathTooLongForTheFileSystemIsAnErrorNotACrash) {
    // The Course folder exists, made by the fixture's template, so the 300-character file name is
    // the only thing wrong with this path.
    const std::string name = "Course/" + std::string(300, 'T');
    std::string error;
    EXPECT_EQ(Resources::LoadTemplate(name, &error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("File name too long"));
    EXPECT_LT(error.size(), 400u) << error;

    // The same long name is tried by three routes: as a template, as a record and as a template
    // named in a scene. Each has to turn the file system's failure into an error text.
    const RecordInfo* tuning = ComponentRegistry::FindRecord(typeid(Tuning));
    ASSERT_NE(tuning, nullptr);
    EXPECT_EQ(Resources::LoadRecord(*tuning, name, error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("File name too long"));

    WriteScene("Course", R"([{"template": ")" + name + R"("}])");
    SceneManager::SetBuildList({"Course"});
    EXPECT_FALSE(SceneManager::LoadScene("Course", LoadSceneMode::Single, &error));
    EXPECT_THAT(error, ::testing::HasSubstr("File name too long"));
    // No scene was loaded before this, so a count of zero shows that the failed load left no
    // half-built object.
    EXPECT_EQ(CountObjects(), 0);
}

}  // namespace
}  // namespace vl::test
