#pragma once

// The seed of the moments at which a suite's quit signals come: taken from
// PAWTRAIL_QUIT_SEED when that is set (to repeat a run), else a new one;
// printed either way, so that any run can be repeated.

#include <QByteArray>
#include <QRandomGenerator>
#include <QtGlobal>

inline quint32 quitSeed() {
    const QByteArray named = qgetenv("PAWTRAIL_QUIT_SEED");
    bool given = false;
    // Every 32-bit seed: the printed ones above 2^31 too.
    quint32 seed = named.toUInt(&given);
    if (!named.isEmpty() && !given)
        qFatal("PAWTRAIL_QUIT_SEED=%s names no seed", named.constData());
    if (!given)
        seed = QRandomGenerator::global()->generate();
    qInfo("PAWTRAIL_QUIT_SEED=%u", seed);
    return seed;
}
