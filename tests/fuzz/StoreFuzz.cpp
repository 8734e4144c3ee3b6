// The store over arbitrary file bytes: whatever prefs.db holds, opening it never crashes, and a value set
// afterwards reads back in this run, from the same store and, when it says it is persistent, after a
// reopen too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/store/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vl::fuzz::Quiet();
    static const vl::fuzz::ScratchDir dir;
    dir.Clear();
    const std::string path =
        dir.Write("prefs.db", std::string_view(reinterpret_cast<const char*>(data), size));
    bool persistent = false;
    {
        vl::KeyValueStore store(path);
        (void)store.GetInt("coins");
        (void)store.GetFloat("volume");
        (void)store.GetString("name");
        store.SetInt("fuzz.int", 42);
        store.SetString("fuzz.text", "kept");
        vl::fuzz::Check(store.GetInt("fuzz.int") == 42, "a set int reads back");
        vl::fuzz::Check(store.GetString("fuzz.text") == "kept", "a set string reads back");
        store.Save();
        vl::fuzz::Check(store.GetInt("fuzz.int") == 42, "a save keeps what was set");
        persistent = store.isPersistent();
    }
    if (persistent) {
        vl::KeyValueStore again(path);
        vl::fuzz::Check(again.GetInt("fuzz.int") == 42, "a persistent store keeps a set value over a reopen");
    }
    return 0;
}
