#pragma once
// Whether the network is there, as the start-up reachability check sees it. In normal play the
// check makes a real request. In a headless run a scenario script decides instead (`network
// online|offline`, offline until it says otherwise); such runs never leave the machine, so
// every request to a host other than loopback fails at once. Main thread only.
struct Network {
    enum class Mode { Real, ScriptedOnline, ScriptedOffline };
    /// The mode set last; when none was set, ScriptedOffline headless and Real in a window.
    static Mode mode();
    static void SetMode(Mode m);
    /// Back to "none set".
    static void Reset();
    static bool scripted() { return mode() != Mode::Real; }
};
