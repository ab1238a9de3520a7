// The engine: scenes, the frame loop, clocks, timed sequences, pools, tweens and input.
#pragma once

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/ObjectPool.h"
#include "platform/Random.h"
#include "platform/SceneObject.h"
#include "platform/Services.h"
#include "platform/Tweens.h"

class Audio;
class Camera;
class Log;
class PreferenceStore;

class Engine {
  public:
    using SceneBuilder = std::function<void(Engine&)>;

    Engine(PreferenceStore& prefs, Log& log, uint64_t seed);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine: the one facade through which class-level helpers reach it.
    static Engine& Current();

    // Scenes, by name. A load requested during a frame happens before the next frame.
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return scenes_.count(name) != 0; }
    bool LoadScene(const std::string& name);
    // Carries out a requested load now; true when a scene was loaded.
    bool ApplyPendingScene();
    const std::string& sceneName() const { return sceneName_; }

    // Objects. While a scene or template is being built, hooks wait until it is complete.
    SceneObject& CreateObject(const std::string& name, SceneObject* parent = nullptr);
    SceneObject& Instantiate(const Prefab& prefab, SceneObject* parent = nullptr);
    void Destroy(SceneObject& object);
    void Destroy(Behaviour& behaviour);
    void KeepAcrossScenes(SceneObject& root);
    // The first behaviour of type T on an active object, in hierarchy order.
    template <class T>
    T* FindFirst() const {
        for (auto* list : {&roots_, &persistentRoots_})
            for (auto& r : *list)
                if (auto* t = r->template GetInChildren<T>()) return t;
        return nullptr;
    }
    // The first object with this name, active or not.
    SceneObject* FindObject(const std::string& name) const;
    void ForEachRoot(const std::function<void(SceneObject&)>& visit) const;

    // Called every frame at step 1: outside-world services deliver their queued events here,
    // so handlers always run on the main thread at one point of the frame. `secondsUntilDue`
    // says how long until the pump has something to deliver (0 while it is busy); unset, it
    // never has anything by itself.
    void AddPump(std::function<void()> pump, std::function<double()> secondsUntilDue = {}) {
        pumps_.push_back({std::move(pump), std::move(secondsUntilDue)});
    }

    // One frame: steps 1 to 6 of the frame order (the backend draws afterwards, step 7).
    void RunFrame(const FrameInput& input, double deltaTime, int64_t wallClockMs);
    // Orderly quit: app-quit steps, then the store is flushed.
    void Quit();

    // Clocks: game time and frame time, real time since start, wall clock in ms since epoch.
    float time() const { return static_cast<float>(time_); }
    double preciseTime() const { return time_; }
    float deltaTime() const { return static_cast<float>(deltaTime_); }
    double realtimeSinceStartup() const { return realTime_; }
    int64_t wallClockMs() const { return wallClockMs_; }
    void SetWallClock(int64_t ms) { wallClockMs_ = ms; }
    long frameCount() const { return frameCount_; }

    const FrameInput& input() const { return input_; }
    // Takes a key of this frame, so nothing later in the frame sees it: what is on top (a
    // full-screen ad) holds the key it answers.
    bool TakeKeyDown(const std::string& key);
    // Names of scripted clicks of this frame that found no shown button.
    std::vector<std::string> TakeFailedClicks() { return std::exchange(failedClicks_, {}); }
    void SetScreenSize(int w, int h) { screenW_ = w, screenH_ = h; }
    int screenWidth() const { return screenW_; }
    int screenHeight() const { return screenH_; }
    Camera* mainCamera() const;
    // What a pointer at this screen position would press: the topmost button, touch area or
    // blocking image there, or null.
    Behaviour* PointerTarget(Vec2 screen) const;

    // Seconds of game time until something changes on its own: 0 while a tween runs, the
    // pointer or a touch is down, a behaviour has its first step to take, or a sequence waits
    // for a condition or a frame end; otherwise the earliest of the timed waits, the behaviours'
    // and the pumps' due times; infinity when nothing is due. The desktop loop sleeps that long
    // unless an event comes.
    double SecondsUntilNextChange() const;
    // Brings a frame loop that sleeps back to run a frame; any thread may call it. The backend
    // that sleeps says how, for as long as it runs.
    void SetWake(void (*wake)());
    void Wake();

    Random random;
    ObjectPool pool;
    Tweens tweens;
    Services services;
    Audio* audio = nullptr;
    Log& log;
    PreferenceStore& prefs;

  private:
    friend class SceneObject;
    friend class Behaviour;

    struct RunningSequence {
        Behaviour* owner;
        Ref<Behaviour> ownerRef;
        Sequence::Handle handle;
        bool stopped = false;
        bool running = false;
        long armedFrame = 0;
    };

    std::unique_ptr<SceneObject> TakeRoot(SceneObject& root);
    void AddRoot(std::unique_ptr<SceneObject> root);
    void Enter(SceneObject& object);  // object became active in the hierarchy
    void Leave(SceneObject& object);  // object stopped being active in the hierarchy
    void CreateAndEnable(Behaviour& b);
    void DisableBehaviour(Behaviour& b);
    void DestroyBehaviourNow(Behaviour& b);
    void RunLifecycle(SceneObject& object);
    void BeginBuild() { ++building_; }
    void EndBuild(SceneObject* root);

    void StartSequence(Behaviour& owner, Sequence sequence);
    void StopSequences(Behaviour& owner);
    void Resume(RunningSequence& s);
    void ArmWait(RunningSequence& s);
    void ResumeSequences(bool endOfFrame);

    void DeliverPointer();
    void DeliverClicks();
    void RunFrameSteps();
    void CollectGarbage();
    void UnloadScene();

    Engine* previous_ = nullptr;
    std::map<std::string, SceneBuilder> scenes_;
    std::string sceneName_;
    std::string pendingScene_;
    std::vector<std::unique_ptr<SceneObject>> roots_;
    std::vector<std::unique_ptr<SceneObject>> persistentRoots_;
    std::vector<std::unique_ptr<SceneObject>> graveyard_;
    std::vector<std::unique_ptr<Behaviour>> deadBehaviours_;
    std::vector<Behaviour*> behaviours_;  // created behaviours, in creation order
    bool behavioursDirty_ = false;
    std::list<RunningSequence> sequences_;
    int building_ = 0;

    struct Pump {
        std::function<void()> run;
        std::function<double()> secondsUntilDue;
    };
    std::vector<Pump> pumps_;
    FrameInput input_;
    std::vector<std::string> failedClicks_;
    Ref<Behaviour> pressedTarget_;  // the touch area the pointer went down on
    double time_ = 0, deltaTime_ = 0, realTime_ = 0;
    int64_t wallClockMs_ = 0;
    long frameCount_ = 0;
    int screenW_ = 1080, screenH_ = 1920;
    std::mutex wakeMutex_;  // held while waking, so a wake never outlives its backend
    void (*wake_)() = nullptr;
};
