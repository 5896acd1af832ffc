// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QtGlobal>

// Date-times are days since 30 December 1899 as a double; the fraction is the
// time of day. Arithmetic goes through whole milliseconds so it never drifts.
using TDateTime = double;

constexpr qint64 MSecsPerDay = 24LL * 60 * 60 * 1000;

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec);
qint64 DateTimeToMilliseconds(TDateTime value);
TDateTime MillisecondsToDateTime(qint64 ms);
TDateTime IncMilliSecond(TDateTime value, qint64 ms);
// Milliseconds into the day.
qint64 TimeOfDay(TDateTime value);
int MinuteOf(TDateTime value);
bool IsMidnight(TDateTime value);
// "nn:ss": zero-padded minutes and seconds of the time of day.
QString FormatMinSec(TDateTime value);
