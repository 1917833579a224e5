// The program as main() runs it (App::run: the program's own services show
// every box, as for a person), played by a driver once its main window has
// opened: the driver leaves unsaved edits on a page and opens what the test
// names over it, then prints "ready" on the standard output. The test then
// sends a quit signal and looks at what the program does with nobody there.
//
//   quit_driver <edits> <open> [guid]
//   <edits>: pet (the colour of the animal `guid`), pet-invalid (the same
//            with a name too short), pet-date (the same with a date of birth
//            being typed that the field refuses), person (the city of the
//            person `guid`),
//            prefs (the shelter's city on the preferences page)
//   <open>:  none, close (the user closed the window: its unsaved-changes
//            question), switch (the side bar's animal list: the same
//            question), treatment (a new treatment of the animal, with text
//            typed in)

#include "app/widgets/App.h"
#include "controls/DateControl.h"
#include "dialogs/DialogFactory.h"
#include "mainwindow/MainWindow.h"

#include <QApplication>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

namespace {

// Types `text` into the field as a person does, over what it holds.
void type(QWidget& within, const char* name, const QString& text) {
    auto* field = within.findChild<QLineEdit*>(QString::fromLatin1(name));
    if (!field) {
        std::fprintf(stderr, "quit_driver: no field %s\n", name);
        std::exit(3);
    }
    field->setFocus();
    field->selectAll();
    QTest::keyClicks(field, text);
}

// Prints "ready" once `reached` holds.
void readyWhen(QObject& context, std::function<bool()> reached) {
    auto* timer = new QTimer(&context);
    QObject::connect(timer, &QTimer::timeout, &context, [timer, reached] {
        if (!reached())
            return;
        timer->stop();
        std::puts("ready");
        std::fflush(stdout);
    });
    timer->start(20);
}

template <class Modal> bool modalIs() {
    return qobject_cast<Modal*>(QApplication::activeModalWidget()) != nullptr;
}

void play(MainWindow& window, const QString& edits, const QString& open, const QString& guid) {
    if (edits.startsWith(QLatin1String("pet"))) {
        window.mCurrentPetGUID = guid;
        window.DoPanel_Pet();
        type(window, "tf_pet_Colour", QStringLiteral("black and white"));
        if (edits == QLatin1String("pet-invalid"))
            type(window, "tf_pet_Name", QStringLiteral("Bo"));
        if (edits == QLatin1String("pet-date")) {
            // Still typing when the signal comes: the focus stays in the field.
            auto* field = window.findChild<DateControl*>(QStringLiteral("dc_pet_DOB"));
            auto* date = field ? field->findChild<QDateEdit*>() : nullptr;
            if (!date) {
                std::fprintf(stderr, "quit_driver: no field dc_pet_DOB\n");
                std::exit(3);
            }
            field->SetChecked(true);
            date->setFocus(Qt::TabFocusReason);
            QTest::keyClicks(date, QStringLiteral("1.1.1850"));
        }
    } else if (edits == QLatin1String("person")) {
        window.mCurrentPeopleGUID = guid;
        window.DoPanel_People();
        type(window, "tf_ppl_City", QStringLiteral("Neustadt"));
    } else if (edits == QLatin1String("prefs")) {
        window.DoPanel_Prefs();
        type(window, "tf_PrefsCity", QStringLiteral("Neustadt"));
    }

    // What stands open when the signal comes runs in an event loop of its
    // own: it starts once this step has returned.
    if (open == QLatin1String("close")) {
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        readyWhen(window, modalIs<QMessageBox>);
    } else if (open == QLatin1String("switch")) {
        QTimer::singleShot(0, &window, [&window] { window.DoPanel_PetList(); });
        readyWhen(window, modalIs<QMessageBox>);
    } else if (open == QLatin1String("treatment")) {
        QTimer::singleShot(0, &window, [guid] { DialogFactory::get().newTreatment(guid); });
        readyWhen(window, [] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return false;
            type(*dialog, "tf_Diagnosis", QStringLiteral("Limping"));
            return true;
        });
    } else {
        readyWhen(window, [] { return true; });
    }
}

} // namespace

int main(int argc, char** argv) {
    const QString edits = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString open = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    const QString guid = argc > 3 ? QString::fromLocal8Bit(argv[3]) : QString();
    return App::run(argc, argv, [&](MainWindow& window) { play(window, edits, open, guid); });
}
