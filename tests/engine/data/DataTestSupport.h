#pragma once
// Component types and a fixture for the data tests: every field kind, a lifecycle journal, a
// transform type, an interface, a base with fields, and a temporary assets folder per test.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Resources.h"
#include "engine/data/SceneManager.h"

namespace vl::test {

// Awake, OnEnable, Start and OnDestroy of every Probe, as "Awake:<object name>".
std::vector<std::string>& Journal();

enum class Mood : std::uint8_t { Calm, Angry, Sleepy = 7 };
VL_ENUM(Mood, {"Calm", Mood::Calm}, {"Angry", Mood::Angry}, {"Sleepy", Mood::Sleepy});

struct Wave {
    int count = 0;
    float delay = 0.f;
    std::vector<std::string> names;
};
VL_STRUCT(Wave, fields.Add("count", &Wave::count).Add("delay", &Wave::delay).Add("names", &Wave::names));

struct Tuning {
    std::string key;
    float speed = 1.f;
    std::vector<int> steps;
};

class Probe;

class IPing {
public:
    virtual ~IPing() = default;
    virtual int Ping() const = 0;
};

class Pinger final : public Component, public IPing {
public:
    int Ping() const override { return pong; }
    int pong = 1;
};

class Everything final : public Component {
public:
    bool flag = false;
    std::int32_t count = 0;
    std::int64_t big = 0;
    float ratio = 0.f;
    double precise = 0.0;
    std::string label = "default";
    Mood mood = Mood::Calm;
    Vector2 v2;
    Vector3 v3;
    Vector4 v4;
    Quaternion rot;
    Color tint;
    LayerMask mask;
    std::vector<int> ints;
    std::vector<Wave> waves;
    Wave wave;
    Ref<GameObject> target;
    Ref<Probe> probe;
    std::vector<Ref<Probe>> probes;
    Ref<Transform> anchor;
    Ref<IPing> ping;
    TemplateRef spawn;
    std::shared_ptr<const Tuning> tuning;
    std::vector<std::vector<int>> grid;
};

// Writes its lifecycle to the journal; `seenPeerOrder` is what its Awake read from its peer.
class Probe : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;
    int order = 0;
    Ref<Probe> peer;
    int seenPeerOrder = -1;
};

// An abstract base with fields of its own, and a type that includes them.
class ProbeBase : public Component {
public:
    virtual int Kind() const = 0;
    int hp = 3;
    std::string title = "base";
};
class DerivedProbe final : public ProbeBase {
public:
    int Kind() const override { return 2; }
    std::string title = "derived";  // shadows the base's in data
    float speed = 0.f;
};

// Stands in for the UI's RectTransform.
class FakeRect final : public Transform {
public:
    Vector2 anchorMin;
    Vector2 sizeDelta{100.f, 100.f};
};

// Instantiates its templates from Awake, in order (a service loader).
class Spawner final : public Component {
public:
    void Awake() override;
    std::vector<TemplateRef> templates;
};

// Runs a test's function in Update (to act from inside a frame).
class Hook final : public Component {
public:
    void Update() override {
        if (onUpdate) onUpdate();
    }
    std::function<void()> onUpdate;
};

class DataTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Writes a file under the test's assets folder.
    void Write(const std::string& relativePath, const std::string& text);
    // Writes assets/scenes/<name>.json.
    void WriteScene(const std::string& name, const std::string& objectsJson);
    // Writes a template file with this root object.
    void WriteTemplate(const std::string& path, const std::string& rootJson);
    static int CountObjects();  // every object, inactive ones too

    std::filesystem::path dir_;
};

}  // namespace vl::test
