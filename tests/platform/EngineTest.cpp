// Lifecycle order, timed sequences, pools, tweens and pointer delivery of the engine.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/Controls.h"
#include "platform/Engine.h"
#include "tests/support/TestWorld.h"

namespace {

// Drives the engine one frame at a time through a TestWorld and judges it by the order of the text
// lines it leaves behind. Recorder hooks append "tag:event" through the journal pointer, which the
// fixture aims at its own lines in SetUp and clears in TearDown, so a Recorder needs a running
// fixture. Sequences and scene builders write to the same vector, which puts their steps in one
// order with the hooks. Later tests leave the journal aside and check positions, references, click
// counts and the time until the engine next has work.
std::vector<std::string>* journal = nullptr;

class Recorder : public Behaviour {
  public:
    explicit Recorder(std::string t) : tag(std::move(t)) {}
    std::string tag;
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnFrame() override { Note("frame"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    void OnAppQuit() override { Note("quit"); }
    void OnPointerPressed() override { Note("pressed"); }
    void OnPointerHeld() override { Note("held"); }
    void OnPointerReleased() override { Note("released"); }

  private:
    void Note(const char* what) { journal->push_back(tag + ":" + what); }
};

// The engine reference is bound from world, so world has to be declared before it. The tests use
// engine for direct calls and world to feed input and advance frames.
class EngineTest : public ::testing::Test {
  protected:
    std::vector<std::string> lines;
    TestWorld world;
    Engine& engine = *world.engine;
    void SetUp() override { journal = &lines; }
    void TearDown() override { journal = nullptr; }
    Recorder& Add(SceneObject& o, const std::string& tag) { return o.Add<Recorder>(tag); }
    // Moves the lines out and leaves the vector empty, so each check sees only what happened since
    // the last one. The vector itself stays in place, which keeps journal valid.
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

using Lines = std::vector<std::string>;

TEST_F(EngineTest, LifecycleRunsInOrderAndFollowsTheParent) {
    SceneObject& parent = engine.CreateObject("parent");
    SceneObject& child = parent.AddChild("child");
    Add(parent, "p");
    Add(child, "c");
    // Creation and enabling happen inside Add, before any frame has run.
    EXPECT_EQ(Take(), (Lines{"p:create", "p:enable", "c:create", "c:enable"}));

    world.Frames(2);
    // In the first frame both OnFirstFrame calls come before either OnFrame; the second frame has
    // only the OnFrame calls.
    EXPECT_EQ(Take(), (Lines{"p:first", "c:first", "p:frame", "c:frame", "p:frame", "c:frame"}));

    parent.SetActive(false);  // hiding the parent disables the child too
    EXPECT_FALSE(child.activeInHierarchy());
    // The child's own flag is untouched by the parent's. That is how it comes back below without a
    // SetActive of its own.
    EXPECT_TRUE(child.activeSelf());
    world.Frames();
    EXPECT_EQ(Take(), (Lines{"p:disable", "c:disable"}));

    parent.SetActive(true);
    world.Frames();
    // Showing an object again enables it but repeats neither create nor first: those belong to its
    // first showing.
    EXPECT_EQ(Take(), (Lines{"p:enable", "c:enable", "p:frame", "c:frame"}));

    // Quit only notifies, it destroys nothing. Destroy then disables each component before
    // destroying it, finishes the parent before the child, and does so without waiting for a
    // frame.
    engine.Quit();
    engine.Destroy(parent);
    EXPECT_EQ(Take(),
              (Lines{"p:quit", "c:quit", "p:disable", "p:destroy", "c:disable", "c:destroy"}));
}

TEST_F(EngineTest, HiddenObjectsAreCreatedWhenFirstShown) {
    SceneObject& o = engine.CreateObject("o");
    // The object is hidden before the component is added, so even OnCreate is put off.
    o.SetActive(false);
    Add(o, "o");
    world.Frames();
    EXPECT_TRUE(Take().empty());
    o.SetActive(true);
    // SetActive itself runs the two delayed hooks; no frame lies between the call and the check.
    EXPECT_EQ(Take(), (Lines{"o:create", "o:enable"}));
}

TEST_F(EngineTest, ObjectsMadeDuringAFrameStartInTheNext) {
    class Maker : public Behaviour {
      public:
        void OnFrame() override {
            // Without this guard the second frame would make another object and add its create and
            // enable lines to the journal.
            if (made) return;
            made = true;
            engine().CreateObject("late").Add<Recorder>("late");
        }
        bool made = false;
    };
    engine.CreateObject("maker").Add<Maker>();
    world.Frames();
    // Create and enable run at once, even in the middle of a frame, while the first step is held
    // back to the next frame.
    EXPECT_EQ(Take(), (Lines{"late:create", "late:enable"}));
    world.Frames();
    EXPECT_EQ(Take(), (Lines{"late:first", "late:frame"}));
}

TEST_F(EngineTest, SceneBuildWaitsForItsFieldsBeforeCreation) {
    engine.RegisterScene("S", [&](Engine& e) {
        // The tag is still empty here. Had OnCreate run inside Add, the journal would show
        // ":create" ahead of "built".
        auto& r = e.CreateObject("a").Add<Recorder>("");
        lines.push_back("built");
        r.tag = "a";  // set after adding, as a scene file would
    });
    ASSERT_TRUE(engine.LoadScene("S"));
    // LoadScene only notes the wish; the builder runs here.
    engine.ApplyPendingScene();
    EXPECT_EQ(Take(), (Lines{"built", "a:create", "a:enable"}));
    EXPECT_FALSE(engine.LoadScene("Missing"));
    // Asking for an unknown name returns false and leaves the current scene in place.
    EXPECT_EQ(engine.sceneName(), "S");
}

class Timed : public Behaviour {
  public:
    std::vector<std::string>* out = nullptr;
    // Passes through each kind of wait once and leaves a line after each. It writes through out,
    // so out has to be set before the sequence starts.
    Sequence Run() {
        out->push_back("start");
        co_await WaitForSeconds(0.5);
        out->push_back("half");
        co_await WaitForEndOfFrame();
        out->push_back("end-of-frame");
        co_await WaitUntil([this] { return go; });
        out->push_back("condition");
        co_await WaitForRealSeconds(1);
        out->push_back("real");
    }
    bool go = false;
};

TEST_F(EngineTest, SequenceRunsAtOnceThenResumesOnEachWait) {
    auto& t = engine.CreateObject("t").Add<Timed>();
    t.out = &lines;
    t.StartSequence(t.Run());
    // StartSequence runs the body up to its first wait without needing a frame.
    EXPECT_EQ(Take(), (Lines{"start"}));
    // 29 frames make 29/60 = 0.483 s, just short of the 0.5 s asked for.
    world.Frames(29);
    EXPECT_TRUE(Take().empty());
    world.Frames(1);  // 30 frames of 1/60 s
    // The 30th frame ends the timed wait, and the end of that same frame ends the next one, so
    // both lines appear together.
    EXPECT_EQ(Take(), (Lines{"half", "end-of-frame"}));
    world.Frames(3);
    EXPECT_TRUE(Take().empty());
    // The condition is looked at again in later frames: setting the flag does not resume the
    // sequence by itself, the next frame does.
    t.go = true;
    world.Frames(1);
    EXPECT_EQ(Take(), (Lines{"condition"}));
    world.Frames(60);
    EXPECT_EQ(Take(), (Lines{"real"}));
}

TEST_F(EngineTest, SequenceStopsWhenItsOwnerIsDisabledOrDestroyed) {
    auto& a = engine.CreateObject("a").Add<Timed>();
    auto& b = engine.CreateObject("b").Add<Timed>();
    a.out = b.out = &lines;
    a.StartSequence(a.Run());
    b.StartSequence(b.Run());
    // Drops the two "start" lines, so that whatever is left at the end came from a resumed
    // sequence.
    Take();
    a.object().SetActive(false);
    engine.Destroy(b.object());
    world.Frames(120);
    // Showing the owner again must not revive its sequence. The 120 frames that follow are 2 s,
    // well past the 0.5 s wait, so a surviving one would have written "half".
    a.object().SetActive(true);
    world.Frames(120);
    EXPECT_TRUE(Take().empty());
}

TEST_F(EngineTest, SequenceThatHidesItsOwnerEndsAtItsNextWait) {
    class Hider : public Behaviour {
      public:
        int after = 0;
        Sequence Run() {
            // Hides the owner while its sequence is still running. The body goes on to its next
            // wait, so the first increment counts and the second does not.
            object().SetActive(false);
            ++after;
            co_await WaitForSeconds(0);
            ++after;
        }
    };
    auto& h = engine.CreateObject("h").Add<Hider>();
    h.StartSequence(h.Run());
    // The owner is visible again before any frame runs, yet the sequence stays ended. A wait of 0
    // s would otherwise have resumed within the five frames.
    h.object().SetActive(true);
    world.Frames(5);
    EXPECT_EQ(h.after, 1);
}

TEST_F(EngineTest, PoolHandsOutReturnedObjectsAgain) {
    int built = 0;
    Prefab cell{"Cell", [&](SceneObject& o) {
                    // Counts builder runs, which tells a newly built object from one handed out
                    // again.
                    ++built;
                    o.localScale = {2, 2, 1};
                }};
    SceneObject& parent = engine.CreateObject("board");
    SceneObject& first = engine.pool.Take("Cell", cell, &parent);
    ObjectPool::Pool* pool = engine.pool.Find("Cell");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(engine.pool.Find("Nope"), nullptr);
    EXPECT_TRUE(pool->IsOut(&first));
    first.localScale = {5, 5, 5};
    pool->Return(first);
    pool->Return(first);  // a second return is ignored
    EXPECT_FALSE(pool->IsOut(&first));
    EXPECT_FALSE(first.activeSelf());
    // One free entry after two returns: a double entry would let two callers get the same object.
    EXPECT_EQ(pool->FreeCount(), 1u);

    SceneObject& again = engine.pool.Take("Cell", cell, &parent);
    EXPECT_EQ(&again, &first);
    EXPECT_TRUE(again.activeSelf());
    // The scale is back to the template's although it was changed to 5 and built is still 1, so
    // the pool restores it without running the builder again.
    EXPECT_EQ(again.localScale, (Vec3{2, 2, 1}));
    EXPECT_EQ(built, 1);

    engine.Destroy(parent);  // pooled objects die with their parent and are not handed out
    world.Frames();
    SceneObject& fresh = engine.pool.Take("Cell", cell, nullptr);
    EXPECT_FALSE(fresh.IsDestroyed());
    EXPECT_EQ(built, 2);
}

// A tile hidden mid-move and handed out again at once must not be carried on by its old move,
// nor be mistaken by anything that pointed at its last life.
TEST_F(EngineTest, AReturnedObjectKeepsNothingOfItsLastLife) {
    Prefab tile{"Tile", [](SceneObject&) {}};
    SceneObject& board = engine.CreateObject("board");
    SceneObject& first = engine.pool.Take("Cell", tile, &board);
    Ref<SceneObject> old(&first);
    // The move takes 0.05 s, which is 3 frames. Only one runs before the return, so it is cut off
    // with two to go.
    engine.tweens.MoveTo(first, {4, 0, 0}, 0.05f);
    world.Frames(1);
    engine.pool.Find("Cell")->Return(first);
    // The reference goes empty on return, although the object still exists and keeps its address.
    EXPECT_FALSE(old);

    SceneObject& again = engine.pool.Take("Cell", tile, &board);
    ASSERT_EQ(&again, &first);
    again.localPosition = {1, 2, 0};
    // Five frames are more than the old move had left, so any remainder of it would show in the
    // position.
    world.Frames(5);
    EXPECT_EQ(again.localPosition, (Vec3{1, 2, 0}));
    // The old reference stays empty even though the same address is in use again; only one taken
    // in the new life is valid.
    EXPECT_FALSE(old);
    EXPECT_TRUE(Ref<SceneObject>(&again));
    EXPECT_TRUE(engine.pool.Find("Cell")->IsOut(&again));
}

TEST_F(EngineTest, PoolHandsOutOnlyObjectsOfTheAskedTemplate) {
    Prefab blank{"Blank", [](SceneObject&) {}};
    Prefab tile{"Tile", [](SceneObject&) {}};
    // Both templates share the key "Cell", so the key alone does not decide which free object
    // fits.
    SceneObject& freeBlank = engine.pool.Take("Cell", blank, nullptr);
    engine.pool.Find("Cell")->Return(freeBlank);
    SceneObject& first = engine.pool.Take("Cell", tile, nullptr);
    EXPECT_NE(&first, &freeBlank);
    EXPECT_EQ(first.name, "Tile");
    // The blank was passed over for the tile but not lost: the next request for its own template
    // gets it.
    EXPECT_EQ(&engine.pool.Take("Cell", blank, nullptr), &freeBlank);
}

TEST_F(EngineTest, TweenMovesLinearlyAndLandsOnTarget) {
    SceneObject& o = engine.CreateObject("o");
    engine.tweens.MoveTo(o, {1, 2, 0}, 0.1f);
    world.Frames(3);
    // 0.1 s is 6 frames, so 3 frames are half way. The midpoint allows for float rounding, whereas
    // the end must equal the target exactly.
    EXPECT_NEAR(o.localPosition.x, 0.5, 1e-4);
    world.Frames(3);
    EXPECT_EQ(o.localPosition, (Vec3{1, 2, 0}));
    EXPECT_FALSE(engine.tweens.Running());
}

TEST_F(EngineTest, PointerGoesToTheTopmostTargetAndClicksNeedPressAndRelease) {
    engine.CreateObject("camera").Add<Camera>();  // 5.625 x 10 world units on 1080 x 1920
    SceneObject& piece = engine.CreateObject("piece");
    Add(piece, "piece");
    piece.Add<TouchArea>().size = {2, 2};
    SceneObject& shield = engine.CreateObject("shield");
    int clicks = 0;
    auto& button = shield.Add<Button>();
    button.size = {1, 1};
    button.AddListener([&] { ++clicks; });
    shield.localPosition = {2, 0, 0};
    world.Frames();
    Take();

    world.input.pointer = {true, true, false, {540, 960}};  // centre: on the piece
    world.Frames();
    // 1920 pixels for 10 units is 192 pixels a unit, so this moves the pointer about 0.3 units
    // right and 0.2 units vertically, still within the 2 x 2 area.
    world.input.pointer.position = {600, 1000};
    world.Frames(2);
    world.input.pointer.released = true;
    world.input.pointer.held = false;
    world.Frames();
    // In each frame the pointer hook runs before OnFrame.
    EXPECT_EQ(Take(), (Lines{"piece:pressed", "piece:frame", "piece:held", "piece:frame",
                             "piece:held", "piece:frame", "piece:released", "piece:frame"}));

    // Two world units right of the centre: 1080 / 5.625 = 192 pixels a unit, giving x = 540 + 384
    // = 924, the middle of the button.
    float x = 540 + 2 * 1080 / 5.625f;
    world.input.pointer = {true, true, false, {x, 960}};
    world.Frames();
    world.input.pointer = {false, false, true, {x, 960}};
    world.Frames();
    EXPECT_EQ(clicks, 1);
    world.input.pointer = {true, true, false, {x, 960}};
    world.Frames();
    world.input.pointer = {false, false, true, {540, 960}};  // released elsewhere
    world.Frames();
    EXPECT_EQ(clicks, 1);
}

// What is reported between frames is what the next frame runs: a click read off a report must
// find its button, so a load asked for during a frame is done by the frame's end.
TEST_F(EngineTest, ASceneAskedForDuringAFrameIsLoadedByItsEnd) {
    engine.RegisterScene("A", [](Engine& e) {
        e.CreateObject("menu").Add<Button>().AddListener([&e] { e.LoadScene("B"); });
    });
    engine.RegisterScene("B", [](Engine& e) { e.CreateObject("b"); });
    engine.LoadScene("A");
    world.input.clicks = {"menu"};
    // One frame does everything: it loads A, clicks "menu", whose listener asks for B, and builds
    // B before it returns.
    world.Frames();
    EXPECT_EQ(engine.sceneName(), "B");
    EXPECT_NE(engine.FindObject("b"), nullptr);
    EXPECT_EQ(engine.FindObject("menu"), nullptr);
}

TEST_F(EngineTest, PersistentRootsSurviveSceneLoads) {
    engine.RegisterScene("A", [](Engine& e) { e.CreateObject("a"); });
    engine.RegisterScene("B", [](Engine& e) { e.CreateObject("b"); });
    engine.LoadScene("A");
    engine.ApplyPendingScene();
    // Made while A is current, so without KeepAcrossScenes it would go the way of "a" when B
    // loads.
    SceneObject& kept = engine.CreateObject("kept");
    engine.KeepAcrossScenes(kept);
    engine.LoadScene("B");
    world.Frames();
    EXPECT_EQ(engine.FindObject("a"), nullptr);
    EXPECT_NE(engine.FindObject("b"), nullptr);
    EXPECT_EQ(engine.FindObject("kept"), &kept);
}

}  // namespace

// Rings once, at the first frame from a set time on, and says when that is due.
class Alarm : public Behaviour {
  public:
    double at = 0;
    double rangAt = -1;
    void OnFrame() override {
        // Stores the time of the frame and not the time asked for, so a frame that comes late
        // shows as a difference from at.
        if (rangAt < 0 && engine().preciseTime() >= at) rangAt = engine().preciseTime();
    }
    double SecondsUntilDue() const override {
        return rangAt >= 0 ? kNothingDue : at - engine().preciseTime();
    }
};

TEST_F(EngineTest, NextChangeIsTheEarliestDueTimeOfEverythingThatWaits) {
    constexpr double kNone = Behaviour::kNothingDue;
    struct Case {
        const char* what;
        std::function<void(Engine&, SceneObject&)> set;
        double due;  // after one frame of 0.5 s
    };
    // Waits the same way again and again.
    auto sequence = [](SceneObject& o, SequenceAwait wait) {
        auto& owner = o.Add<Recorder>("s");
        // The wait is a parameter and not a capture: parameters are copied into the coroutine's
        // frame, while captures would die with this temporary lambda at the end of the statement.
        owner.StartSequence([](SequenceAwait w) -> Sequence {
            for (;;) {
                SequenceAwait again = w;
                co_await again;
            }
        }(std::move(wait)));
    };
    auto held = [](bool pointer) {
        FrameInput input;
        if (pointer) input.pointer.held = true;
        if (!pointer) input.touches.push_back({1, {0, 0}, TouchPhase::Stationary});
        return input;
    };
    // Each due time is what remains after the 0.5 s frame: 2 - 0.5 = 1.5, 0.75 - 0.5 = 0.25, 3 -
    // 0.5 = 2.5. Conditions, frame ends and tweens give 0 because they need the very next frame.
    // The alarm set for 0.25 has already rung in that frame, so it no longer counts.
    for (const Case& c : std::vector<Case>{
             {"nothing", [](Engine&, SceneObject&) {}, kNone},
             {"a game-time wait", [&](Engine&, SceneObject&o) { sequence(o, WaitForSeconds(2)); },
              1.5},
             {"a real-time wait",
              [&](Engine&, SceneObject&o) { sequence(o, WaitForRealSeconds(0.75)); }, 0.25},
             {"a condition",
              [&](Engine&, SceneObject&o) { sequence(o, WaitUntil([] { return false; })); }, 0},
             {"a frame end", [&](Engine&, SceneObject&o) { sequence(o, WaitForEndOfFrame()); }, 0},
             {"a tween",
              [](Engine&e, SceneObject&o) {
                  e.tweens.MoveTo(o, {1, 0, 0}, 10);
              },
              0},
             {"a behaviour", [](Engine&, SceneObject&o) { o.Add<Alarm>().at = 3; }, 2.5},
             {"a behaviour past its time", [](Engine&, SceneObject&o) { o.Add<Alarm>().at = 0.25; },
              kNone},
             {"a hidden behaviour",
              [](Engine&, SceneObject&o) {
                  o.AddChild("hidden").Add<Alarm>().at = 3;
                  o.children().back()->SetActive(false);
              },
              kNone},
             {"a pump", [](Engine&e, SceneObject&) { e.AddPump([] {}, [] { return 4.0; }); }, 4},
             {"a pump without a due time", [](Engine&e, SceneObject&) { e.AddPump([] {}); }, kNone},
         }) {
        SCOPED_TRACE(c.what);
        // A world of its own for each case, as a leftover wait would lower the minimum for the
        // cases after it.
        TestWorld fresh;
        SceneObject& o = fresh.engine->CreateObject("o");
        c.set(*fresh.engine, o);
        fresh.Frames(1, 0.5);
        EXPECT_DOUBLE_EQ(fresh.engine->SecondsUntilNextChange(), c.due);
    }
    // What holds the loop awake whatever else waits: a pointer or finger down, a behaviour that
    // has not had its first step, a scene to load.
    for (bool pointer : {true, false}) {
        world.input = held(pointer);
        world.Frames();
        EXPECT_EQ(engine.SecondsUntilNextChange(), 0) << pointer;
    }
    world.Frames();
    EXPECT_EQ(engine.SecondsUntilNextChange(), kNone);
    engine.CreateObject("late").Add<Alarm>().at = 100;
    // The alarm is 100 s away, but a component that has not had its first step needs a frame now.
    EXPECT_EQ(engine.SecondsUntilNextChange(), 0) << "its first step is due";
    world.Frames();
    EXPECT_DOUBLE_EQ(engine.SecondsUntilNextChange(), 100 - engine.preciseTime());
}

TEST_F(EngineTest, ALoopThatRunsOnlyWhenSomethingIsDueKeepsEveryTime) {
    Alarm& alarm = engine.CreateObject("alarm").Add<Alarm>();
    alarm.at = 7.25;
    std::vector<double> resumed;
    auto& owner = engine.CreateObject("owner").Add<Recorder>("o");
    // The engine and the vector come in as parameters because the lambda object is gone before the
    // first wait ends. Both outlive the sequence's run.
    owner.StartSequence([](Engine& e, std::vector<double>& at) -> Sequence {
        co_await WaitForSeconds(1.5);
        at.push_back(e.preciseTime());
        co_await WaitForRealSeconds(2);
        at.push_back(e.preciseTime());
    }(engine, resumed));
    int frames = world.FramesWhenDue(10);
    EXPECT_EQ(resumed, (std::vector<double>{1.5, 3.5}));
    EXPECT_DOUBLE_EQ(alarm.rangAt, 7.25);
    // The due times are 1.5, 3.5 and 7.25 s; at 60 frames a second the same 10 s would take 600
    // frames.
    EXPECT_LE(frames, 6) << "a frame for each due time, and the first steps";
    EXPECT_EQ(engine.SecondsUntilNextChange(), Behaviour::kNothingDue);
}

// Atomic because one of the wakes comes from a second thread.
std::atomic<int> wakes{0};
void CountWake() {
    ++wakes;
}

TEST_F(EngineTest, AWakeReachesTheBackendOnlyWhileItIsSet) {
    engine.Wake();  // nothing set: nothing happens
    engine.SetWake(&CountWake);
    std::thread other([this] { engine.Wake(); });
    other.join();
    engine.Wake();
    engine.SetWake(nullptr);
    engine.Wake();
    // Of the four calls, only the one from the thread and the one after it fall between setting
    // and clearing the hook.
    EXPECT_EQ(wakes, 2);
}
