#pragma once
// The ears of the scene: positional sources are heard relative to the first enabled listener
// on an active object (usually on the camera). Without one, the world origin listens, facing
// +z. `AudioListener::volume` is the global volume of all sound, applied every frame.
#include "engine/core/Component.h"
#include "engine/math/Quaternion.h"

#include <vector>

namespace engine {

/// Where the listener is and which way it faces.
struct ListenerPose {
    Vector3 position;
    Quaternion rotation;
};

/// Marks the object whose pose the sound is heard from.
class AudioListener : public Behaviour {
  public:
    /// Global volume, 0 (silent) to 1; lives for the whole run. The game's mute switch sets it.
    static float volume;
    /// The player's volume setting, 0 to 1, heard as volume x userVolume (so muting and the
    /// setting do not overwrite each other).
    static float userVolume;
    /// The player's stored volume setting ("MasterVolume", 0..100 %, absent 100; stored values
    /// are clamped): reads it into userVolume and returns it.
    static int LoadUserVolume();
    /// Stores a new setting (clamped to 0..100) and applies it.
    static void SetUserVolumePercent(int percent);

    ~AudioListener() override;
    void OnEnable() override;
    void OnDisable() override;

    /// The listener in use, or null.
    static AudioListener* current();
    /// Pose of the listener in use (origin and identity without one).
    static ListenerPose Pose();

  private:
    bool listed_ = false;
};

} // namespace engine
