// Box2D's world step times its phases for b2World::GetProfile with b2Timer: 36 clock reads a
// step, a fifth of a headless bot frame and three quarters of the game world's step. The engine
// never reads that profile. These definitions take the place of the library's own: the shared
// library calls b2Timer through its procedure linkage table, so the executable's definitions
// win (and a static Box2D, as the browser build links, never pulls its own timer object in).
// Each is a no-op: the profile reads 0 and the simulation is unchanged, since the timers feed
// nothing but the profile.
#include <box2d/b2_timer.h>

b2Timer::b2Timer() { Reset(); }

void b2Timer::Reset() {
#if defined(__linux__) || defined(__APPLE__)
    m_start_sec = 0;
    m_start_usec = 0;
#endif
}

float b2Timer::GetMilliseconds() const { return 0.0f; }
