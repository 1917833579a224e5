#pragma once

// Answers for the person in front of the program: counts beeps, keeps the
// messages and questions shown, answers questions and file dialogs from a
// script, records the links handed to the system, and can fix the clock.

#include "base/Services.h"

#include <QList>
#include <QStringList>
#include <QUrl>

class FakeServices final : public Services {
public:
    FakeServices() : m_previous(Services::install(this)) {}
    ~FakeServices() override { Services::install(m_previous); }

    struct Alert {
        Icon icon;
        QString text;
        QString explanation;
        QStringList buttons; // action, cancel, alternate (empty when hidden)
    };

    void beep() override { ++beeps; }
    void message(const QString& text, const QString& explanation, Icon icon) override {
        messages.append(text);
        explanations.append(explanation);
        messageIcons.append(icon);
    }
    int alert(Icon icon, const QString& text, const QString& explanation, const QString& action,
              const QString& cancel, const QString& alternate) override {
        alerts.append({icon, text, explanation, {action, cancel, alternate}});
        return answers.isEmpty() ? int(Action) : answers.takeFirst();
    }
    QString saveFileName(const QString& title, const QString& suggestedPath,
                         const QString& filter) override {
        fileDialogs.append(title + QLatin1Char('|') + suggestedPath + QLatin1Char('|') + filter);
        return savePaths.isEmpty() ? QString() : savePaths.takeFirst();
    }
    QString openFileName(const QString& title, const QString& folder,
                         const QString& filter) override {
        fileDialogs.append(title + QLatin1Char('|') + folder + QLatin1Char('|') + filter);
        return openPaths.isEmpty() ? QString() : openPaths.takeFirst();
    }
    QDateTime now() const override { return fixedNow.isValid() ? fixedNow : Services::now(); }
    QString userFullName() const override { return userName; }

    // What happened.
    int beeps = 0;
    QStringList messages;
    QStringList explanations;
    QList<Icon> messageIcons;
    QList<Alert> alerts;
    QStringList fileDialogs;
    QList<QUrl> launched;

    // The script: answers of the next questions (default: the action button),
    // paths of the next file dialogs (default: cancelled), and the clock.
    QList<int> answers;
    QStringList savePaths;
    QStringList openPaths;
    QDateTime fixedNow;
    // Whether the desktop finds a program (a web browser, a PDF viewer) for
    // what is handed to it.
    bool systemOpens = true;
    // The logged-in person's full name.
    QString userName = QStringLiteral("Anna Meyer");

protected:
    bool launch(const QUrl& url) override {
        launched.append(url);
        return systemOpens;
    }

private:
    Services* m_previous;
};
