#pragma once
// Signing the player in to the game-services facility, as the menu and the game over both do.
#include <functional>

namespace hop {

// Asks the facility to authenticate the local user and logs the outcome; `onSignedIn`, if set,
// runs after a successful sign-in. The completion may come after the caller is gone.
void SignInPlayer(std::function<void()> onSignedIn);

}  // namespace hop
