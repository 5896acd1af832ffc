// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "random.h"

#include <chrono>
#include <random>

namespace {
std::mt19937 &generator()
{
    // The generator stays default-seeded until Randomize or RandSeed is called.
    static std::mt19937 gen;
    return gen;
}
} // namespace

void Randomize()
{
    const auto ticks = std::chrono::system_clock::now().time_since_epoch().count();
    // The high 32 bits are folded into the low ones, so both halves affect the seed.
    RandSeed(static_cast<std::uint32_t>(ticks ^ (ticks >> 32)));
}

void RandSeed(std::uint32_t seed)
{
    generator().seed(seed);
}

int Random(int n)
{
    if (n <= 0) return 0;
    // n = 6 gives 0 to 5.
    return std::uniform_int_distribution<int>(0, n - 1)(generator());
}
