// The frame loop and object lifecycle. The frame order is fixed, here and nowhere else:
//   0 a requested scene load is carried out
//   1 input is read (the clocks advance); outside-world events queued since the last frame
//     are delivered
//   2 control clicks and touch-area pointer events are delivered
//   3 first-frame steps, then per-frame steps of all active behaviours, in creation order
//   4 timed sequences whose wait is over resume
//   5 tweens advance
//   6 end-of-frame waits resume
//   7 the frame is drawn (by the backend, after RunFrame returns)
// Objects made during a frame get their first step in the next frame; destroyed objects are
// marked at once and freed at the end of the frame.
#include "platform/Engine.h"

#include <algorithm>
#include <cassert>
#include <limits>

#include "platform/Controls.h"
#include "platform/Drawables.h"
#include "platform/Log.h"
#include "platform/PreferenceStore.h"

namespace {
Engine* current = nullptr;
// Summed frame steps can end just short of a deadline: ten steps of 0.1 add up to slightly less
// than 1. The slack lets a wait until 1 end in that frame and not one later.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Engine::Engine(PreferenceStore& preferences, Log& engineLog, uint64_t seed)
    : random(seed), pool(*this), log(engineLog), prefs(preferences) {
    previous_ = current;  // a test may run an engine inside another; the newest is current
    current = this;
}

Engine::~Engine() {
    for (auto& s : sequences_)
        if (s.handle) s.handle.destroy();
    sequences_.clear();
    // Puts back the engine that was current at construction, so nested engines have to end newest
    // first.
    current = previous_;
}

Engine& Engine::Current() {
    assert(current && "no engine is running");
    return *current;
}

// ---- scenes ----

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) {
    scenes_[name] = std::move(builder);
}

// Only notes the name; ApplyPendingScene switches at the start or end of RunFrame, so a behaviour
// that asks for a scene is not destroyed in the middle of its own step. A later request replaces
// an earlier one, while an unknown name leaves it standing.
bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        log.Write("Scene '" + name + "' couldn't be loaded: it is not in the build");
        return false;
    }
    pendingScene_ = name;
    return true;
}

bool Engine::ApplyPendingScene() {
    if (pendingScene_.empty()) return false;
    // The request is cleared before the build, so a LoadScene called by one of the new scene's
    // hooks stays pending for the next call.
    std::string name = std::exchange(pendingScene_, {});
    UnloadScene();
    sceneName_ = name;
    size_t firstNew = roots_.size();
    BeginBuild();
    scenes_.at(name)(*this);
    // EndBuild would start a single root, but a scene can have several. The loops below start them
    // once the whole scene stands, so a creation hook can already find objects built after its
    // own.
    --building_;
    // A creation step may move its root across scenes, so walk a copy of the new roots.
    std::vector<SceneObject*> built;
    for (size_t i = firstNew; i < roots_.size(); ++i)
        built.push_back(roots_[i].get());
    for (SceneObject* root : built)
        RunLifecycle(*root);
    return true;
}

// Persistent roots are left alone. Forgetting the pressed target keeps a press begun in the old
// scene from ending as a click in the new one, even on a button that survives the change.
void Engine::UnloadScene() {
    for (auto& r : roots_)
        Destroy(*r);
    CollectGarbage();
    pool.Clear();
    pressedTarget_ = nullptr;
}

// ---- objects ----

SceneObject& Engine::CreateObject(const std::string& name, SceneObject* parent) {
    if (parent) return parent->AddChild(name);
    roots_.push_back(std::make_unique<SceneObject>(*this, name));
    return *roots_.back();
}

SceneObject& Engine::Instantiate(const Prefab& prefab, SceneObject* parent) {
    SceneObject& object = CreateObject(prefab.name, parent);
    BeginBuild();
    prefab.build(object);
    EndBuild(&object);
    return object;
}

void Engine::EndBuild(SceneObject* root) {
    --building_;
    // Only the outermost build starts the hooks. For a prefab built inside another the counter
    // falls from 2 to 1 and nothing runs; when it reaches 0, the walk from the outer root takes in
    // the nested children.
    if (!building_ && root) RunLifecycle(*root);
}

// Parents come before their children. The loops use indexes and read the size anew because a hook
// may add behaviours or children; those it has already started are passed over by the flags in
// CreateAndEnable.
void Engine::RunLifecycle(SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    for (size_t i = 0; i < object.behaviours_.size(); ++i)
        CreateAndEnable(*object.behaviours_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i)
        RunLifecycle(*object.children_[i]);
}

