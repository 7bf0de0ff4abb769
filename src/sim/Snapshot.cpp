/*
 * Adds up the memory one undo snapshot occupies, and gives the class its out-of-line destructor.
 */
#include "sim/Snapshot.h"

Snapshot::~Snapshot() = default;

namespace
{
template<class T>
size_t VectorBytes(const std::vector<T> &v)
{
    // Capacity rather than size, since reserved but unfilled elements take memory too. The vector
    // object itself is left out: sizeof(*this) has counted it for the snapshot's own members.
    return v.capacity() * sizeof(T);
}
}

size_t Snapshot::MemoryBytes() const
{
    size_t bytes = sizeof(*this);
    for (const auto *grid : {&pressure, &velocityX, &velocityY, &ambientHeat, &gravityX, &gravityY,
             &gravityMagnitude, &gravMap, &fanVelocityX, &fanVelocityY})
        bytes += VectorBytes(*grid);
    bytes += VectorBytes(particles) + VectorBytes(wallMap) + VectorBytes(elecMap) +
        VectorBytes(wirelessChannels) + VectorBytes(stickmen) + VectorBytes(signs);
    // The channel table itself is part of *this.
    bytes += size_t(portalParticles.AllocatedChannels()) * sizeof(PortalStorage::Channel);
    for (const Sign &sign : signs)
        bytes += sign.text.capacity() * sizeof(char32_t);
    return bytes;
}
