#pragma once
// What the services do as the game moves between scenes (listening to scene loads once the
// hub is up): the menu and each level are reported to analytics (Menu_Page; Game_Page with the
// level number), and a level-complete screen of a level the base document lists raises the
// rate prompt (until the player has rated) or else the share prompt.
class ScenePrompts {
  public:
    /// Starts listening (once per run).
    static void Install();
    /// The level number of a scene name "Level" + N (N = 1..99), or 0.
    static int LevelOfScene(const char* name);
};
