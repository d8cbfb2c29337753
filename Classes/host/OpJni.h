// OpJni: the game's channel to its host app.
//
// Read first: a class of static calls, no state. Each call is handed to the installed
// HostServices; a host that does not offer something simply ignores it. Analytics
// events and the interstitial adverts exist so far; the store and the host's callbacks come
// with the shops.
#pragma once

class OpJni {
public:
    // Reports an analytics event (id, label, value). Null texts are sent as empty.
    static void onEvent(const char* id, const char* label, int value);
    // Interstitial adverts: the pause dialog entering ("pause"), the win dialog's and the
    // out-of-moves dialog's buttons shown ("win", "fail").
    static void callPause();
    static void callWin();
    static void callFail();
};
