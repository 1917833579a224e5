#pragma once

// The animal record page in a started program: a main window over a
// temporary database, the services and dialogs answered by the test, and
// short ways to add an animal, open it and reach the page's controls.

#include "PageFixture.h"
#include "PetFixture.h"

#include "app/widgets/SelectablePopupMenu.h"
#include "controls/DateControl.h"
#include "controls/ErrorProvider.h"
#include "controls/TextArea.h"
#include "mainwindow/pages/PetDataTab.h"
#include "mainwindow/pages/PetIntakeTab.h"
#include "mainwindow/pages/PetListTabs.h"
#include "mainwindow/pages/PetMedicalTab.h"
#include "mainwindow/pages/PetPage.h"
#include "text/strings/CommunicationStrings.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

struct PetPageFixture {
    PetPageFixture() { services().fixedNow = QDateTime(QDate(2025, 6, 30), QTime(9, 0)); }
    ~PetPageFixture() { Database::setTracer({}); }

    PageFixture base;
    MainWindow window{app()->windowServices()};

    Database& db() { return base.db(); }
    FakeServices& services() { return base.services; }
    RecordingDialogs& dialogs() { return base.dialogs; }
    PetPage& page() { return *window.pet(); }
    PetDataTab& data() { return *page().data; }
    PetIntakeTab& intake() { return *page().intake; }

    QString add(const QVariantMap& columns) { return ListData::pet(db(), columns); }
    QString add(const QString& name) { return add({{QStringLiteral("name"), name}}); }

    // A column of an animal's stored row, as text.
    QString stored(const QString& guid, const char* column) {
        return db()
            .select(QStringLiteral("SELECT %1 AS v FROM pet WHERE GUID = ?")
                        .arg(QString::fromLatin1(column)),
                    {guid})
            .text(QStringLiteral("v"));
    }

    // Opens the animal as the lists do.
    void open(const QString& guid) {
        window.mCurrentPetGUID = guid;
        window.DoPanel_Pet();
    }

    // Whether the page is in its unsaved state (all three items together).
    bool unsaved() {
        return page().pb_SavePet->isEnabled() && window.mChanged &&
               page().lbl_pet_StateText->text() == Strings::kRecord_Unsaved();
    }
    // Whether it is as a load leaves it.
    bool asLoaded() {
        return !page().pb_SavePet->isEnabled() && !window.mChanged &&
               page().lbl_pet_StateText->text().isEmpty();
    }

    // What a field shows, as the save would store it: a text, a choice's
    // text, a date as "yyyy-MM-dd" (empty without one), a flag "True"/"False".
    static QString shown(const PetPage::Field& field) {
        using K = PetPage::FieldKind;
        switch (field.kind) {
        case K::TextField:
            return static_cast<QLineEdit*>(field.control)->text();
        case K::TextArea:
            return static_cast<TextArea*>(field.control)->Text();
        case K::Popup:
            return static_cast<SelectablePopupMenu*>(field.control)->Text();
        case K::Date:
            return static_cast<DateControl*>(field.control)->SQLDate();
        case K::Check:
            return static_cast<QCheckBox*>(field.control)->isChecked() ? QStringLiteral("True")
                                                                       : QStringLiteral("False");
        }
        return {};
    }
};
