#pragma once
// The result screens resume the music and silence the effects through the sound manager,
// skipped when no sound manager exists (a screen opened directly).

/// Plays the sound manager's music source (0) and stops its effects source (1).
void ResumeMusicStopEffects();
