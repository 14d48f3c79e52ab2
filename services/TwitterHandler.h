#pragma once
// Sign-in through the short-message service, over the "social" stand-in (its answer comes on
// the stand-in's thread and is handed to the main thread). `sdk social fill` signs in as
// "Twitter Player"; `sdk social fail` fails with the error message logged.
#include "engine/core/Component.h"

#include <string>

class TwitterHandler : public engine::Behaviour {
  public:
    static inline engine::Ref<TwitterHandler> Instance;
    static constexpr const char* kStandInUserName = "Twitter Player";
    std::string Name;

    void Awake() override;
    /// The SDK starts when the handler is first enabled.
    void OnEnable() override;
    void Login();
    std::string GetName() const { return Name; }
    void SignOut();

  private:
    bool started_ = false;
};
