// SPDX-FileCopyrightText: 2026 Quorvel <tamblik@quorvel.hu>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "datetime.h"

#include <QDate>

#include <cmath>

namespace {
QDate epoch()
{
    // This is the day that counts as zero. Dates before it give negative day counts.
    return {1899, 12, 30};
}
} // namespace

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second, int msec)
{
    const qint64 days = epoch().daysTo(QDate(year, month, day));
    const qint64 ms = ((hour * 60LL + minute) * 60 + second) * 1000 + msec;
    return MillisecondsToDateTime(days * MSecsPerDay + ms);
}

qint64 DateTimeToMilliseconds(TDateTime value)
{
    // Rounding to the nearest millisecond absorbs the error in the double's fraction. For example,
    // 0.5 gives exactly 43200000.
    return std::llround(value * static_cast<double>(MSecsPerDay));
}

TDateTime MillisecondsToDateTime(qint64 ms)
{
    return static_cast<double>(ms) / static_cast<double>(MSecsPerDay);
}

TDateTime IncMilliSecond(TDateTime value, qint64 ms)
{
    return MillisecondsToDateTime(DateTimeToMilliseconds(value) + ms);
}

qint64 TimeOfDay(TDateTime value)
{
    const qint64 ms = DateTimeToMilliseconds(value) % MSecsPerDay;
    // In C++ the remainder takes the dividend's sign, so a negative date-time is shifted into the
    // day. For example, -1 ms gives 86399999.
    return ms < 0 ? ms + MSecsPerDay : ms;
}

int MinuteOf(TDateTime value)
{
    return static_cast<int>(TimeOfDay(value) / 60000 % 60);
}

bool IsMidnight(TDateTime value)
{
    // This tests the raw fraction, not the value rounded to milliseconds, so a value a fraction of
    // a millisecond past midnight is not midnight.
    return value - std::trunc(value) == 0.0;
}

QString FormatMinSec(TDateTime value)
{
    // Minutes wrap at 60 and hours are dropped, so 1:05:07 shows as 05:07.
    const qint64 seconds = TimeOfDay(value) / 1000;
    return QStringLiteral("%1:%2")
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}
