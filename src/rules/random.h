// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

// The program's one random generator. The form seeds it once from the clock;
// a test may seed it again for a repeatable game.
void Randomize();
void RandSeed(std::uint32_t seed);
// A uniform integer from 0 to n - 1; 0 when n is not positive.
int Random(int n);
