#pragma once
// Hooks through which the services layer tells the game about sign-in and sharing. This game
// does nothing with them; a game that shows the player's state would fill them in.
struct BridgeManager_Trelvo {
    /// The games-service sign-in ended (true: signed in) or the player signed out (false).
    static void OnSignInEvent(bool signedIn) {}
};
