// The base of every component; the engine calls its hooks on the main thread.
#pragma once

#include <limits>

#include "platform/Ref.h"
#include "platform/Sequence.h"

class Engine;
class SceneObject;

// Lifecycle, in the order the engine calls it:
//  OnCreate      once, the first time the object is active in the hierarchy
//                (at once when added to an active object, after the scene or template is built)
//  OnEnable      every time the object becomes active in the hierarchy, right after OnCreate
//  OnFirstFrame  once, at the start of the behaviour's first frame, before any OnFrame of
//                that frame
//  OnFrame       every frame while active, in creation order
//  OnDisable     every time the object stops being active in the hierarchy, and before
//                destruction; its timed sequences stop here
//  OnDestroy     once, when the behaviour or its object is destroyed (only if it was created)
//  OnAppQuit     once, on an orderly quit, before the preference store is flushed
// Touch areas also get OnPointerPressed, OnPointerHeld (every frame while pressed after a press
// on them) and OnPointerReleased.
class Behaviour : public Lifetime {
  public:
    static constexpr double kNothingDue = std::numeric_limits<double>::infinity();

    ~Behaviour() override = default;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;

    // Runs the sequence at once up to its first wait; it stops when this behaviour is disabled
    // or destroyed.
    void StartSequence(Sequence sequence);
    void StopAllSequences();

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnFirstFrame() {}
    virtual void OnFrame() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnAppQuit() {}
    virtual void OnPointerPressed() {}
    virtual void OnPointerHeld() {}
    virtual void OnPointerReleased() {}
    // Seconds of game time until OnFrame next has something to do by itself, input and other
    // behaviours aside: 0 while it animates or has a change to catch up with, kNothingDue when
    // it only reacts. The desktop loop sleeps until the earliest due time of the engine, so a
    // behaviour that counts time or follows other state in OnFrame must say so here.
    virtual double SecondsUntilDue() const { return kNothingDue; }

  private:
    friend class Engine;
    friend class SceneObject;
    SceneObject* object_ = nullptr;
    bool created_ = false;
    bool enabled_ = false;
    bool started_ = false;
    bool destroying_ = false;
};
