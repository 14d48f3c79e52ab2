#pragma once
// A control's way to another screen: Open() loads the scene named by `Scene`, a name of the
// build list set in the scene content (the garage's BACK button opens "Menu" with it). A name
// that is not in the build list is reported by the scene manager and changes nothing.
#include "engine/core/Component.h"

#include <string>

/// Opens one fixed scene when a bound control calls Open().
class SceneLink : public engine::Behaviour {
  public:
    std::string Scene; ///< the scene to open (content)

    void Open();
};
