#pragma once
// A Box2D world written out as text and built again, Box2D alone: bodies (type, pose, velocities,
// flags) and their fixtures (circles, polygons, edges, chains), floats in hexadecimal so that the
// copy starts exactly where the original stood. Contacts are not kept: the copy's first step
// finds them again. Used to step the game's world by Box2D alone, in the engine's benchmarks and
// in the two builds of box2d_floor/step.cpp. Each copy is stepped from where a frame of the game
// left its world, so the steps timed are the game's own (the ball in flight, obstacles coming).
// Box2D's headers one by one (box2d.h would bring its timer's declaration in, which the floor
// build of box2d_floor/ replaces).
#include <box2d/b2_body.h>
#include <box2d/b2_chain_shape.h>
#include <box2d/b2_circle_shape.h>
#include <box2d/b2_edge_shape.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace worldcopy {

inline void Put(std::ostringstream& out, float f) {
    char buf[40];
    std::snprintf(buf, sizeof buf, " %a", static_cast<double>(f));
    out << buf;
}
inline void Put(std::ostringstream& out, b2Vec2 v) {
    Put(out, v.x);
    Put(out, v.y);
}

inline std::string Write(const b2World& w, float dt) {
    std::ostringstream out;
    out << "world";
    Put(out, w.GetGravity());
    Put(out, dt);
    out << ' ' << (w.GetAllowSleeping() ? 1 : 0) << '\n';
    for (const b2Body* b = w.GetBodyList(); b; b = b->GetNext()) {
        out << "body " << static_cast<int>(b->GetType());
        Put(out, b->GetPosition());
        Put(out, b->GetAngle());
        Put(out, b->GetLinearVelocity());
        Put(out, b->GetAngularVelocity());
        Put(out, b->GetLinearDamping());
        Put(out, b->GetAngularDamping());
        Put(out, b->GetGravityScale());
        out << ' ' << b->IsFixedRotation() << ' ' << b->IsBullet() << ' ' << b->IsAwake() << ' '
            << b->IsSleepingAllowed() << ' ' << b->IsEnabled() << '\n';
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            const b2Filter& fl = f->GetFilterData();
            out << "fixture " << static_cast<int>(f->GetType());
            Put(out, f->GetDensity());
            Put(out, f->GetFriction());
            Put(out, f->GetRestitution());
            out << ' ' << f->IsSensor() << ' ' << fl.categoryBits << ' ' << fl.maskBits << ' '
                << fl.groupIndex;
            const b2Shape* s = f->GetShape();
            switch (s->GetType()) {
                case b2Shape::e_circle: {
                    const auto* c = static_cast<const b2CircleShape*>(s);
                    Put(out, c->m_radius);
                    Put(out, c->m_p);
                    break;
                }
                case b2Shape::e_polygon: {
                    const auto* p = static_cast<const b2PolygonShape*>(s);
                    out << ' ' << p->m_count;
                    for (int i = 0; i < p->m_count; ++i) Put(out, p->m_vertices[i]);
                    break;
                }
                case b2Shape::e_edge: {
                    const auto* e = static_cast<const b2EdgeShape*>(s);
                    Put(out, e->m_vertex0);
                    Put(out, e->m_vertex1);
                    Put(out, e->m_vertex2);
                    Put(out, e->m_vertex3);
                    out << ' ' << e->m_oneSided;
                    break;
                }
                case b2Shape::e_chain: {
                    const auto* c = static_cast<const b2ChainShape*>(s);
                    out << ' ' << c->m_count;
                    for (int i = 0; i < c->m_count; ++i) Put(out, c->m_vertices[i]);
                    Put(out, c->m_prevVertex);
                    Put(out, c->m_nextVertex);
                    break;
                }
                default:
                    break;
            }
            out << '\n';
        }
    }
    return out.str();
}

// Reads the words of one line.
class Line {
  public:
    explicit Line(const std::string& s) : in_(s) {}
    std::string Word() {
        std::string w;
        in_ >> w;
        return w;
    }
    float F() { return std::strtof(Word().c_str(), nullptr); }
    int I() { return std::atoi(Word().c_str()); }
    b2Vec2 V() {
        const float x = F();
        return {x, F()};
    }

