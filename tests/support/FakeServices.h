#pragma once

// Answers for the person in front of the program: counts beeps, keeps the
// messages shown, and fixes the clock.

#include "app/Services.h"

#include <QStringList>

class FakeServices final : public Services {
public:
    FakeServices() : m_previous(Services::install(this)) {}
    ~FakeServices() override { Services::install(m_previous); }

    void beep() override { ++beeps; }
    void message(const QString& text, const QString& explanation, Icon) override {
        messages.append(text);
        explanations.append(explanation);
    }
    QDateTime now() const override { return fixedNow.isValid() ? fixedNow : Services::now(); }

    int beeps = 0;
    QStringList messages;
    QStringList explanations;
    QDateTime fixedNow;

private:
    Services* m_previous;
};
