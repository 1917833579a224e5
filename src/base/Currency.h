#pragma once

// An amount of money as a fixed-point number with four decimal places, held as
// a count of ten-thousandths.

#include <QtCore/qnumeric.h>
#include <QtGlobal>

#include <charconv>
#include <cmath>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>

class Currency {
public:
    constexpr Currency() = default;
    static constexpr Currency fromUnits(qint64 units) { return Currency(units); }
    // `value` rounded to four decimal places, half away from zero. The rounding
    // works on the shortest decimal text of `value`, the digits it was typed
    // with, so 0.00015 gives 0.0002 although the double lies a hair below it.
    // No amount for values that 64 bits of ten-thousandths cannot hold.
    static std::optional<Currency> tryFromDouble(double value) {
        if (!std::isfinite(value))
            return std::nullopt;
        char text[400]; // fixed notation of the largest double fits
        const auto [end, error] =
            std::to_chars(std::begin(text), std::end(text), value, std::chars_format::fixed);
        if (error != std::errc())
            return std::nullopt;
        std::string_view digits(text, std::size_t(end - text));
        const bool negative = !digits.empty() && digits.front() == '-';
        if (negative)
            digits.remove_prefix(1);
        const std::size_t point = digits.find('.');
        const std::string_view whole = digits.substr(0, point);
        const std::string_view decimals =
            point == std::string_view::npos ? std::string_view() : digits.substr(point + 1);
        qint64 units = 0;
        auto append = [&units](char digit) {
            return !qMulOverflow(units, qint64(10), &units) &&
                   !qAddOverflow(units, qint64(digit - '0'), &units);
        };
        for (char digit : whole) {
            if (!append(digit))
                return std::nullopt;
        }
        for (std::size_t i = 0; i < 4; ++i) {
            if (!append(i < decimals.size() ? decimals[i] : '0'))
                return std::nullopt;
        }
        if (decimals.size() > 4 && decimals[4] >= '5' && qAddOverflow(units, qint64(1), &units))
            return std::nullopt;
        return Currency(negative ? -units : units);
    }
    // As tryFromDouble, for values known to be in range (0 otherwise).
    static Currency fromDouble(double value) { return tryFromDouble(value).value_or(Currency()); }

    constexpr qint64 units() const { return m_units; }
    constexpr double toDouble() const { return double(m_units) / 10000.0; }

    friend constexpr bool operator==(Currency a, Currency b) { return a.m_units == b.m_units; }

private:
    constexpr explicit Currency(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};
