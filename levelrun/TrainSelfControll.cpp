/*
 * Turns the train body's velocity into a displayed speed every frame and, on a slower repeating
 * beat, sets the moving sound from that speed. CurSpeed links the two: Update writes it and
 * TrackTheSpeed reads it. Door, passenger and help methods stand apart from this loop and act only
 * when called, by broadcasting to the train's objects or switching help objects.
 */
#include "levelrun/TrainSelfControll.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/Prefs.h"
#include "levelrun/MoveTrain.h"
#include "levelrun/NumberText.h"
#include "levelrun/TrainController.h"
#include "levelrun/TrainSound.h"
#include "persistence/ProgressKeys.h"

engine::Ref<TrainSelfControll> TrainSelfControll::instance;

// A velocity of 10 reads as 45 while the stored train number is below 3, and as 50 from 3 upward.
float TrainSelfControll::SpeedFactor() {
    return ProgressKeys::ReadSelTrain() < 3 ? 4.5f : 5.0f;
}

// The last train to wake holds the static instance, whereas each MoveTrain found beneath this
// object is tied to this train.
void TrainSelfControll::Awake() {
    instance = engine::Ref<TrainSelfControll>(this);
    for (MoveTrain* w : gameObject()->GetComponentsInChildren<MoveTrain>(true))
        w->Scont = engine::Ref<TrainSelfControll>(this);
}

void TrainSelfControll::OnEnable() {
    engine::Log::Info("MaxSpeed" + NumberText::Float(MaxSpeed));
    CancelInvoke("TrackTheSpeed"); // an enable after a disable must not add a second beat
    InvokeRepeating("TrackTheSpeed", 2.0f, 1.0f);
}

void TrainSelfControll::Update() {
    // Without a body CurSpeed keeps its last value.
    if (!engineRb) return;
    CurSpeed = engineRb->velocity().magnitude() * SpeedFactor();
    // An exact equality, kept as the game has always shown it: a train cruising at exactly
    // three units under its top speed reads as the top speed.
    if (CurSpeed == MaxSpeed - 3) CurSpeed = MaxSpeed;
}

void TrainSelfControll::TrackTheSpeed() {
    TrainController* c = TrainController::instance.live();
    // During a station stop the beat leaves the sound as it is, even at zero speed.
    if (c && c->inAction) return;
    TrainSound* sound = TrainSound::instance.live();
    engine::AudioSource* moving = sound ? sound->Source(1) : nullptr;
    if (!moving) return;
    if (CurSpeed < 5) {
        // Checking isPlaying limits the stop call to the beat that finds the sound running,
        // instead of repeating it while the train stands.
        if (moving->isPlaying()) {
            sound->StopMovingSound();
            engine::Log::Info("Stop");
        }
        return;
    }
    if (!moving->isPlaying()) {
        engine::Log::Info("Stop");
        sound->StartMovingSound();
    }
    // Upper bounds are exclusive: 29.9 gives pitch 0.6, exactly 30 gives 0.8, and 122 falls in the
    // top band. Values are rewritten on each beat, so a change of speed is heard up to a second
    // late.
    if (CurSpeed < 30) {
        moving->pitch = 0.6f;
        moving->volume = 0.3f;
    } else if (CurSpeed < 60) {
        moving->pitch = 0.8f;
        moving->volume = 0.5f;
    } else if (CurSpeed < 122) {
        moving->pitch = 1.0f;
        moving->volume = 0.8f;
    } else {
        moving->pitch = 1.1f;
        moving->volume = 1.0f;
    }
}

// OpenDoor is sent before StepIn, so the doors get their message ahead of the boarding one;
// closing is a separate call.
void TrainSelfControll::OpenAllDoors() {
    gameObject()->BroadcastMessage("OpenDoor");
    gameObject()->BroadcastMessage("StepIn");
}

void TrainSelfControll::CloseAllDoors() {
    gameObject()->BroadcastMessage("CloseDoor");
}

void TrainSelfControll::DropThem() {
    engine::Log::Info("dROPPING");
    gameObject()->BroadcastMessage("OpenDoor");
    gameObject()->BroadcastMessage("StepOut");
}

// CanShowHelp gates hiding as well as showing, so it must still be set when a visible help is to
// be switched off.
void TrainSelfControll::AccelHelper3D(bool enable) {
    if (CanShowHelp && AccelHelp) AccelHelp->SetActive(enable);
}
void TrainSelfControll::BreakHelper3D(bool enable) {
    if (CanShowHelp && BreakHelp) BreakHelp->SetActive(enable);
}
void TrainSelfControll::TurnHelper3D(bool enable) {
    if (CanShowHelp && TurnHelp) TurnHelp->SetActive(enable);
}

ENGINE_REGISTER_TYPE(TrainSelfControll, engine::Behaviour) {
    type.field("CurSpeed", &TrainSelfControll::CurSpeed)
        .field("MaxSpeed", &TrainSelfControll::MaxSpeed)
        .field("BrakeTime", &TrainSelfControll::BrakeTime)
        .field("engineRb", &TrainSelfControll::engineRb)
        .field("instance", &TrainSelfControll::instance)
        .field("AccelHelp", &TrainSelfControll::AccelHelp)
        .field("BreakHelp", &TrainSelfControll::BreakHelp)
        .field("TurnHelp", &TrainSelfControll::TurnHelp)
        .field("CanShowHelp", &TrainSelfControll::CanShowHelp);
    // TrackTheSpeed is scheduled and cancelled by this name, so a rename must reach OnEnable too.
    type.method("TrackTheSpeed", &TrainSelfControll::TrackTheSpeed)
        .method("OpenAllDoors", &TrainSelfControll::OpenAllDoors)
        .method("CloseAllDoors", &TrainSelfControll::CloseAllDoors)
        .method("DropThem", &TrainSelfControll::DropThem)
        .method("AccelHelper3D", &TrainSelfControll::AccelHelper3D)
        .method("BreakHelper3D", &TrainSelfControll::BreakHelper3D)
        .method("TurnHelper3D", &TrainSelfControll::TurnHelper3D);
}
