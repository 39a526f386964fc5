/*
 * Starts authentication with a callback that logs the outcome and, on success alone, runs the
 * caller's continuation.
 */
#include "game/sign_in.h"

#include <string>
#include <utility>

#include "hop/platform/base/debug.h"
#include "hop/platform/services/services.h"

namespace hop {

void SignInPlayer(std::function<void()> onSignedIn) {
    // The continuation is moved into the callback, which then owns it and needs nothing from this
    // function's frame after the return.
    Services::gameServices().localUser().Authenticate([then = std::move(onSignedIn)](
                                                          bool success, const std::string& error) {
        if (success) {
            Debug::Log("Sign-In Successfully");
            Debug::Log("Local User Details : " + Services::gameServices().localUser().ToString());
            if (then) then();
        } else {
            Debug::Log("Sign-In Failed with error " + error);
        }
    });
}

}  // namespace hop
