#pragma once

// A window laid out like the main window: a content area of 1024 x 768 with a
// page panel from left 208 and a tab panel on its page 2, all placed by one
// FormLayout.

#include "controls/FormLayout.h"

#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

struct FormFixture {
    QWidget window;
    QWidget* form = new QWidget(&window);
    FormLayout* layout = new FormLayout(form, 1024, 768);
    QStackedWidget* pages = new QStackedWidget(form);
    QTabWidget* tabs = nullptr;

    FormFixture() {
        using namespace FormAnchors;
        form->setObjectName(QStringLiteral("form"));
        form->resize(1024, 768);
        window.resize(1024, 768);
        for (int i = 0; i < 3; ++i)
            pages->addWidget(new QWidget);
        layout->place(pages, 208, 0, 816, 768, L | T | R | B, 1);
        tabs = new QTabWidget(pages->widget(2));
        tabs->addTab(new QWidget, QStringLiteral("First"));
        tabs->addTab(new QWidget, QStringLiteral("Second"));
        layout->place(tabs, 208, 22, 816, 694, L | T | R | B, 2);
    }

    // The parent for a control: "window", "page" (page 1) or "tab" (tab 1).
    QWidget* parent(const QString& where) const {
        if (where == QLatin1String("page"))
            return pages->widget(1);
        if (where == QLatin1String("tab"))
            return tabs->widget(1);
        return form;
    }

    // Shows the page or tab that holds `where`.
    void showPlace(const QString& where) {
        if (where == QLatin1String("page"))
            pages->setCurrentIndex(1);
        if (where == QLatin1String("tab")) {
            pages->setCurrentIndex(2);
            tabs->setCurrentIndex(1);
        }
    }

    // Grows (or shrinks) the window's content area.
    void resize(int width, int height) {
        window.resize(width, height);
        form->resize(width, height);
    }

    // A control's rectangle in window coordinates.
    QRect windowRect(const QWidget* control) const {
        return QRect(control->mapTo(form, QPoint(0, 0)), control->size());
    }
};
