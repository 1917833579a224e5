#pragma once

// An amount of money as a fixed-point number with four decimal places, held as
// a count of ten-thousandths.

#include <QtGlobal>

#include <cmath>

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 units) { return Currency(units); }
    static Currency fromDouble(double value) {
        return Currency(qint64(std::llround(value * 10000.0)));
    }

    constexpr qint64 units() const { return m_units; }
    constexpr double toDouble() const { return double(m_units) / 10000.0; }

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_units == b.m_units; }

private:
    constexpr explicit Currency(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};
