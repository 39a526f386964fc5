// Box2D's profiling timer with nothing in it, for the floor build of box2d_floor/: with these
// inline empty members the world step compiles to no timer calls at all. Put ahead of Box2D's own
// include folder; Box2D's b2_timer.cpp is left out of that build.
#ifndef B2_TIMER_H
#define B2_TIMER_H

#include <box2d/b2_api.h>
#include <box2d/b2_settings.h>

class B2_API b2Timer {
  public:
    b2Timer() {}
    void Reset() {}
    float GetMilliseconds() const { return 0.0f; }
};

#endif