// Ownership passes to the caller, who must store the root again, as AddRoot does, or the object
// dies with the returned pointer. Null when the object is in neither root list.
std::unique_ptr<SceneObject> Engine::TakeRoot(SceneObject& root) {
    for (auto* list : {&roots_, &persistentRoots_}) {
        auto it =
            std::find_if(list->begin(), list->end(), [&](auto& r) { return r.get() == &root; });
        if (it == list->end()) continue;
        auto owned = std::move(*it);
        list->erase(it);
        return owned;
    }
    return nullptr;
}

void Engine::AddRoot(std::unique_ptr<SceneObject> root) {
    auto& list = root->persistent_ ? persistentRoots_ : roots_;
    list.push_back(std::move(root));
}

// Works on the topmost ancestor, so keeping one child keeps its whole tree. Moving the root out of
// roots_ is what spares it, since UnloadScene destroys that list alone.
void Engine::KeepAcrossScenes(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    if (root->persistent_) return;
    auto owned = TakeRoot(*root);
    if (!owned) return;
    owned->persistent_ = true;
    persistentRoots_.push_back(std::move(owned));
}

// The object is only marked here and its memory stays until CollectGarbage, so a behaviour may
// destroy its own object from a hook and loops over the behaviours keep valid pointers. Children
// still count as active when their turn comes, so they get their own OnDisable after the parent's
// hooks.
void Engine::Destroy(SceneObject& object) {
    if (object.IsDestroyed()) return;
    if (object.activeInHierarchy_) {
        object.activeInHierarchy_ = false;
        Leave(object);
    }
    for (size_t i = 0; i < object.behaviours_.size(); ++i) {
        Behaviour& b = *object.behaviours_[i];
        if (b.IsDestroyed()) continue;
        // Set before the hook runs, so nothing done in OnDestroy can make CreateAndEnable bring
        // the behaviour back.
        b.destroying_ = true;
        if (b.created_) b.OnDestroy();
        b.MarkDestroyed();
    }
    for (size_t i = 0; i < object.children_.size(); ++i)
        Destroy(*object.children_[i]);
    object.MarkDestroyed();
    behavioursDirty_ = true;
}

void Engine::Destroy(Behaviour& b) {
    if (b.IsDestroyed()) return;
    DisableBehaviour(b);
    b.destroying_ = true;
    if (b.created_) b.OnDestroy();
    b.MarkDestroyed();
    behavioursDirty_ = true;
}

void Engine::CollectGarbage() {
    if (!behavioursDirty_) return;
    behavioursDirty_ = false;
    // This list holds plain pointers to behaviours owned by the objects, so it is cleaned before
    // the sweep frees them; the other way round the test would read freed memory.
    std::erase_if(behaviours_, [](Behaviour* b) { return b->IsDestroyed(); });
    // Dead behaviours of live objects are dropped from their objects.
    std::function<void(SceneObject&)> sweep = [&](SceneObject& o) {
        std::erase_if(o.behaviours_, [](auto& b) { return b->IsDestroyed(); });
        std::erase_if(o.children_, [](auto& c) { return c->IsDestroyed(); });
        for (auto& c : o.children_)
            sweep(*c);
    };
    for (auto* list : {&roots_, &persistentRoots_}) {
        std::erase_if(*list, [](auto& r) { return r->IsDestroyed(); });
        for (auto& r : *list)
            sweep(*r);
    }
}

// Scene roots are searched before persistent ones, so when both hold the name the scene's object
// is returned.
SceneObject* Engine::FindObject(const std::string& name) const {
    for (auto* list : {&roots_, &persistentRoots_})
        for (auto& r : *list) {
            if (r->IsDestroyed()) continue;
            if (r->name == name) return r.get();
            if (auto* f = r->Find(name)) return f;
        }
    return nullptr;
}

void Engine::ForEachRoot(const std::function<void(SceneObject&)>& visit) const {
    for (auto* list : {&roots_, &persistentRoots_})
        for (auto& r : *list)
            if (!r->IsDestroyed()) visit(*r);
}

Camera* Engine::mainCamera() const {
    return FindFirst<Camera>();
}

// ---- lifecycle ----

void Engine::Enter(SceneObject& object) {
    // The tree is still incomplete during a build; its hooks are run by RunLifecycle once the
    // build is over.
    if (building_) return;
    for (size_t i = 0; i < object.behaviours_.size(); ++i)
        CreateAndEnable(*object.behaviours_[i]);
}

