#pragma once
// Numbers for generated test data: splitmix64, small and the same sequence everywhere, so a test
// that generates its items builds the same ones on every run and machine.

#include <QtGlobal>
#include <cstddef>

class COrgTestSequence {
public:
    explicit COrgTestSequence(quint64 seed) : m_state(seed) {}
    quint64 Next() {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    int Below(int bound) { return static_cast<int>(Next() % static_cast<quint64>(bound)); }
    template <typename T, size_t N>
    const T& Pick(const T (&values)[N]) {
        return values[Below(static_cast<int>(N))];
    }

private:
    quint64 m_state;
};
