// The animal record page as laid out: where its controls stand at the
// designed size and in a larger window (anchors), the order in which the Tab
// key visits each tab, and what the page shows before any animal is loaded.

#include "Patience.h"
#include "PetPageFixture.h"
#include "TabWalk.h"

#include "app/widgets/myListBox.h"
#include "controls/PictureButton.h"
#include "controls/SegmentedButton.h"

#include "text/Catalogue.h"
#include "text/Strings.h"
#include "text/strings/AnimalIdentityStrings.h"
#include "text/strings/CommunicationStrings.h"
#include "text/strings/ListsStrings.h"
#include "text/strings/PagesStrings.h"
#include "text/strings/TabsStrings.h"
#include "text/strings/TreatmentStrings.h"

#include <QApplication>
#include <QFrame>

// Builds the record page in a real window and compares it with tables of expected values. For
// anchors and the Tab key, a data function supplies a tab index and the expected rectangles or
// names. The test then opens an animal, picks the tab, sizes the window through showAt and
// measures. The text check makes a window of its own in each language, and the last test reads the
// page before anything is opened. The tests share the fixture in m, which init makes anew and
// cleanup drops around each data row.
class TestPetLayout : public QObject {
    Q_OBJECT

private:
    // Qt Test calls init and cleanup for each data row, so a tab index, window size or animal left
    // by one row does not reach the next.
    std::unique_ptr<PetPageFixture> m;

    // A control's rectangle in window coordinates (the content area's).
    QRect windowRect(const char* name) {
        // A name that finds no control gives an empty rectangle, which equals no row of the table.
        // The comparison then fails under that row's name instead of the test crashing on a null
        // pointer.
        const QWidget* found = control<QWidget>(m->window, name);
        if (!found)
            return {};
        // A control's own position is relative to its parent, and most of these sit inside a tab.
        // Mapping its origin up to the central widget puts nested controls and the page's bar into
        // one coordinate system. The central widget must therefore be an ancestor of the control.
        return QRect(found->mapTo(m->window.centralWidget(), QPoint(0, 0)), found->size());
    }

    // Shows the window, then gives its content the wanted size and returns once the layout has
    // followed. It can be called again on a window already shown, as anchors does to grow it.
    void showAt(int width, int height) {
        m->window.show();
        WAIT_EXPOSED(&m->window);
        // The top left corner is kept and the size alone changes. The frame set is that of the
        // content, not the outer window, so the numbers in the table are free of title bar and
        // border widths.
        m->window.setContentFrame(QRect(m->window.contentFrame().topLeft(), QSize(width, height)));
        // A window system may apply a new size later than the call, so the wait is on the central
        // widget. Measuring before it has the size would compare rectangles of the previous
        // layout.
        WAIT_COMPARE(m->window.centralWidget()->size(), QSize(width, height));
    }

    // The names of the controls the Tab key reaches from `first`, `steps`
    // times; a control of several parts is named once.
    QStringList tabWalk(QWidget* first, int steps) {
        // Focus is given with the reason a Tab press would give, so the starting control is
        // entered the same way as those after it.
        first->setFocus(Qt::TabFocusReason);
        // The leading colons are needed: inside the class the plain name finds this two-argument
        // member, which hides the free function that does the walking.
        return ::tabWalk(steps);
    }

private Q_SLOTS:
    void init() { m = std::make_unique<PetPageFixture>(); }
    void cleanup() {
        app()->ReleaseDataFolder(); // before the test's home goes
        m.reset();
    }

    // ---------------------------------------------------------------- anchors