void Engine::Leave(SceneObject& object) {
    for (size_t i = 0; i < object.behaviours_.size(); ++i)
        DisableBehaviour(*object.behaviours_[i]);
}

void Engine::CreateAndEnable(Behaviour& b) {
    if (b.destroying_) return;
    if (!b.created_) {
        b.created_ = true;
        // Registered before OnCreate, so behaviours which that hook creates come later in the
        // list. The list's order is the order of the frame steps.
        behaviours_.push_back(&b);
        b.OnCreate();
    }
    // Checked afresh because OnCreate may have deactivated or destroyed the object, or already led
    // to the behaviour being enabled.
    if (!b.enabled_ && !b.destroying_ && b.object_->activeInHierarchy_) {
        // Set before the hook so that OnEnable can start sequences, which StartSequence drops for
        // an owner that is not enabled. OnCreate runs too early for that.
        b.enabled_ = true;
        b.OnEnable();
    }
}

void Engine::DisableBehaviour(Behaviour& b) {
    if (!b.enabled_) return;
    // Cleared first, so a sequence started from OnDisable is refused and cannot outlive the stop
    // below.
    b.enabled_ = false;
    StopSequences(b);
    b.OnDisable();
}

// ---- timed sequences ----

void Engine::StartSequence(Behaviour& owner, Sequence sequence) {
    Sequence::Handle h = sequence.Release();
    if (!h) return;
    if (!owner.enabled_) {  // an inactive owner cannot run sequences
        h.destroy();
        return;
    }
    sequences_.push_back({&owner, Ref<Behaviour>(&owner), h});
    // The sequence runs here up to its first wait and may start others, which appends to
    // sequences_. The container must therefore keep references and iterators valid as it grows.
    Resume(sequences_.back());
}

void Engine::Resume(RunningSequence& s) {
    s.running = true;
    s.handle.resume();
    s.running = false;
    // A stop that came while the coroutine was running could only set the flag; now that it is
    // suspended, its frame can be destroyed. The entry stays in the list, since callers still hold
    // a reference or iterator to it.
    if (s.handle.done() || s.stopped) {
        s.handle.destroy();
        s.handle = {};
        s.stopped = true;
        return;
    }
    ArmWait(s);
}

// Deadlines count from the current frame's clock, not from the previous deadline, so lateness adds
// up. With frames of 0.2, a wait of 0.5 armed at 2.0 ends at 2.6, and the next one is due at 3.1.
void Engine::ArmWait(RunningSequence& s) {
    SequenceWait& w = s.handle.promise().wait;
    s.armedFrame = frameCount_;
    if (w.kind == SequenceWait::Kind::GameSeconds) w.until = time_ + w.seconds;
    if (w.kind == SequenceWait::Kind::RealSeconds) w.until = realTime_ + w.seconds;
}

void Engine::StopSequences(Behaviour& owner) {
    for (auto& s : sequences_) {
        if (s.owner != &owner || s.stopped) continue;
        s.stopped = true;
        // A sequence that stops its own owner ends when it next suspends.
        if (!s.running && s.handle) {
            s.handle.destroy();
            s.handle = {};
        }
    }
}

void Engine::ResumeSequences(bool endOfFrame) {
    using Kind = SequenceWait::Kind;
    for (auto it = sequences_.begin(); it != sequences_.end(); ++it) {
        RunningSequence& s = *it;
        if (s.stopped || !s.handle || !s.ownerRef) continue;
        const SequenceWait& w = s.handle.promise().wait;
        bool ready = false;
        if (endOfFrame) {
            // There is no armedFrame test here, so a wait armed earlier in this frame, even in the
            // first pass, still ends in it. An entry is visited once per pass, so a loop over this
            // wait runs once a frame.
            ready = w.kind == Kind::EndOfFrame;
        } else if (s.armedFrame < frameCount_) {
            // Only waits armed in an earlier frame get here. Without that, a wait of 0 seconds in
            // a sequence started during this pass would end at once, as the loop also reaches
            // appended entries.
            switch (w.kind) {
                case Kind::GameSeconds:
                    ready = time_ + kTimeEpsilon >= w.until;
                    break;
                case Kind::RealSeconds:
                    ready = realTime_ + kTimeEpsilon >= w.until;
                    break;
                case Kind::Condition:
                    ready = w.condition && w.condition();
                    break;
                case Kind::None:
                    ready = true;
                    break;
                case Kind::EndOfFrame:
                    break;
            }
        }
        if (ready) Resume(s);
    }
    // Entries are erased only after the pass, when the loop's iterator is no longer needed. If the
    // owner is gone without a stop, the coroutine frame is still alive and is destroyed here.
    std::erase_if(sequences_, [](RunningSequence& s) {
        if (s.running || (!s.stopped && s.ownerRef)) return false;
        if (s.handle) s.handle.destroy();
        return true;
    });
}

