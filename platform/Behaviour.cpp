// Behaviours reach the engine through their object.
#include "platform/Behaviour.h"

#include "platform/Engine.h"

Engine& Behaviour::engine() const {
    return object_->engine();
}

void Behaviour::StartSequence(Sequence sequence) {
    engine().StartSequence(*this, std::move(sequence));
}

void Behaviour::StopAllSequences() {
    engine().StopSequences(*this);
}
