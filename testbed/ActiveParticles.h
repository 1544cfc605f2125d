// How many particles of the pool are alive: the burst a blast frame draws.
#pragma once

#include "world/CParticle.h"

inline int ActiveParticles(const CParticle& particles)
{
    int active = 0;
    for (const Particle& particle : particles.pool)
        active += particle.active ? 1 : 0;
    return active;
}