// The result is 0 when a frame is needed now and infinity when nothing is due. With a behaviour
// due in 3 seconds and a game wait until 10.5 at time 10, it is 0.5.
double Engine::SecondsUntilNextChange() const {
    if (tweens.Running() || input_.pointer.held || !input_.touches.empty() ||
        !pendingScene_.empty())
        return 0;
    double next = Behaviour::kNothingDue;
    for (const Behaviour* b : behaviours_) {
        if (!b->enabled_ || b->IsDestroyed()) continue;
        if (!b->started_) return 0;
        next = std::min(next, b->SecondsUntilDue());
    }
    for (const Pump& p : pumps_)
        if (p.secondsUntilDue) next = std::min(next, p.secondsUntilDue());
    for (auto& s : sequences_) {
        if (s.stopped || !s.handle || !s.ownerRef) continue;
        const SequenceWait& w = s.handle.promise().wait;
        switch (w.kind) {
            case SequenceWait::Kind::GameSeconds:
                next = std::min(next, w.until - time_);
                break;
            case SequenceWait::Kind::RealSeconds:
                next = std::min(next, w.until - realTime_);
                break;
            default:
                // Conditions, end-of-frame waits and plain yields have no time to sleep until, so
                // frames must keep running for them.
                return 0;
        }
    }
    return std::max(0.0, next);
}

void Engine::SetWake(void (*wake)()) {
    std::lock_guard lock(wakeMutex_);
    wake_ = wake;
}

// The lock is held during the call, so once SetWake returns, the former function is neither
// running on another thread nor called again.
void Engine::Wake() {
    std::lock_guard lock(wakeMutex_);
    if (wake_) wake_();
}

// ---- the frame ----

bool Engine::TakeKeyDown(const std::string& key) {
    // Takes the key out of this frame's input, so only the first caller to ask for it sees the
    // press.
    return std::erase(input_.keysDown, key) > 0;
}

void Engine::RunFrame(const FrameInput& frameInput, double dt, int64_t wallClockMs) {
    ApplyPendingScene();
    // A scene applied just above is built under the old frame number, so a sequence started in its
    // OnEnable can already resume in this frame.
    ++frameCount_;
    deltaTime_ = dt;
    time_ += dt;
    realTime_ += dt;
    wallClockMs_ = wallClockMs;
    input_ = frameInput;
    for (size_t i = 0; i < pumps_.size(); ++i)
        pumps_[i].run();

    DeliverClicks();
    DeliverPointer();
    RunFrameSteps();
    ResumeSequences(false);
    tweens.Advance(static_cast<float>(dt));
    ResumeSequences(true);
    CollectGarbage();
    // A load asked for during the frame is done now, so what is reported between frames is what
    // the next frame runs.
    ApplyPendingScene();
}

void Engine::RunFrameSteps() {
    size_t n = behaviours_.size();  // behaviours made during this frame wait for the next
    for (size_t i = 0; i < n; ++i) {
        // Nothing is erased from the list during the steps, as CollectGarbage runs after them, so
        // the indexes below n and their pointers hold even when a step destroys behaviours.
        Behaviour* b = behaviours_[i];
        if (b->enabled_ && !b->started_ && !b->IsDestroyed()) {
            b->started_ = true;
            b->OnFirstFrame();
        }
    }
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = behaviours_[i];
        // A behaviour enabled after its turn in the first loop is not started yet, so it is left
        // out here and gets OnFirstFrame in the next frame.
        if (b->enabled_ && b->started_ && !b->IsDestroyed()) b->OnFrame();
    }
}

void Engine::DeliverClicks() {
    // Each name is looked up just before its click, so a click that opens a panel makes the
    // panel's buttons available to the next name. Inactive subtrees are skipped, and a name
    // without a shown button is recorded as failed.
    for (const std::string& name : input_.clicks) {
        SceneObject* found = nullptr;
        ForEachRoot([&](SceneObject& root) {
            if (found) return;
            std::function<void(SceneObject&)> visit = [&](SceneObject& o) {
                if (found || !o.activeInHierarchy()) return;
                if (o.name == name && o.Get<Button>()) {
                    found = &o;
                    return;
                }
                for (auto& c : o.children())
                    visit(*c);
            };
            visit(root);
        });
        if (!found) {
            failedClicks_.push_back(name);
            continue;
        }
        found->Get<Button>()->Click();
    }
}

