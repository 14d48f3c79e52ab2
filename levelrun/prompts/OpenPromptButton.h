#pragma once
// The button a player presses to get past the prompt that holds the game: the close button
// ("CloseButton") of an open prompt panel, else the next button ("NextButton") of an open
// multi-page prompt; null when no prompt is open. Used by the keyboard's Enter and the
// autopilot.
namespace engine {
class GameObject;
}

engine::GameObject* OpenPromptButton();
