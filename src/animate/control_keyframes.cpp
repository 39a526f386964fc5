/*
 * Waits by adding up frame time, and runs commands or a handler once. An Update that returns true
 * keeps its keyframe running; false ends it. The transform commands do their work in Execute,
 * which the command group calls from Start.
 */
#include "hop/animate/control_keyframes.h"

#include "hop/platform/base/debug.h"
#include "hop/platform/base/time.h"

namespace hop {

using animate_detail::Live;

bool DelayKeyframe::Update() {
    elapsed += Time::deltaTime();
    return elapsed < Delay;
}

bool SleepKeyFrame::Update() {
    Elapsed += Time::deltaTime();
    // The bound itself still counts as waiting: with 0.25 s frames and Duration 0.5 this ends in
    // the third update, where DelayKeyframe with Delay 0.5 ends in the second.
    return Elapsed <= Duration;
}

void CommandGroupKeyFrame::Start() {
    for (const auto& command : Commands) {
        if (command)
            command->Execute();
        else
            Debug::LogError("CommandGroupKeyFrame: a command is missing");
    }
}

bool InvokeDelagate::Update() {
    if (handler) {
        // A copy: the handler may replace itself while it runs.
        const AnimateInvokeHandler call = handler;
        call(Id, invokeParam);
    } else
        Debug::LogError("InvokeDelagate: no handler to call");
    return false;
}

void SetLocalPosition::Execute() {
    if (Transform* t = Live(Source, "SetLocalPosition", "the transform"))
        t->SetLocalPosition(LocalPosition);
}

void SetLocalScale::Execute() {
    if (Transform* t = Live(Source, "SetLocalScale", "the transform")) t->SetLocalScale(LocalScale);
}

}  // namespace hop
