#pragma once

// The program's date and time fields, each in its window in front: on the
// animal page (Bella, stored with some dates and none for others) with the
// field's tab shown, on the person page (Adler), in a new record's dialog,
// in the two filter dialogs and in the registry's registration dialog.

#include "MenuChoice.h"
#include "PetPageFixture.h"

#include "controls/DateControl.h"
#include "dialogs/DialogFactory.h"
#include "dialogs/DiaryWindow.h"
#include "dialogs/MedicationWindow.h"
#include "dialogs/PeopleFilterWindow.h"
#include "dialogs/PetFilterWindow.h"
#include "dialogs/ReminderWindow.h"
#include "dialogs/TestWindow.h"
#include "dialogs/TreatmentWindow.h"
#include "dialogs/VaccinationWindow.h"
#include "mainwindow/pages/PeoplePage.h"
#include "registry/widgets/TASSOWindow.h"

#include <QCheckBox>
#include <QTabWidget>

#include <memory>

class FieldWindows {
public:
    explicit FieldWindows(PetPageFixture& fixture) : m(fixture) {}

    // The field `name` in its window, in front: `window` is empty for the
    // record pages, else "diary", "test", "vaccination", "medication",
    // "treatment", "reminder" (a new record's dialog), "pet filter",
    // "people filter" or "registry". Null when it is not there.
    QWidget* open(const QString& window, const QString& name) {
        QWidget* shown = &m.window;
        QWidget* field = nullptr;
        if (window.isEmpty() && name.startsWith(QLatin1String("dc_pet"))) {
            QVariantMap bella = PetFixture::fullAnimal();
            bella.insert(QStringLiteral("day_of_death"), QString());
            m.open(m.add(bella));
            field = m.window.findChild<DateControl*>(name);
            QTabWidget* tabs = m.page().tp_Pet;
            for (int tab = 0; tab < tabs->count(); ++tab)
                if (tabs->widget(tab)->isAncestorOf(field))
                    tabs->setCurrentIndex(tab);
        } else if (window.isEmpty()) {
            m.window.mCurrentPeopleGUID =
                ListData::person(m.db(), {{"lastname", "Adler"},
                                          {"street", "Hauptstr. 1"},
                                          {"zip", "89073"},
                                          {"city", "Ulm"},
                                          {"status", "Donator"},
                                          {"day_of_birth", "1980-05-17"}});
            m.window.DoPanel_People();
            field = m.window.people()->dc_ppl_DOB;
        } else {
            mDialog = newDialog(window);
            shown = mDialog.get();
            field = shown->findChild<QWidget*>(name);
        }
        if (!bringToFront(*shown) || !field)
            return nullptr;
        return field;
    }

    DateControl* openDate(const QString& window, const QString& name) {
        return qobject_cast<DateControl*>(open(window, name));
    }

    QDialog* dialog() const { return mDialog.get(); }
    void close() { mDialog.reset(); }

    // Ticked, by a click on its tick box where it shows one unticked.
    static void tick(DateControl* field) {
        if (field->Checked())
            return;
        auto* box = field->findChild<QCheckBox*>();
        QTest::mouseClick(box, Qt::LeftButton, {}, box->rect().center());
    }

private:
    std::unique_ptr<QDialog> newDialog(const QString& kind) {
        if (kind == QLatin1String("pet filter"))
            return std::make_unique<PetFilterWindow>(*app(), Services::get());
        if (kind == QLatin1String("people filter"))
            return std::make_unique<PeopleFilterWindow>(*app(), Services::get());
        if (kind == QLatin1String("registry"))
            return std::make_unique<TASSOWindow>(*app(), Services::get());
        const QString pet = m.add(QStringLiteral("Bello"));
        if (kind == QLatin1String("diary")) {
            auto d = std::make_unique<DiaryWindow>(*app(), Services::get());
            d->NewDiary(pet);
            return d;
        }
        if (kind == QLatin1String("test")) {
            auto d = std::make_unique<TestWindow>(*app(), Services::get());
            d->NewTest(pet);
            return d;
        }
        if (kind == QLatin1String("vaccination")) {
            auto d = std::make_unique<VaccinationWindow>(*app(), Services::get());
            d->NewVaccination(pet);
            return d;
        }
        if (kind == QLatin1String("medication")) {
            auto d = std::make_unique<MedicationWindow>(*app(), Services::get());
            d->NewMedication(pet, QString());
            return d;
        }
        if (kind == QLatin1String("treatment")) {
            auto d =
                std::make_unique<TreatmentWindow>(*app(), Services::get(), DialogFactory::get());
            d->NewTreatment(pet);
            return d;
        }
        auto d = std::make_unique<ReminderWindow>(*app(), Services::get(), DialogFactory::get());
        d->NewReminder(QStringLiteral("pet"), pet, QStringLiteral("Bello"));
        return d;
    }

    PetPageFixture& m;
    std::unique_ptr<QDialog> mDialog;
};
