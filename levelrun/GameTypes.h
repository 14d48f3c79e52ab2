#pragma once
// Enumerations shared by the level run, the controls, the cameras and the result screens.
// The integer codes are part of the content and script interface: scenes, scripts and the
// result screens store and compare them as integers, so never renumber them.

/// The level state kept in `TrainController::State`.
enum class Gamestate : int { Active = 0, Paused = 1, LevelCompleted = 2, LevelFailed = 3 };

/// Why a level failed, kept in `TrainController::failTyepe` and shown by the failure screen.
enum class FailType : int { TimeOut = 0, Crashed = 1, WrongStation = 2 };

/// The camera view; indexes the camera manager's view cameras. A level starts in FreeOrbit.
enum class CamView : int { EndCam = 0, cabinView = 1, TrackView = 2, DriveView = 3, FreeOrbit = 4 };

/// The kind of a tutorial prompt.
enum class HelpType : int {
    Swipe = 0,
    Brake = 1,
    Camera = 2,
    turn = 3,
    combo1 = 4,
    combo2 = 5,
    HornXP = 6,
    Signal = 7
};
