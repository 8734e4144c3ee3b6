/*
 * Supplies what the data tests share: the bodies of the test components, their registration with
 * the engine, and a fixture that gives each test its own assets folder. A test writes JSON through
 * the fixture, loads it through Resources or SceneManager, and then checks the components' fields
 * or the journal their lifecycle methods append to. The journal, the resource root, the build
 * list, layer names and tags are shared by the process, so SetUp puts each in a known state before
 * the test body runs.
 */
#include "tests/engine/data/DataTestSupport.h"

#include <cstdlib>
#include <fstream>

#include "engine/core/Layers.h"
#include "engine/data/Instantiate.h"

namespace vl::test {

// A local static is built on first use, so it is ready whatever order files are initialised in.
// Callers get a reference and can clear it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

void Probe::Awake() {
    // Reading the peer during Awake shows whether references and fields were already in place.
    // Without a peer, seenPeerOrder stays at -1.
    if (Probe* p = peer.get()) seenPeerOrder = p->order;
    Journal().push_back("Awake:" + gameObject()->name());
}
void Probe::OnEnable() { Journal().push_back("OnEnable:" + gameObject()->name()); }
void Probe::Start() { Journal().push_back("Start:" + gameObject()->name()); }
void Probe::OnDestroy() { Journal().push_back("OnDestroy:" + gameObject()->name()); }

void Spawner::Awake() {
    // Written before the loop, so this entry precedes whatever the spawned objects add.
    Journal().push_back("Awake:" + gameObject()->name());
    for (const TemplateRef& t : templates) Instantiate(t);
}

VL_RECORD(Tuning, fields.Add("key", &Tuning::key).Add("speed", &Tuning::speed).Add("steps", &Tuning::steps));

VL_COMPONENT(Pinger, fields.Add("pong", &Pinger::pong));
// Each string is the key the tests' JSON uses; changing one breaks the files that name it.
VL_COMPONENT(Everything, fields.Add("flag", &Everything::flag)
                             .Add("count", &Everything::count)
                             .Add("big", &Everything::big)
                             .Add("ratio", &Everything::ratio)
                             .Add("precise", &Everything::precise)
                             .Add("label", &Everything::label)
                             .Add("mood", &Everything::mood)
                             .Add("v2", &Everything::v2)
                             .Add("v3", &Everything::v3)
                             .Add("v4", &Everything::v4)
                             .Add("rot", &Everything::rot)
                             .Add("tint", &Everything::tint)
                             .Add("mask", &Everything::mask)
                             .Add("ints", &Everything::ints)
                             .Add("waves", &Everything::waves)
                             .Add("wave", &Everything::wave)
                             .Add("target", &Everything::target)
                             .Add("probe", &Everything::probe)
                             .Add("probes", &Everything::probes)
                             .Add("anchor", &Everything::anchor)
                             .Add("ping", &Everything::ping)
                             .Add("spawn", &Everything::spawn)
                             .Add("tuning", &Everything::tuning)
                             .Add("grid", &Everything::grid));
// seenPeerOrder is left out because it is an observation made at run time, not data.
VL_COMPONENT(Probe, fields.Add("order", &Probe::order).Add("peer", &Probe::peer));
VL_COMPONENT(ProbeBase, fields.Add("hp", &ProbeBase::hp).Add("title", &ProbeBase::title));
// Base fields go in first, so the second "title" takes over the base's entry and the order is hp,
// title, speed.
VL_COMPONENT(DerivedProbe,
             fields.Base<ProbeBase>().Add("title", &DerivedProbe::title).Add("speed", &DerivedProbe::speed));
VL_COMPONENT(FakeRect, fields.Add("anchorMin", &FakeRect::anchorMin).Add("sizeDelta", &FakeRect::sizeDelta));
VL_COMPONENT(Spawner, fields.Add("templates", &Spawner::templates));
VL_COMPONENT(Hook);

void DataTest::SetUp() {
    // Reset comes before the clear so that entries written while old objects go away are wiped as
    // well.
    Engine::Reset();
    Journal().clear();
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-data-XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs the string's own writable buffer, and pattern
    // holds the real path afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    std::filesystem::create_directories(dir_ / "scenes");
    Resources::SetRoot(dir_.string());
    SceneManager::SetBuildList({});
    SceneManager::SetSimulatedLoadSeconds(0.5f);
    LayerMask::ResetNames();
    // Tests rely on these two names: the mask ["Default", "Ground"] is 1 + 256, and "Enemy" is a
    // tag that objects may carry.
    LayerMask::SetLayerName(8, "Ground");
    Tags::Reset();
    Tags::Define("Enemy");
}

void DataTest::TearDown() {
    Engine::Reset();
    Resources::SetRoot("assets");
    std::error_code ec;
    // The error_code overload reports failure through ec instead of throwing, so a leftover folder
    // does not fail the test.
    std::filesystem::remove_all(dir_, ec);
}

void DataTest::Write(const std::string& relativePath, const std::string& text) {
    auto path = dir_ / relativePath;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the bytes as given, which the expected line and column numbers depend on.
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything loads it, and writing again replaces it.
    std::ofstream(path, std::ios::binary) << text;
}

void DataTest::WriteScene(const std::string& name, const std::string& objectsJson) {
    Write("scenes/" + name + ".json", R"({"$type": "Scene", "objects": )" + objectsJson + "}");
}

void DataTest::WriteTemplate(const std::string& path, const std::string& rootJson) {
    Write(path + ".json", R"({"$type": "Template", "root": )" + rootJson + "}");
}

int DataTest::CountObjects() { return static_cast<int>(Objects::AllGameObjects(true).size()); }

}  // namespace vl::test