    void anchors_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QRect>("designed"); // at 1024 x 768
        QTest::addColumn<QRect>("grown");    // at 1400 x 1000: 376 wider, 232 taller
        // One helper fills the columns in the order they were added above, and uses the control's
        // name both as the row's tag and as its data, so that a failure names the control.
        const auto row = [](const char* name, int tab, QRect designed, QRect grown) {
            QTest::newRow(name) << QString::fromLatin1(name) << tab << designed << grown;
        };
        // The page and its bar.
        row("tp_Pet", 0, {208, 22, 816, 694}, {208, 22, 1192, 926});
        row("lbl_TitlePet", 0, {209, 1, 814, 20}, {209, 1, 814, 20});
        row("pb_PetBack", 0, {228, 728, 24, 20}, {228, 960, 24, 20});
        row("pb_PetForward", 0, {256, 728, 24, 20}, {256, 960, 24, 20});
        // The state text takes up the whole extra width, 520 + 376 = 896, and the two buttons to
        // its right move by the same 376, as from 824 to 1200. The bar stays at the bottom: 728 +
        // 232 = 960.
        row("lbl_pet_StateText", 0, {292, 728, 520, 20}, {292, 960, 896, 20});
        row("pb_CancelPet", 0, {824, 728, 88, 20}, {1200, 960, 88, 20});
        row("pb_SavePet", 0, {924, 728, 80, 20}, {1300, 960, 80, 20});
        // Pet data.
        row("tf_pet_Name", 0, {352, 95, 240, 22}, {352, 95, 240, 22});
        row("cv_PetPic", 0, {512, 194, 80, 53}, {512, 194, 80, 53});
        row("ta_pet_Marks", 0, {350, 415, 240, 105}, {350, 415, 240, 105});
        row("lbl_pet_SizeInfo", 0, {420, 352, 60, 20}, {420, 352, 60, 20});
        row("lbl_PetStateBox", 0, {625, 60, 160, 20}, {1001, 60, 160, 20});
        row("lbl_pet_State", 0, {625, 96, 112, 20}, {625, 96, 112, 20});
        // The popup keeps its left edge and widens, 248 + 376 = 624. The transponder field below
        // keeps its 162, so the small button beside it stays at 923 as well.
        row("pm_pet_State", 0, {749, 96, 248, 20}, {749, 96, 624, 20});
        row("pm_pet_Recheck", 0, {885, 162, 112, 20}, {885, 162, 488, 20});
        row("tf_pet_Transponder", 0, {749, 373, 162, 22}, {749, 373, 162, 22});
        row("pb_pet_Transponder", 0, {923, 373, 22, 22}, {923, 373, 22, 22});
        row("tf_pet_Tattoo", 0, {749, 405, 248, 22}, {749, 405, 624, 22});
        row("Separator10", 0, {604, 60, 9, 462}, {604, 60, 9, 462});
        row("Separator11", 0, {228, 534, 776, 4}, {228, 534, 1152, 4});
        // The lower separator grows downwards with the window, 145 + 232 = 377, whereas the upper
        // one, Separator10, keeps its length of 462.
        row("Separator12", 0, {607, 550, 2, 145}, {607, 550, 2, 377});
        row("dc_pet_DOB", 0, {352, 581, 124, 23}, {352, 581, 124, 23});
        row("tf_pet_DeathReason", 0, {352, 683, 240, 22}, {352, 683, 240, 22});
        // The note takes the growth in both directions: 372 + 376 = 748 wide and 88 + 232 = 320
        // high. The address line beneath it therefore moves down, 683 + 232 = 915, and widens,
        // while the button at its end moves both ways without changing size.
        row("ta_pet_Note", 0, {625, 582, 372, 88}, {625, 582, 748, 320});
        row("tf_pet_URL", 0, {625, 683, 339, 22}, {625, 915, 715, 22});
        row("pb_Browser", 0, {975, 684, 22, 22}, {1351, 916, 22, 22});
        // Pictures, people, diary, description.
        row("lb_Picture", 1, {209, 86, 814, 630}, {209, 86, 1190, 862});
        row("sg_Picture", 1, {956, 60, 48, 22}, {1332, 60, 48, 22});
        // The drop area stays centred, so it moves by half the growth: 578 + 188 = 766 and 375 +
        // 116 = 491. Its size does not change.
        row("cv_Drop", 1, {578, 375, 76, 51}, {766, 491, 76, 51});
        row("lb_pet_People", 4, {209, 86, 814, 630}, {209, 86, 1190, 862});
        row("lb_Diary", 5, {209, 86, 814, 630}, {209, 86, 1190, 862});
        row("ta_pet_Description", 7, {209, 86, 814, 630}, {209, 86, 1190, 862});
        // Characteristics.
        row("ta_pet_Characteristics", 2, {352, 96, 240, 278}, {352, 96, 616, 278});
        row("lbl_pet_Tolerance", 2, {640, 96, 112, 20}, {1016, 96, 112, 20});
        row("ta_pet_Tolerance", 2, {764, 96, 240, 278}, {1140, 96, 240, 278});
        // The middle text takes the extra height, 78 + 232 = 310. What lies below it keeps its
        // height and moves down, 475 + 232 = 707.
        row("ta_pet_Behavior", 2, {352, 385, 652, 78}, {352, 385, 1028, 310});
        row("lbl_PetParticularityBox", 2, {228, 475, 160, 20}, {228, 707, 160, 20});
        row("ta_pet_Particularity", 2, {228, 507, 776, 189}, {228, 739, 1152, 189});
        // Treatment.
        row("lb_Treatment", 3, {209, 92, 814, 335}, {209, 92, 1190, 567});
        row("sg_Treatment", 3, {956, 60, 48, 22}, {1332, 60, 48, 22});
        row("lb_Vaccination", 3, {209, 461, 379, 106}, {209, 693, 379, 106});
        row("sg_Vaccination", 3, {520, 433, 48, 22}, {520, 665, 48, 22});
        row("lb_Test", 3, {209, 607, 379, 108}, {209, 839, 379, 108});
        row("lb_Medic", 3, {600, 461, 424, 254}, {600, 693, 800, 254});
        row("sg_Medic", 3, {956, 433, 48, 22}, {1332, 665, 48, 22});
        row("lbl_PetMedicationBox", 3, {619, 433, 160, 20}, {619, 665, 160, 20});
        // Intake.
        row("pm_pet_IntakeKind", 6, {352, 96, 240, 20}, {352, 96, 616, 20});
        row("dc_pet_IntakeDay", 6, {352, 127, 124, 23}, {352, 127, 124, 23});
        row("lbl_pet_Stay", 6, {488, 128, 104, 20}, {864, 128, 104, 20});
        row("pm_pet_TransportKind", 6, {352, 392, 126, 20}, {352, 392, 502, 20});
        row("ta_pet_RehomeNote", 6, {352, 592, 240, 104}, {352, 592, 616, 336});
        row("Separator14", 6, {604, 330, 9, 142}, {980, 330, 9, 142});
        // This separator keeps its width of 776 in the larger window, unlike Separator11 on the
        // first tab.
        row("Separator15", 6, {228, 314, 776, 4}, {228, 314, 776, 4});
        row("lbl_pet_From", 6, {625, 94, 379, 84}, {1001, 94, 379, 84});
        row("pb_OwnerFind", 6, {625, 94, 120, 20}, {1001, 94, 120, 20});
        row("pb_OwnerX", 6, {980, 94, 24, 19}, {1356, 94, 24, 19});
        row("pb_OwnerForward", 6, {980, 154, 24, 24}, {1356, 154, 24, 24});
        row("pb_AgentFind", 6, {624, 216, 120, 20}, {1000, 216, 120, 20});
        row("pm_pet_Registry", 6, {751, 393, 216, 20}, {1127, 393, 216, 20});
        row("pb_Register", 6, {912, 452, 92, 20}, {1288, 452, 92, 20});
        // The adopter's box grows downwards, 164 + 232 = 396. Its buttons hold to different
        // corners: the find and clear buttons stay at the top, and the forward button follows the
        // lower edge, 672 + 232 = 904.
        row("lbl_Pet_To", 6, {625, 532, 379, 164}, {1001, 532, 379, 396});
        row("pb_AdopterFind", 6, {625, 532, 120, 20}, {1001, 532, 120, 20});
        row("pb_AdopterX", 6, {981, 532, 24, 19}, {1357, 532, 24, 19});
        row("pb_AdopterForward", 6, {981, 672, 24, 24}, {1357, 904, 24, 24});
    }

    void anchors() {
        QFETCH(QString, name);
        QFETCH(int, tab);
        QFETCH(QRect, designed);
        QFETCH(QRect, grown);
        m->open(m->add(QStringLiteral("Rex")));
        // The tab is chosen before the window is sized, because a stacked page gets its geometry
        // while it is the one shown. A control on a hidden tab could still report an old
        // rectangle.
        m->page().tp_Pet->setCurrentIndex(tab);
        showAt(1024, 768);
        QCOMPARE(windowRect(name.toLatin1().constData()), designed);
        // The same window is grown, not a new one built at the larger size, so the second
        // comparison tests how the controls follow a resize.
        showAt(1400, 1000);
        QCOMPARE(windowRect(name.toLatin1().constData()), grown);
    }

    // ---------------------------------------------------------------- Tab key

    void tabOrder_data() {
        // Each list is both the instruction and the expectation: its first name is the control to
        // start from, and its length says how much of the walk is compared.
        QTest::addColumn<int>("tab");
        QTest::addColumn<QStringList>("order");
        // The small button beside the URL ends this list because the animal opened has a web
        // address. Without one it is disabled, and Tab passes over disabled controls.
        QTest::newRow("pet data") << 0
                                  << QStringList{"tf_pet_Name",
                                                 "pm_pet_Genre",
                                                 "pm_pet_Breed",
                                                 "cb_pet_Cross",
                                                 "pm_pet_Fur",
                                                 "tf_pet_Colour",
                                                 "pm_pet_Sex",
                                                 "pm_pet_Neutered",
                                                 "tf_pet_Size",
                                                 "tf_pet_Weight",
                                                 "ta_pet_Marks",
                                                 "pm_pet_State",
                                                 "pm_pet_Rehome",
                                                 "dc_pet_ReCheck",
                                                 "pm_pet_Recheck",
                                                 "ta_pet_RecheckPerson",
                                                 "pm_pet_RecheckResult",
                                                 "tf_pet_Transponder",
                                                 "tf_pet_Tattoo",
                                                 "tf_pet_Ring",
                                                 "tf_pet_Passport",
                                                 "tf_pet_Traces",
                                                 "dc_pet_DOB",
                                                 "tf_pet_PlaceofBirth",
                                                 "dc_pet_DOD",
                                                 "tf_pet_DeathReason",
                                                 "ta_pet_Note",
                                                 "tf_pet_URL",
                                                 "pb_Browser"};
        // On the tabs with lists the plus and minus control comes before its list, with the people
        // tab as the exception: there the list comes first.
        QTest::newRow("pictures") << 1 << QStringList{"sg_Picture", "lb_Picture"};
        QTest::newRow("characteristics")
            << 2
            << QStringList{"ta_pet_Characteristics", "ta_pet_Tolerance", "ta_pet_Behavior",
                           "ta_pet_Particularity"};
        QTest::newRow("treatment")
            << 3 << QStringList{"sg_Treatment", "lb_Treatment", "sg_Vaccination", "lb_Vaccination",
                                "sg_Test",      "lb_Test",      "sg_Medic",       "lb_Medic"};
        QTest::newRow("people") << 4 << QStringList{"lb_pet_People", "sg_PetPeople"};
        QTest::newRow("diary") << 5 << QStringList{"sg_Diary", "lb_Diary"};
        // Of the buttons in the person boxes, the find buttons are the stops expected here. The
        // clear and forward buttons of owner, agent and adopter do not appear between them.
        QTest::newRow("intake")
            << 6
            << QStringList{
                   "pm_pet_IntakeKind",     "dc_pet_IntakeDay",     "pm_pet_Housing",
                   "ta_pet_IntakeReason",   "pb_OwnerFind",         "pb_AgentFind",
                   "dc_pet_TransportDay",   "pm_pet_TransportKind", "tf_pet_TransportNumber",
                   "tf_pet_TransportPlace", "dc_pet_DOR",           "pm_pet_Registry",
                   "pb_Register",           "pm_pet_RehomeKind",    "dc_pet_RehomeDay",
                   "ta_pet_RehomeNote",     "pb_AdopterFind"};
        // With a single stop the comparison comes down to one name, which is also the start, so
        // the walk has to count the control it begins on.
        QTest::newRow("description") << 7 << QStringList{"ta_pet_Description"};
    }

    void tabOrder() {
        QFETCH(int, tab);
        QFETCH(QStringList, order);
        m->open(m->add(PetFixture::fullAnimal())); // dates ticked: a date field is one stop
        m->page().tp_Pet->setCurrentIndex(tab);
        showAt(1024, 768);
        // Keys and focus go to the active window, so the window has to be active before focus is
        // set. Otherwise the walk would start from nowhere.
        m->window.activateWindow();
        WAIT_ACTIVE(&m->window);
        QWidget* first = control<QWidget>(m->window, order.first().toLatin1().constData());
        // A control of several parts can take several presses but yields one name, so the walk
        // makes three times as many steps as there are names: 29 names on the first tab give 87
        // steps. The surplus is cut off below, and a walk that came out too short would still
        // differ from the list.
        QStringList walk = tabWalk(first, order.size() * 3);
        // The labels, the separators, the picture and the "?" are never
        // reached; what follows the tab is the page's bar.
        walk = walk.mid(0, order.size());
        QCOMPARE(walk, order);
    }

    // ---------------------------------------------------------------- whole texts

    // No label or button of the page cuts its text, in either language:
    // longer words break onto a second line, buttons grow.
    void noTextIsCut_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("English") << "en";
        QTest::newRow("German") << "de";
    }

    void noTextIsCut() {
        QFETCH(QString, language);
        // The interface language is a global setting that outlives the window. The earlier one is
        // remembered here and put back at the end, because other tests compare against texts in
        // the current language.
        const QString before = Catalogue::interfaceLanguage();
        Catalogue::setInterfaceLanguage(language);
        {
            // The fixture's window was built in init, under the earlier language, so a second one
            // is made after the switch. The block ends its life before the language changes back.
            // It is given the animal the fixture stored, by way of the current GUID.
            MainWindow window{app()->windowServices()};
            window.mCurrentPetGUID = m->add(PetFixture::fullAnimal());
            window.DoPanel_Pet();
            window.show();
            WAIT_EXPOSED(&window);
            PetPage* page = window.pet();
            for (int tab = 0; tab < page->tp_Pet->count(); ++tab) {
                page->tp_Pet->setCurrentIndex(tab);
                // The search covers the widgets of the tab being shown. The title and the bar lie
                // outside the tabs and are not measured here.
                QWidget* shown = page->tp_Pet->currentWidget();
                for (const QLabel* label : shown->findChildren<QLabel*>()) {
                    const QString text = label->text();
                    if (text.isEmpty())
                        continue;
                    const QFontMetrics metrics(label->font());
                    // For a wrapping label the text is laid out in the label's own width, and the
                    // result may come out larger than the label: higher when there are too many
                    // lines, wider when one word does not fit. For a single line the need is the
                    // text's advance and the height of the font.
                    const QSize need =
                        label->wordWrap()
                            ? metrics
                                  .boundingRect(QRect(QPoint(), label->size()),
                                                Qt::TextWordWrap | label->alignment(), text)
                                  .size()
                            : QSize(metrics.horizontalAdvance(text), metrics.height());
                    QVERIFY2(need.width() <= label->width() && need.height() <= label->height(),
                             qPrintable(label->objectName() + QStringLiteral(": ") + text));
                }
                // A button's size hint includes the margins its style adds around the caption, so
                // comparing widths with it leaves room for more than the bare letters.
                for (const QPushButton* button : shown->findChildren<QPushButton*>())
                    QVERIFY2(button->sizeHint().width() <= button->width(),
                             qPrintable(button->objectName()));
            }
            window.close();
        }
        Catalogue::setInterfaceLanguage(before);
    }

    // ---------------------------------------------------------------- before any animal

    void beforeAnyAnimal() {
        PetPage& page = m->page();
        // Nothing has been opened, so these are the values the page has when built. The count is
        // checked before the loop reads the captions by index.
        QCOMPARE(page.tp_Pet->count(), 8);
        QStringList captions;
        for (int tab = 0; tab < 8; ++tab)
            captions.append(page.tp_Pet->tabText(tab));
        QCOMPARE(captions,
                 (QStringList{Strings::kPet_Tab0(), Strings::kPet_Tab1(), Strings::kPet_Tab2(),
                              Strings::kPet_Tab3(), Strings::kPet_Tab4(), Strings::kPet_Tab5(),
                              Strings::kPet_Tab6(), Strings::kPet_Tab7()}));
        QCOMPARE(page.tp_Pet->currentIndex(), 0);

        // The fixed lists show their first row, the value lists none; the
        // recheck's first row is empty.
        QCOMPARE(m->data().pm_pet_Fur->Text(), Strings::listRows(Strings::kList_Fur()).first());
        QCOMPARE(m->data().pm_pet_Sex->ListIndex(), 0);
        QCOMPARE(m->data().pm_pet_Neutered->ListIndex(), 0);
        QCOMPARE(m->data().pm_pet_Rehome->ListIndex(), 0);
        QCOMPARE(m->data().pm_pet_RecheckResult->ListIndex(), 0);
        QCOMPARE(m->data().pm_pet_Recheck->ListIndex(), 0);
        // Index 0 with an empty text is a chosen row that happens to be blank, which differs from
        // the -1 expected of the value lists below.
        QCOMPARE(m->data().pm_pet_Recheck->Text(), QString());
        for (SelectablePopupMenu* popup :
             {m->data().pm_pet_Genre, m->data().pm_pet_State, m->intake().pm_pet_IntakeKind,
              m->intake().pm_pet_Housing, m->intake().pm_pet_TransportKind,
              m->intake().pm_pet_RehomeKind, m->intake().pm_pet_Registry})
            QCOMPARE(popup->ListIndex(), -1);
        QCOMPARE(m->data().pm_pet_Breed->toolTip(), m->data().pm_pet_Genre->toolTip());

        // Of the dates on a blank page the day of intake alone is ticked, and it does not allow
        // being emptied. The six below start unticked.
        QVERIFY(m->intake().dc_pet_IntakeDay->Checked());
        QVERIFY(!m->intake().dc_pet_IntakeDay->EmptyDates());
        for (DateControl* date : {m->data().dc_pet_DOB, m->data().dc_pet_DOD,
                                  m->data().dc_pet_ReCheck, m->intake().dc_pet_TransportDay,
                                  m->intake().dc_pet_DOR, m->intake().dc_pet_RehomeDay})
            QVERIFY(!date->Checked());
        QVERIFY(!m->data().cb_pet_Cross->isChecked());
        QCOMPARE(m->data().cb_pet_Cross->text(), Strings::kPet_Cross());

        QVERIFY(!m->data().pb_Browser->isEnabled());
        QVERIFY(m->data().pb_pet_Transponder->isEnabled());
        QCOMPARE(m->data().pb_pet_Transponder->Caption(), QStringLiteral("?"));
        // The sample number is a placeholder and not the field's content: the text itself has to
        // be empty, or the sample would count as a value of the record.
        QCOMPARE(m->data().tf_pet_Transponder->placeholderText(),
                 QStringLiteral("123456789012345"));
        QCOMPARE(m->data().tf_pet_Transponder->text(), QString());
        QCOMPARE(m->data().tf_pet_URL->placeholderText(), QStringLiteral("https://"));
        QVERIFY(m->data().tf_pet_Size->alignment() & Qt::AlignRight);
        QVERIFY(m->data().tf_pet_Weight->alignment() & Qt::AlignRight);
        QVERIFY(!(m->data().tf_pet_Name->alignment() & Qt::AlignRight));
        QCOMPARE(page.description->ta_pet_Description->frameShape(), QFrame::NoFrame);
        QVERIFY(page.characteristics->ta_pet_Behavior->frameShape() != QFrame::NoFrame);
        // Tab has to leave the text area and not insert a tab character. The walk in tabOrder
        // depends on this.
        QVERIFY(page.characteristics->ta_pet_Behavior->tabChangesFocus());

        // The person boxes are empty, with only their find buttons.
        for (QLabel* box : {m->intake().lbl_pet_From, m->intake().lbl_Agent, m->intake().lbl_Pet_To,
                            m->intake().lbl_pet_Stay, m->intake().lbl_TASSORefID})
            QCOMPARE(box->text(), QString());
        // The window has not been shown in this test, so isVisible would be false for any control
        // on it. isHidden tells whether the control itself was hidden, which is what separates
        // these buttons from the find buttons below.
        for (QWidget* hidden : std::initializer_list<QWidget*>{
                 m->intake().pb_OwnerX, m->intake().pb_OwnerForward, m->intake().pb_AgentX,
                 m->intake().pb_AgentForward, m->intake().pb_AdopterX,
                 m->intake().pb_AdopterForward})
            QVERIFY(hidden->isHidden());
        for (QWidget* shown : std::initializer_list<QWidget*>{
                 m->intake().pb_OwnerFind, m->intake().pb_AgentFind, m->intake().pb_AdopterFind})
            QVERIFY(!shown->isHidden());

        QVERIFY(page.pb_SavePet->isEnabled());
        QVERIFY(page.pb_CancelPet->isEnabled());
        QCOMPARE(page.lbl_pet_StateText->text(), QString());
        QCOMPARE(page.lbl_TitlePet->text(), QString());
        QCOMPARE(page.pb_PetBack->text(), QStringLiteral("<"));
        QCOMPARE(page.pb_PetForward->text(), QStringLiteral(">"));
        QCOMPARE(page.pb_PetBack->toolTip(), Strings::kBackHelp());

        // The lists: their headings, empty; the treatments keep a selection.
        const QList<QPair<const char*, int>> lists = {
            {"lb_Picture", 4}, {"lb_Treatment", 4},  {"lb_Vaccination", 3}, {"lb_Test", 3},
            {"lb_Medic", 3},   {"lb_pet_People", 3}, {"lb_Diary", 3}};
        for (const auto& [name, columns] : lists) {
            auto* list = control<myListBox>(m->window, name);
            QCOMPARE(list->ColumnCount(), columns);
            QCOMPARE(list->RowCount(), 0);
        }
        QVERIFY(page.medical->lb_Treatment->RequiresSelection());
        QVERIFY(!page.medical->lb_Medic->RequiresSelection());
        QCOMPARE(page.medical->lb_Treatment->Heading(3), Strings::kCosts());
        for (SegmentedButton* button :
             {page.pictures->sg_Picture, page.medical->sg_Treatment, page.medical->sg_Medic,
              page.people->sg_PetPeople, page.diary->sg_Diary}) {
            // Segment 0 is the plus and segment 1 the minus. Code that clicks or enables a segment
            // by number relies on this order.
            QCOMPARE(button->SegmentCount(), 2);
            QCOMPARE(button->SegmentTitle(0), QStringLiteral("+"));
            QCOMPARE(button->SegmentHelp(0), Strings::kLB_PlusHelp());
            QCOMPARE(button->SegmentHelp(1), Strings::kLB_MinusHelp());
        }
    }
};

int main(int argc, char** argv) {
    // The application object comes first because init and cleanup reach it through app(), and
    // being declared first it is also destroyed last. The value returned is the number of failed
    // tests, so zero means success.
    App application(argc, argv);
    TestPetLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_pet_layout.moc"
