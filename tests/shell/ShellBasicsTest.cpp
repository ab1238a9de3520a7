// Preference keys, singletons, sound, auto-hiding and pooled objects of the shell.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/Audio.h"
#include "platform/Controls.h"
#include "shell/AutoVisible.h"
#include "shell/BaseObject.h"
#include "shell/DataManager.h"
#include "shell/PersistentSingleton.h"
#include "shell/SoundManager.h"
#include "tests/support/TestWorld.h"

namespace {

// Drives the shell's static settings, singletons, sound, timed hiding and object pool against an
// engine and a preference store in a temporary folder. Each test gets its own TestWorld, and
// engine and store are references into it, so world must stay declared before them. Results are
// read back from the store in memory, from a second store opened on the same file, or from the
// engine's objects. Engine time moves only when a test runs frames. DataManager's section is
// static and outlives a test, so a test that changes it must put it back.
struct ShellTest : ::testing::Test {
    TestWorld world;
    Engine& engine = *world.engine;
    PreferenceStore& store = *world.prefs;
};

// One row per key: what a fresh install reads, what a stored value reads, what a write stores.
TEST_F(ShellTest, KeyTable) {
    struct Row {
        const char* key;
        int fresh;            // value read on a fresh install (bools as 0/1)
        int stored, reads;    // a stored int and what it reads as
        int write, storedAs;  // a value written and the int it is stored as
        bool flushed;
        int (*get)();
        void (*set)(int);
    };
    // A stored 2 separates two kinds of flag: SHOWDEMO and REMOVEADS read it as true, SOUND and
    // LIGHT as false. CONTINUE is stored inverted, so CanContinue(false) stores 1, and its write
    // is the only one here that doesn't reach the disk by itself.
    Row rows[] = {
        {"SHOWDEMO", 0, 2, 1, 1, 1, true, [] { return int(DataManager::IsShowDemo()); },
         [](int v) { DataManager::IsShowDemo(v != 0); }},
        {"REMOVEADS", 0, 2, 1, 1, 1, true, [] { return int(DataManager::isRemoveAds()); },
         [](int v) { DataManager::isRemoveAds(v != 0); }},
        {"SOUND", 1, 2, 0, 0, 0, true, [] { return int(DataManager::IsSoundOn()); },
         [](int v) { DataManager::IsSoundOn(v != 0); }},
        {"LIGHT", 1, 2, 0, 0, 0, true, [] { return int(DataManager::IsLightOn()); },
         [](int v) { DataManager::IsLightOn(v != 0); }},
        {"CONTINUE", 1, 2, 0, 0, 1, false, [] { return int(DataManager::CanContinue()); },
         [](int v) { DataManager::CanContinue(v != 0); }},
        {"SCORE", 0, 17, 17, 5, 5, true, [] { return DataManager::Score(); },
         [](int v) { DataManager::Score(v); }},
        {"HSCORE", 0, 17, 17, 5, 5, true, [] { return DataManager::HScore(); },
         [](int v) { DataManager::HScore(v); }},
        {"SHOW_CROSS", 0, 2, 2, 2, 2, true, [] { return DataManager::ShowCross(); },
         [](int v) { DataManager::ShowCross(v); }},
    };
    for (const Row& r : rows) {
        // The static DataManager calls must reach this inner world's store, not the fixture's, for
        // the checks below to hold.
        TestWorld w;
        SCOPED_TRACE(r.key);
        EXPECT_EQ(r.get(), r.fresh);
        w.prefs->SetInt(r.key, r.stored);
        EXPECT_EQ(r.get(), r.reads);
        r.set(r.write);
        EXPECT_EQ(w.prefs->GetInt(r.key, -1), r.storedAs);
        // A second store on the same file sees only what was flushed, and -1 means the key is
        // absent. CONTINUE gives -1 here although the store in memory already holds 1.
        EXPECT_EQ(PreferenceStore(w.dir.path / "prefs.json", w.log).GetInt(r.key, -1),
                  r.flushed ? r.storedAs : -1);
    }
}

// Progress keys follow the game being played; settings are the whole app's.
TEST_F(ShellTest, ProgressKeysLiveInTheSectionOfTheGame) {
    DataManager::gameSection = "2048_";
    DataManager::Score(7);
    DataManager::HScore(9);
    DataManager::CanContinue(false);
    DataManager::IsShowDemo(true);
    DataManager::IsSoundOn(false);
    // Takes the prefix off before the checks, so neither the reads below nor later tests in the
    // same process keep using 2048_ keys.
    const std::string section = std::exchange(DataManager::gameSection, "");
    EXPECT_EQ(section, "2048_");
    EXPECT_EQ(store.Entries(), (nlohmann::json{{"2048_SCORE", 7},
                                               {"2048_HSCORE", 9},
                                               {"2048_CONTINUE", 1},
                                               {"2048_SHOWDEMO", 1},
                                               {"SOUND", 0}}));
    // These reads no longer look at the 2048_ keys and fall back to the fresh values. SOUND was
    // written without a prefix, so it still reads false.
    EXPECT_EQ(DataManager::Score(), 0);
    EXPECT_TRUE(DataManager::CanContinue());
    EXPECT_FALSE(DataManager::IsShowDemo());
    EXPECT_FALSE(DataManager::IsSoundOn());
}

// A store written when the games shared their progress keeps it for each game, once.
TEST_F(ShellTest, SharedProgressIsCopiedToAGameOnce) {
    struct Case {
        const char* name;
        nlohmann::json before;
        nlohmann::json after;
    };
    // 2048_HSCORE doubles as the mark that a game has had its copy: a fresh install gets it as 0,
    // and where it already exists, as with 12, the shared 453 is not copied over it. BOARD stays
    // shared and gets no copy.
    const Case cases[] = {
        {"fresh install", nlohmann::json::object(), {{"2048_HSCORE", 0}}},
        {"older store",
         {{"SCORE", 5}, {"HSCORE", 453}, {"CONTINUE", 1}, {"SHOWDEMO", 1}, {"BOARD", "b"}},
         {{"SCORE", 5},
          {"HSCORE", 453},
          {"CONTINUE", 1},
          {"SHOWDEMO", 1},
          {"BOARD", "b"},
          {"2048_SCORE", 5},
          {"2048_HSCORE", 453},
          {"2048_CONTINUE", 1},
          {"2048_SHOWDEMO", 1}}},
        {"section made already",
         {{"HSCORE", 453}, {"2048_HSCORE", 12}},
         {{"HSCORE", 453}, {"2048_HSCORE", 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestWorld w;
        for (const auto& [key, value] : c.before.items())
            value.is_string() ? w.prefs->SetString(key, value) : w.prefs->SetInt(key, value);
        DataManager::CopySharedProgressTo("2048_");
        EXPECT_EQ(w.prefs->Entries(), c.after);
        // Makes a repeated copy visible: it would turn the game's 453, 12 or 0 into 999. The 0
        // shows that even an empty score counts as copied.
        w.prefs->SetInt("HSCORE", 999);
        DataManager::CopySharedProgressTo("2048_");  // a later start changes nothing
        // The case is const, and operator[] on a const json requires the key to exist, so every
        // case must list 2048_HSCORE in after.
        EXPECT_EQ(w.prefs->Entries()["2048_HSCORE"], c.after["2048_HSCORE"]);
    }
}

TEST_F(ShellTest, StringsAreNotFlushedUntilTheNextFlushingWrite) {
    EXPECT_EQ(DataManager::BoardData(), "");
    EXPECT_EQ(DataManager::AppPromotionData(), "");
    DataManager::BoardData("board");
    DataManager::AppPromotionData("[]");
    // Opens the file anew on each call, so it shows what a restarted app would read rather than
    // what is in memory.
    auto onDisk = [&] { return PreferenceStore(world.dir.path / "prefs.json", world.log); };
    EXPECT_EQ(onDisk().GetString("BOARD", "none"), "none");
    // Score flushes the whole store, which carries the waiting BOARD text to disk along with it.
    DataManager::Score(3);
    EXPECT_EQ(onDisk().GetString("BOARD", "none"), "board");
    // The catalogue's text has a file of its own, written at once, never in the store.
    EXPECT_EQ(onDisk().GetString("APP_PROMOTION", "none"), "none");
    EXPECT_EQ(store.GetString("APP_PROMOTION", "none"), "none");
    EXPECT_EQ(DataManager::AppPromotionData(), "[]");
}

class Registered : public PersistentSingleton<Registered> {};
// The empty override replaces the base's creation step, so duplicates of this type are not removed
// and its object does not survive a scene change. Instance() still finds one in the scene.
class OwnCreation : public PersistentSingleton<OwnCreation> {
  public:
    void OnCreate() override {}
};

TEST_F(ShellTest, SingletonRegistersTheFirstAndRemovesDuplicates) {
    engine.RegisterScene("A", [](Engine& e) {
        e.CreateObject("first").Add<Registered>();
        e.CreateObject("second").Add<Registered>();
        e.CreateObject("own").Add<OwnCreation>();
        e.CreateObject("own2").Add<OwnCreation>();
    });
    engine.RegisterScene("B", [](Engine&) {});
    // LoadScene only asks for the scene; ApplyPendingScene builds it at once. The later load of B
    // has no such call and is carried out by the next frame.
    engine.LoadScene("A");
    engine.ApplyPendingScene();
    world.Frames();
    SceneObject* second = engine.FindObject("second");
    ASSERT_NE(second, nullptr);  // the duplicate's object stays
    EXPECT_EQ(second->Get<Registered>(), nullptr);
    EXPECT_EQ(Registered::Instance(), engine.FindObject("first")->Get<Registered>());
    EXPECT_NE(engine.FindObject("own2")->Get<OwnCreation>(), nullptr);  // never removed
    EXPECT_EQ(OwnCreation::Instance(), engine.FindObject("own")->Get<OwnCreation>());

    engine.LoadScene("B");
    world.Frames();
    EXPECT_NE(engine.FindObject("first"), nullptr);  // kept across scenes
    EXPECT_EQ(engine.FindObject("own"), nullptr);
    OwnCreation* made = OwnCreation::Instance();  // made anew on an unnamed object
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->object().name, "New Scene Object");
}

struct CountingAudio : Audio {
    std::vector<std::pair<std::string, float>> played;
    void Play(const SoundClip& c, float v) override { played.push_back({c.name, v}); }
};

TEST_F(ShellTest, SoundManagerObeysTheSoundSetting) {
    CountingAudio audio;
    engine.audio = &audio;
    DataManager::IsSoundOn(false);
    SceneObject& o = engine.CreateObject("Sound");
    // Kept inactive until both components are on it, so the manager becomes active with its
    // SoundSource already beside it.
    o.SetActive(false);
    o.Add<SoundSource>();
    o.Add<SoundManager>();
    o.SetActive(true);
    EXPECT_EQ(SoundManager::Instance(), o.Get<SoundManager>());
    SoundManager::Instance()->PlaySound({"drop"});
    EXPECT_TRUE(audio.played.empty());
    DataManager::IsSoundOn(true);
    SoundManager::Instance()->RefreshSound();
    SoundManager::Instance()->PlaySound({"clear"});
    // One entry, and it is "clear": the "drop" played while sound was off was discarded, not held
    // back for later. The assertion stops the test before played[0] could be read from an empty
    // list.
    ASSERT_EQ(audio.played.size(), 1u);
    EXPECT_EQ(audio.played[0].first, "clear");
    EXPECT_FLOAT_EQ(audio.played[0].second, 0.6f);
    // audio is a local and is destroyed before the fixture's engine, which must not be left
    // pointing at it.
    engine.audio = nullptr;
}

// There is nothing to compare here: the test passes if both calls return normally on a manager
// whose object was given no SoundSource.
TEST_F(ShellTest, SoundManagerWithoutASourceDoesNothing) {
    SoundManager* made = SoundManager::Instance();
    made->PlaySound({"drop"});
    made->RefreshSound();
}

TEST_F(ShellTest, AutoVisibleHidesAfterItsTimeAndRearms) {
    struct Case {
        float timeOut;
        int framesShown;  // frames the object stays visible after being shown
    } cases[] = {{0, 0}, {0.05f, 3}, {0.09f, 6}};
    // At 1/60 s a frame, 0.05 s is 3 frames, so the object is hidden in the fourth. 0.09 s is 5.4
    // frames, so it stays through 6 and goes in the seventh. With 0 it is hidden in the first.
    for (auto& c : cases) {
        SceneObject& o = engine.CreateObject("auto");
        o.SetActive(false);
        o.Add<AutoVisible>().timeOut = c.timeOut;
        // The second showing must last as long as the first, which proves the timer starts over on
        // activation.
        for (int showing = 0; showing < 2; ++showing) {
            o.SetActive(true);
            int frames = 0;
            // The limit of 100 ends the loop with a failed check if the object never hides.
            while (o.activeSelf() && frames < 100) {
                world.Frames();
                if (o.activeSelf()) ++frames;
            }
            EXPECT_EQ(frames, c.framesShown) << c.timeOut;
        }
        engine.Destroy(o);
    }
    SceneObject& gone = engine.CreateObject("gone");
    auto& a = gone.Add<AutoVisible>();
    // With this set the object is destroyed when its time is up, not just hidden, so the lookup by
    // name finds nothing.
    a.isAutoDestroy = true;
    world.Frames(2);
    EXPECT_EQ(engine.FindObject("gone"), nullptr);
}

TEST_F(ShellTest, PooledObjectGoesBackExactlyOnce) {
    // poolName must equal the name given to Take, since Disable has only the object itself to tell
    // which pool it belongs to.
    Prefab effect{"Effect", [](SceneObject& o) { o.Add<BaseObject>().poolName = "Effect"; }};
    SceneObject& burst = engine.pool.Take("Effect", effect, nullptr);
    ObjectPool::Pool* pool = engine.pool.Find("Effect");
    burst.Get<BaseObject>()->Disable();
    EXPECT_FALSE(pool->IsOut(&burst));
    EXPECT_EQ(pool->FreeCount(), 1u);
    burst.SetActive(true);  // shown by hand, not taken: hiding it again returns nothing
    burst.SetActive(false);
    EXPECT_EQ(pool->FreeCount(), 1u);
    EXPECT_EQ(&engine.pool.Take("Effect", effect, nullptr), &burst);

    // Without a poolName there is no pool to go back to, and Disable just hides the object.
    SceneObject& plain = engine.CreateObject("plain");
    plain.Add<BaseObject>();
    plain.Get<BaseObject>()->Disable();
    EXPECT_FALSE(plain.activeSelf());
}

}  // namespace