namespace {

struct Hit {
    Behaviour* target = nullptr;
    int order = std::numeric_limits<int>::min();
};

bool Inside(const SceneObject& o, Vec2 size, Vec2 world) {
    Vec3 p = o.position();
    Vec3 s = o.lossyScale();
    // Half extents are made positive because a mirrored object has a negative scale: width 2 at
    // scale -1.5 reaches 1.5 to each side. The edges count as inside.
    float hw = std::abs(size.x * s.x) / 2, hh = std::abs(size.y * s.y) / 2;
    return world.x >= p.x - hw && world.x <= p.x + hw && world.y >= p.y - hh && world.y <= p.y + hh;
}

void HitTest(SceneObject& o, Vec2 world, Hit& best) {
    if (!o.activeInHierarchy()) return;
    for (auto& b : o.behaviours()) {
        int order;
        Vec2 size;
        if (auto* button = dynamic_cast<Button*>(b.get())) {
            order = button->order, size = button->size;
        } else if (auto* area = dynamic_cast<TouchArea*>(b.get())) {
            if (!area->enabled) continue;
            order = area->order, size = area->size;
        } else if (auto* image = dynamic_cast<UIImage*>(b.get())) {
            if (!image->blocksPointer) continue;
            // A blocking image can become the target, but DeliverPointer does nothing with one, so
            // a backdrop of order 100 keeps a press from a touch area of order 0 behind it.
            order = image->order, size = image->size;
        } else {
            continue;
        }
        // Later in the hierarchy draws on top, so it wins a tie.
        if (order >= best.order && Inside(o, size, world)) best = {b.get(), order};
    }
    for (auto& c : o.children())
        HitTest(*c, world, best);
}

}  // namespace

Behaviour* Engine::PointerTarget(Vec2 screen) const {
    Camera* camera = mainCamera();
    if (!camera) return nullptr;
    Vec2 world = camera->ScreenToWorld(screen);
    Hit best;
    // Persistent roots are visited last, so they win a tie in order against the scene's objects.
    ForEachRoot([&](SceneObject& r) { HitTest(r, world, best); });
    return best.target;
}

void Engine::DeliverPointer() {
    const auto& p = input_.pointer;
    auto each = [](Behaviour* target, void (Behaviour::*hook)()) {
        // The hook goes to every enabled behaviour on the area's object, not just to the area
        // itself.
        SceneObject& o = target->object();
        for (size_t i = 0; i < o.behaviours().size(); ++i) {
            Behaviour* b = o.behaviours()[i].get();
            if (b->enabled_ && !b->IsDestroyed()) (b->*hook)();
        }
    };
    if (p.pressed) {
        Behaviour* target = PointerTarget(p.position);
        // The target is fixed at the press: held and released hooks go to it even after the
        // pointer has left its rectangle.
        pressedTarget_ = target;
        if (auto* area = dynamic_cast<TouchArea*>(target)) each(area, &Behaviour::OnPointerPressed);
    } else if (p.held) {
        if (auto* area = dynamic_cast<TouchArea*>(pressedTarget_.get()))
            if (area->object().activeInHierarchy()) each(area, &Behaviour::OnPointerHeld);
    }
    // Tested apart from the press, so a tap that starts and ends within one frame gets both.
    if (p.released) {
        Behaviour* target = pressedTarget_.get();
        pressedTarget_ = nullptr;
        if (auto* area = dynamic_cast<TouchArea*>(target)) {
            if (area->object().activeInHierarchy()) each(area, &Behaviour::OnPointerReleased);
        } else if (auto* button = dynamic_cast<Button*>(target)) {
            // A click is a press and a release on the same shown button.
            if (PointerTarget(p.position) == button) button->Click();
        }
    }
}

// Disabled behaviours are not told, so they must have saved their data before. The flush comes
// last to include what the hooks store.
void Engine::Quit() {
    size_t n = behaviours_.size();
    for (size_t i = 0; i < n; ++i)
        if (behaviours_[i]->enabled_ && !behaviours_[i]->IsDestroyed()) behaviours_[i]->OnAppQuit();
    prefs.Flush();
}
