/*
 * Switches the sound manager from effects back to music, skipping any source slot that is absent
 * or unset.
 */
#include "frontend/ResultMusic.h"

#include "engine/audio/AudioSource.h"
#include "world/BGSoundManager.h"

void ResumeMusicStopEffects() {
    BGSoundManager* sm = BGSoundManager::instance.live();
    if (!sm) return;
    if (sm->Sources.size() > 0 && sm->Sources[0]) sm->Sources[0]->Play();
    if (sm->Sources.size() > 1 && sm->Sources[1]) sm->Sources[1]->Stop();
}