  private:
    std::istringstream in_;
};

struct Copy {
    std::unique_ptr<b2World> world;
    float dt = 1.0f / 60.0f;
};

inline Copy Read(const std::string& text) {
    Copy c;
    std::istringstream in(text);
    std::string s;
    b2Body* body = nullptr;
    while (std::getline(in, s)) {
        Line l(s);
        const std::string kind = l.Word();
        if (kind == "world") {
            c.world = std::make_unique<b2World>(l.V());
            c.dt = l.F();
            c.world->SetAllowSleeping(l.I() != 0);
        } else if (kind == "body" && c.world) {
            b2BodyDef d;
            d.type = static_cast<b2BodyType>(l.I());
            d.position = l.V();
            d.angle = l.F();
            d.linearVelocity = l.V();
            d.angularVelocity = l.F();
            d.linearDamping = l.F();
            d.angularDamping = l.F();
            d.gravityScale = l.F();
            d.fixedRotation = l.I() != 0;
            d.bullet = l.I() != 0;
            d.awake = l.I() != 0;
            d.allowSleep = l.I() != 0;
            d.enabled = l.I() != 0;
            body = c.world->CreateBody(&d);
        } else if (kind == "fixture" && body) {
            const int type = l.I();
            b2FixtureDef d;
            d.density = l.F();
            d.friction = l.F();
            d.restitution = l.F();
            d.isSensor = l.I() != 0;
            d.filter.categoryBits = static_cast<uint16>(l.I());
            d.filter.maskBits = static_cast<uint16>(l.I());
            d.filter.groupIndex = static_cast<int16>(l.I());
            b2CircleShape circle;
            b2PolygonShape polygon;
            b2EdgeShape edge;
            b2ChainShape chain;
            if (type == b2Shape::e_circle) {
                circle.m_radius = l.F();
                circle.m_p = l.V();
                d.shape = &circle;
            } else if (type == b2Shape::e_polygon) {
                std::vector<b2Vec2> v(static_cast<std::size_t>(l.I()));
                for (b2Vec2& p : v) p = l.V();
                polygon.Set(v.data(), static_cast<int32>(v.size()));
                d.shape = &polygon;
            } else if (type == b2Shape::e_edge) {
                edge.m_vertex0 = l.V();
                edge.m_vertex1 = l.V();
                edge.m_vertex2 = l.V();
                edge.m_vertex3 = l.V();
                edge.m_oneSided = l.I() != 0;
                d.shape = &edge;
            } else if (type == b2Shape::e_chain) {
                std::vector<b2Vec2> v(static_cast<std::size_t>(l.I()));
                for (b2Vec2& p : v) p = l.V();
                const b2Vec2 prev = l.V(), next = l.V();
                chain.CreateChain(v.data(), static_cast<int32>(v.size()), prev, next);
                d.shape = &chain;
            } else {
                continue;
            }
            body->CreateFixture(&d);
        }
    }
    return c;
}

// The worlds of a text that holds several (each from its "world" line on).
inline std::vector<std::string> Split(const std::string& text) {
    std::vector<std::string> worlds;
    std::istringstream in(text);
    std::string s;
    while (std::getline(in, s)) {
        if (s.rfind("world", 0) == 0) worlds.emplace_back();
        if (!worlds.empty()) worlds.back() += s + '\n';
    }
    return worlds;
}

// `n` fresh copies of one world, each stepped twice (so that their contacts exist, as in the
// running world: a copy's first step finds them at many times a step's cost); then Step, which
// the caller times. Few copies, so that they stay in the caches as the one running world does.
struct Batch {
    std::vector<Copy> copies;
    void Make(const std::string& text, int n) {
        copies.clear();
        for (int i = 0; i < n; ++i) copies.push_back(Read(text));
        Step(2);
    }
    void Step(int steps) {
        for (Copy& c : copies)
            for (int s = 0; s < steps; ++s) c.world->Step(c.dt, 8, 3);  // the engine's iterations
    }
};

}  // namespace worldcopy
