// The shared helpers of the application object: record GUIDs, reading typed
// amounts and numbers, scaling pictures into a frame, writing a block of bytes
// to a file and copying files and folders.

#include "TestFiles.h"

#include "app/AppCore.h"
#include "base/Guid.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLocale>
#include <QMap>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// Every file and folder below `root` by relative path; a folder maps to "<dir>",
// a file to its content.
QMap<QString, QByteArray> snapshot(const QString& root) {
    // The map sorts by path, so two snapshots compare equal whatever order the directory iterator
    // delivers its entries in.
    QMap<QString, QByteArray> items;
    // Hidden entries are asked for so that a lost dot file shows up as a difference. Links to
    // folders are listed but not entered, because the iterator is not told to follow them.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir base(root);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        items.insert(base.relativeFilePath(path),
                     info.isDir() ? QByteArrayLiteral("<dir>") : readFile(path));
    }
    return items;
}

// Takes the character as a number, so that a row can name a control character or an exact range
// edge: "1", 5000, "2" gives a text of three characters.
QString withCodePoint(const char* before, char32_t c, const char* after) {
    return QString::fromUtf8(before) + QString::fromUcs4(&c, 1) + QString::fromUtf8(after);
}

// A source picture in four solid quarters, so that a pixel of a scaled copy
// tells which part of the source was drawn there.
const QColor kTopLeft(Qt::red);
const QColor kTopRight(Qt::green);
const QColor kBottomLeft(Qt::blue);
const QColor kBottomRight(Qt::yellow);

// The format has no alpha channel, so transparency in a scaled copy can only come from the
// scaling. A new QImage is uninitialised, hence the four rectangles must cover it completely.
QImage quarters(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    // Halves round down and the right and bottom quarters take the remainder: a height of 53 gives
    // 26 rows above and 27 below.
    const int w = size.width() / 2;
    const int h = size.height() / 2;
    QPainter painter(&image);
    painter.fillRect(0, 0, w, h, kTopLeft);
    painter.fillRect(w, 0, size.width() - w, h, kTopRight);
    painter.fillRect(0, h, w, size.height() - h, kBottomLeft);
    painter.fillRect(w, h, size.width() - w, size.height() - h, kBottomRight);
    return image;
}

// Allows 3 steps per channel for rounding while scaling. Any two of the four quarter colours
// differ by 255 in at least one channel, so the tolerance cannot confuse them.
bool near(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 &&
           std::abs(a.blue() - b.blue()) <= 3 && std::abs(a.alpha() - b.alpha()) <= 3;
}

QString describe(const QColor& c) {
    return QStringLiteral("rgba(%1,%2,%3,%4)")
        .arg(c.red())
        .arg(c.green())
        .arg(c.blue())
        .arg(c.alpha());
}

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name and the ending _data.
// init() and cleanup() surround each such run, so rows share neither files nor a changed default
// locale.
class TestHelpers : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that each run gets a new folder; destroying the object deletes the folder
    // with its content.
    std::unique_ptr<QTemporaryDir> m_dir;
    // Default construction takes the default locale in force when the test object is made, before
    // a test changes it. cleanup() puts this one back.
    QLocale m_startLocale;
    QString path(const QString& name) const { return m_dir->filePath(name); }

private Q_SLOTS:
    // When the check in here fails, Qt Test does not run the test function, so tests can rely on
    // m_dir being usable.
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    // Runs after a failed test as well, so a test may change the default locale and return early
    // without affecting the next one.
    void cleanup() {
        m_dir.reset();
        QLocale::setDefault(m_startLocale);
    }

    // ------------------------------------------------------------ GUID

    void guidIsRandomVersion4Hex() {
        static const QRegularExpression format(QStringLiteral("^[0-9A-F]{32}$"));
        QSet<QString> seen;
        for (int i = 0; i < 1000; ++i) {
            const QString guid = Guid::make();
            // The format check comes first because it also guarantees 32 characters, which at(12)
            // and at(16) below need.
            QVERIFY2(format.match(guid).hasMatch(), qPrintable(guid));
            // Without dashes the groups of a GUID have 8, 4, 4, 4 and 12 digits, so the third
            // group starts at index 12 with the version and the fourth at index 16 with the
            // variant. The variant's top bits are 10, which leaves 8, 9, A or B.
            QCOMPARE(guid.at(12), QLatin1Char('4'));
            QVERIFY2(QStringLiteral("89AB").contains(guid.at(16)), qPrintable(guid));
            seen.insert(guid);
        }
        // A set drops duplicates, so 1000 entries mean that no GUID came twice.
        QCOMPARE(seen.size(), 1000);
    }

    // ------------------------------------------------------------ numbers

    // What both readers share: which characters count, the locale's separators,
    // the sign and the texts that give no value. `units` is the expected value in
    // ten-thousandths.
    void readNumber_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("units");

        const QString de = QStringLiteral("de_DE");
        const QString en = QStringLiteral("en_US");
        // Values are streamed in the order of the columns added above; a different order or type
        // would stop the test at run time.
        auto row = [](const char* name, const QString& locale, const QString& text, bool readable,
                      qint64 units) { QTest::newRow(name) << locale << text << readable << units; };
        auto text = [](const char* utf8) { return QString::fromUtf8(utf8); };

        // Nothing left to read counts as 0.
        row("de empty", de, {}, true, 0);
        row("en empty", en, {}, true, 0);
        row("de letters only", de, text("abc"), true, 0);
        row("en blanks only", en, text("   "), true, 0);

        // Letters, blanks and signs around the number go.
        row("de EUR 12,50", de, text("EUR 12,50"), true, 125000);
        row("de price label", de, text("Preis: 12,50 EUR"), true, 125000);
        row("de 7 kg", de, text(" 7 kg"), true, 70000);
        row("en 7 kg", en, text(" 7 kg"), true, 70000);
        row("en dollar", en, text("$19.99"), true, 199900);
        row("en pound", en, text("\u00A37"), true, 70000);
        // The per cent sign is dropped and not applied: the result is 15, not 0.15.
        row("en per cent", en, text("15 %"), true, 150000);
        row("de no-break space", de, text("12,50\u00A0EUR"), true, 125000);

        // Currency signs and the spaces that locales write into amounts.
        row("de euro after", de, text("12,50 \u20AC"), true, 125000);
        // The euro sign is code point 8364 and lies outside the range that ends at 5000, as do the
        // rupee sign and the three special spaces below. They have to be removed in addition to
        // that range.
        row("de euro before", de, text("\u20AC12,50"), true, 125000);
        row("de rupee", de, text("\u20B9 12,50"), true, 125000);
        row("de narrow no-break grouping", de, text("1\u202F234,56"), true, 12345600);
        row("de thin space grouping", de, text("1\u2009234,56"), true, 12345600);
        row("de figure space grouping", de, text("1\u2007234,56"), true, 12345600);

        // Control characters stay and make the text unreadable.
        row("de tab inside", de, text("12\t50"), false, 0);
        // A tab is code point 9, below the removed range. Were it dropped, the text would silently
        // read as 1250.
        row("en tab inside", en, text("12\t50"), false, 0);
        row("de line feed inside", de, text("12\n50"), false, 0);

        // The edges of the range of removed characters.
        row("code point 31 stays", de, withCodePoint("1", 31, "2"), false, 0);
        row("code point 32 goes", de, withCodePoint("1", 32, "2"), true, 120000);
        row("code point 5000 goes", de, withCodePoint("1", 5000, "2"), true, 120000);
        row("code point 5001 stays", de, withCodePoint("1", 5001, "2"), false, 0);
        // The arrow is code point 8594. It shows that characters above 5000 are not removed
        // wholesale just because currency signs are.
        row("arrow stays", de, text("12,50 \u2192"), false, 0);

        // The locale's decimal and grouping separators.
        row("de decimal comma", de, text("12,5"), true, 125000);
        row("en decimal point", en, text("12.5"), true, 125000);
        row("de grouping", de, text("1.234,56"), true, 12345600);
        row("en grouping", en, text("1,234.56"), true, 12345600);
        // 1234567.89 times 10000 is 12345678900, which no longer fits into 32 bits.
        row("de two groups", de, text("1.234.567,89"), true, 12345678900);
        row("de comma is decimal", de, text("1,234"), true, 12340);
        // The same text as in the row before gives a thousand times the value: 1.234 in German,
        // 1234 in English. This is why the locale must reach the reader.
        row("en comma is grouping", en, text("1,234"), true, 12340000);
        // The point is the German grouping separator, and only two digits follow it. The text is
        // refused instead of being guessed as 12.5 or 1250.
        row("de point is no decimal", de, text("12.50"), false, 0);
        row("en comma is no decimal", en, text("12,50"), false, 0);
        row("de two decimal commas", de, text("1,2,3"), false, 0);
        row("en English grouping in German", de, text("1,234.56"), false, 0);

        // Negative amounts.
        row("de negative", de, text("-12,50"), true, -125000);
        row("en negative grouped", en, text("-1,234.56"), true, -12345600);
        row("de negative grouped", de, text("-1.234,56 \u20AC"), true, -12345600);
        // The blank is removed before the number is read, which leaves -5.
        row("de minus before blank", de, text("- 5"), true, -50000);
        row("de minus behind", de, text("5-"), false, 0);
        // The minus is not among the characters that are dropped, so something unreadable remains.
        // "abc" above ends up empty instead and counts as 0.
        row("de minus only", de, text("-"), false, 0);
        row("de two minus", de, text("--5"), false, 0);
    }
    // Runs both readers on the same text, so that they cannot drift apart in what they accept.
    void readNumber() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(qint64, units);

        const QLocale loc(locale);
        const std::optional<Currency> amount = AppCore::toCurrency(text, loc);
        const std::optional<double> number = AppCore::toDouble(text, loc);
        QCOMPARE(amount.has_value(), readable);
        QCOMPARE(number.has_value(), readable);
        // An empty optional must not be dereferenced, so unreadable rows end here.
        if (!readable)
            return;
        QCOMPARE(amount->units(), units);
        // QCOMPARE compares doubles with a small relative tolerance. 125000 units stand for 12.5.
        QCOMPARE(*number, double(units) / 10000.0);
    }

    // An amount keeps four decimal places: the fifth typed decimal rounds half
    // away from zero, and what 64 bits of ten-thousandths cannot hold gives no
    // value.
    void currencyRoundsAndLimits_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("readable");
        QTest::addColumn<qint64>("units");

        const QString de = QStringLiteral("de_DE");
        const QString en = QStringLiteral("en_US");
        QTest::newRow("four decimals kept") << de << "1,2345" << true << qint64(12345);
        // 1.23456 is 12345.6 units, which rounds to 12346.
        QTest::newRow("fifth decimal up") << de << "1,23456" << true << qint64(12346);
        QTest::newRow("fifth decimal down") << de << "1,23454" << true << qint64(12345);
        QTest::newRow("half up") << de << "0,00015" << true << qint64(2);
        // 2.00005 is 20000.5 units. Rounding half to even would give 20000, while the row before
        // gives 2 under either rule, so this row tells the two apart.
        QTest::newRow("half up 2") << de << "2,00005" << true << qint64(20001);
        QTest::newRow("half up grouped") << en << "1,234.56785" << true << qint64(12345679);
        // -0.00015 is -1.5 units and must become -2; rounding halves upwards would give -1.
        QTest::newRow("half negative") << de << "-0,00015" << true << qint64(-2);
        QTest::newRow("below half") << en << "0.00004" << true << qint64(0);
        // This is 1234.49999 units. Rounding first to five decimals and then to four would wrongly
        // arrive at 1235.
        QTest::newRow("many decimals") << en << "0.123449999" << true << qint64(1234);
        // The largest 64-bit value is 9223372036854775807, so this is the last whole amount that
        // fits. Doubles of this size are 1024 apart and cannot hold the expected value exactly, so
        // a detour through double would show here.
        QTest::newRow("largest whole amount")
            << en << "922337203685477" << true << qint64(9223372036854770000);
        QTest::newRow("smallest whole amount")
            << en << "-922337203685477" << true << qint64(-9223372036854770000);
        // One more than the largest whole amount: 9223372036854780000 units would exceed the
        // 64-bit limit by 4193.
        QTest::newRow("beyond 64 bits") << en << "922337203685478" << false << qint64(0);
        // This number is too large for 64 bits even before it is multiplied by 10000.
        QTest::newRow("far beyond") << en << "99999999999999999999" << false << qint64(0);
    }
    void currencyRoundsAndLimits() {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(bool, readable);
        QFETCH(qint64, units);

        const std::optional<Currency> amount = AppCore::toCurrency(text, QLocale(locale));
        QCOMPARE(amount.has_value(), readable);
        if (readable)
            QCOMPARE(amount->units(), units);
    }

    // A number for a size or a weight keeps all its decimals.
    void doubleKeepsDecimals() {
        // As an amount the same number would be rounded to 0.1235.
        const std::optional<double> number =
            AppCore::toDouble(QStringLiteral("0,123456 kg"), QLocale(QStringLiteral("de_DE")));
        QVERIFY(number.has_value());
        QCOMPARE(*number, 0.123456);
    }

    // Without a locale the readers use the program's current one.
    void readersFollowCurrentLocale() {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        QCOMPARE(AppCore::toCurrency(QStringLiteral("1.234,5"))->units(), qint64(12345000));
        QCOMPARE(*AppCore::toDouble(QStringLiteral("1,5")), 1.5);
        // Changing the default a second time within one test shows that the readers look it up at
        // each call and do not keep the first one.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(AppCore::toCurrency(QStringLiteral("1,234.5"))->units(), qint64(12345000));
        QCOMPARE(*AppCore::toDouble(QStringLiteral("1.5")), 1.5);
    }

    // ------------------------------------------------------------ pictures

    // `drawn` is where the source must land: at the top left, filling the
    // frame's width when the source is wider than high and the frame's height
    // otherwise, cut off where it runs past the frame.
    void scalePicture_data() {
        // The drawn size is fractional because scaling need not end on whole pixels: 480 x 640 at
        // a height of 53 is 39.75 wide.
        QTest::addColumn<QSize>("source");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSizeF>("drawn");

        // 240 / 400 is 0.6, so the height becomes 180 and the lowest 20 rows fall outside the
        // frame.
        QTest::newRow("wide into list thumbnail")
            << QSize(400, 300) << QSize(240, 160) << QSizeF(240, 180);
        QTest::newRow("high into list thumbnail")
            << QSize(300, 400) << QSize(240, 160) << QSizeF(120, 160);
        // A square is not wider than high, so it follows the height rule and leaves the columns
        // from 160 on empty.
        QTest::newRow("square into list thumbnail")
            << QSize(300, 300) << QSize(240, 160) << QSizeF(160, 160);
        QTest::newRow("wide into record picture")
            << QSize(640, 480) << QSize(80, 53) << QSizeF(80, 60);
        QTest::newRow("high into record picture")
            << QSize(480, 640) << QSize(80, 53) << QSizeF(39.75, 53);
        QTest::newRow("very wide leaves bottom empty")
            << QSize(400, 100) << QSize(240, 160) << QSizeF(240, 60);
        QTest::newRow("wide into high frame")
            << QSize(400, 300) << QSize(100, 200) << QSizeF(100, 75);
        // The height rule holds even when the width then does not fit: the square is drawn 200
        // wide and its right half is cut off.
        QTest::newRow("square into high frame")
            << QSize(200, 200) << QSize(100, 200) << QSizeF(200, 200);
        QTest::newRow("high into wide frame")
            << QSize(300, 400) << QSize(200, 100) << QSizeF(75, 100);
        // The animal's picture, 80 x 53.
        QTest::newRow("16:9 fills the width, 8 rows left empty")
            << QSize(1600, 900) << QSize(80, 53) << QSizeF(80, 45);
        QTest::newRow("4:3 loses its bottom rows")
            << QSize(800, 600) << QSize(80, 53) << QSizeF(80, 60);
        QTest::newRow("square at the left edge")
            << QSize(500, 500) << QSize(80, 53) << QSizeF(53, 53);
        QTest::newRow("upright at the left edge")
            << QSize(600, 800) << QSize(80, 53) << QSizeF(39.75, 53);
        QTest::newRow("80 x 53 keeps its size") << QSize(80, 53) << QSize(80, 53) << QSizeF(80, 53);
    }
    void scalePicture() {
        QFETCH(QSize, source);
        QFETCH(QSize, frame);
        QFETCH(QSizeF, drawn);

        const QImage result =
            AppCore::scalePicture(quarters(source), frame.width(), frame.height());
        QCOMPARE(result.size(), frame);
        // The part of the frame that the picture does not reach must be transparent, which needs
        // an alpha channel.
        QVERIFY(result.hasAlphaChannel());

        // Covered: every pixel whose centre lies inside the drawing is opaque,
        // every other one fully transparent.
        const int coveredX = int(std::ceil(drawn.width() - 0.5));
        const int coveredY = int(std::ceil(drawn.height() - 0.5));
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                // Only 255 and 0 are accepted, so a half-transparent, smoothed border fails the
                // test.
                const int expected = x < coveredX && y < coveredY ? 255 : 0;
                const int alpha = qAlpha(result.pixel(x, y));
                QVERIFY2(
                    alpha == expected,
                    qPrintable(QStringLiteral("(%1,%2) has alpha %3").arg(x).arg(y).arg(alpha)));
            }
        }

        // Placed: points well inside each quarter of the drawn source and along
        // its visible edges show that quarter's colour.
        const double midX = drawn.width() / 2;
        const double midY = drawn.height() / 2;
        // The last visible pixel is limited by the frame or by the drawing, whichever ends first.
        const int lastX = std::min(frame.width(), coveredX) - 1;
        const int lastY = std::min(frame.height(), coveredY) - 1;
        // Three pixels of distance from the middle avoid the seam, where smoothing may mix two
        // colours. For 240 x 180 in a frame of 240 x 160 the rows are 0, 87, 93 and 159.
        for (int y : {0, int(midY) - 3, int(midY) + 3, lastY}) {
            for (int x : {0, int(midX) - 3, int(midX) + 3, lastX}) {
                // Cut-off quarters have no visible sample: a square drawn 200 wide in a frame of
                // 100 has its middle at 100, so column 103 is skipped.
                if (x > lastX || y > lastY)
                    continue;
                const bool left = x < midX;
                const bool top = y < midY;
                const QColor expected =
                    top ? (left ? kTopLeft : kTopRight) : (left ? kBottomLeft : kBottomRight);
                const QColor actual = result.pixelColor(x, y);
                QVERIFY2(near(actual, expected),
                         qPrintable(QStringLiteral("(%1,%2) is %3, expected %4")
                                        .arg(x)
                                        .arg(y)
                                        .arg(describe(actual), describe(expected))));
            }
        }
    }

    void scaleWithoutPictureRaises() {
        // The frame size is a valid one, so the null picture is the only reason for the exception.
        QVERIFY_THROWS_EXCEPTION(NilObjectError, AppCore::scalePicture(QImage(), 240, 160));
    }

    // ------------------------------------------------------------ writing files

    void writeBlock_data() {
        // Null and empty are different here: QByteArray() means that no file is made,
        // QByteArray("") an existing file without content.
        QTest::addColumn<QByteArray>("before"); // null: no file
        QTest::addColumn<QByteArray>("block");

        QTest::newRow("new file") << QByteArray() << QByteArray("0123456789");
        // Fails if the old file is overwritten from its start without being shortened, as 90 old
        // bytes would remain.
        QTest::newRow("10 bytes over 100") << QByteArray(100, 'x') << QByteArray("0123456789");
        QTest::newRow("longer over shorter") << QByteArray("old") << QByteArray(5000, 'n');
        // The length is given because the block starts with a zero byte, where a plain literal
        // would end. The line ending inside must come through unconverted.
        QTest::newRow("binary") << QByteArray() << QByteArray("\0\1\2\r\n\xff", 6);
    }
    void writeBlock() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, block);

        const QString file = path(QStringLiteral("picture.jpg"));
        if (!before.isNull())
            QVERIFY(writeFile(file, before));
        QVERIFY(AppCore::WriteMBtoFile(block, file));
        QCOMPARE(readFile(file), block);
        // Nothing is left behind beside it.
        QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("picture.jpg")});
    }

    // An empty block gives false and changes nothing, a file that is there
    // included.
    void writeEmptyBlock_data() {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("block");

        QTest::newRow("null over file") << QByteArray(100, 'x') << QByteArray();
        QTest::newRow("empty over file") << QByteArray(100, 'x') << QByteArray("");
        QTest::newRow("null, no file") << QByteArray() << QByteArray();
        QTest::newRow("empty, no file") << QByteArray() << QByteArray("");
    }
    void writeEmptyBlock() {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, block);

        const QString file = path(QStringLiteral("file.pdf"));
        if (!before.isNull())
            QVERIFY(writeFile(file, before));
        QVERIFY(!AppCore::WriteMBtoFile(block, file));
        // The existence is checked separately because QByteArray treats null and empty as equal in
        // the comparison below, which therefore cannot tell a missing file from an empty one.
        QCOMPARE(QFileInfo::exists(file), !before.isNull());
        QCOMPARE(readFile(file), before);
    }

    void writeToUnusablePlace_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("no file name") << QString();
        QTest::newRow("missing folder") << QStringLiteral("missing/file.pdf");
        QTest::newRow("a folder") << QStringLiteral("folder");
    }
    void writeToUnusablePlace() {
        QFETCH(QString, target);
        QVERIFY(QDir(m_dir->path()).mkdir(QStringLiteral("folder")));
        // path() would turn an empty name into the path of the temporary folder, so the empty text
        // is passed on as it is.
        const QString file = target.isEmpty() ? QString() : path(target);
        QVERIFY(!AppCore::WriteMBtoFile(QByteArray("data"), file));
        QVERIFY(QFileInfo(path(QStringLiteral("folder"))).isDir());
        // A missing parent folder is an error and must not be created on the way.
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("missing"))));
    }

    // A folder that cannot be written to: false, and the old file stays whole.
    void writeIntoReadOnlyFolder() {
        const QString folder = path(QStringLiteral("locked"));
        const QString file = folder + QStringLiteral("/file.pdf");
        QVERIFY(writeFile(file, QByteArray(100, 'x')));
        // Without the write permission, entries of the folder can be read but not created, renamed
        // or removed. The file has to be written before this.
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        // Set up before the checks below, since QSKIP and a failed QVERIFY leave the function at
        // once. With the permission back, cleanup() can delete the folder.
        const auto unlock = qScopeGuard([&] {
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        });
        if (QFileInfo(folder).isWritable())
            QSKIP("This user writes into read-only folders (root)");
        // The permissions of the file itself are unchanged, so writing straight into it could
        // succeed. The expected false means that the write depends on the folder and does not
        // touch the old content.
        QVERIFY(!AppCore::WriteMBtoFile(QByteArray("new"), file));
        QCOMPARE(readFile(file), QByteArray(100, 'x'));
    }

    // ------------------------------------------------------------ copying

    void copyFile_data() {
        QTest::addColumn<QByteArray>("before"); // null: nothing at the destination
        QTest::newRow("to a new name") << QByteArray();
        QTest::newRow("over a longer file") << QByteArray(5000, 'o');
        QTest::newRow("over an empty file") << QByteArray("");
    }
    void copyFile() {
        QFETCH(QByteArray, before);
        const QString source = path(QStringLiteral("a/report.pdf"));
        const QString destination = path(QStringLiteral("b/copy.pdf"));
        // The explicit length carries the content past its zero byte.
        const QByteArray content("%PDF-1.4\n\0\xff body", 17);
        QVERIFY(writeFile(source, content));
        QVERIFY(QDir().mkpath(path(QStringLiteral("b"))));
        if (!before.isNull())
            QVERIFY(writeFile(destination, before));

        // For a file the destination is the full name of the copy. For a folder, as in
        // copyFolderTree(), it is the existing folder that the copy goes into.
        QVERIFY(AppCore::CopyFileOrFolder(source, destination));
        QCOMPARE(readFile(destination), content);
        QCOMPARE(readFile(source), content);
    }

    // A link at the destination is the item replaced; what it points to stays.
    void copyReplacesLinkNotItsTarget() {
        QVERIFY(writeFile(path(QStringLiteral("source.txt")), "new"));
        QVERIFY(writeFile(path(QStringLiteral("elsewhere.txt")), "elsewhere"));
        QVERIFY(
            QFile::link(path(QStringLiteral("elsewhere.txt")), path(QStringLiteral("copy.txt"))));

        QVERIFY(AppCore::CopyFileOrFolder(path(QStringLiteral("source.txt")),
                                          path(QStringLiteral("copy.txt"))));
        // Reading the copy would give "new" even if the data had been written through the link, so
        // the link itself must be gone.
        QVERIFY(!QFileInfo(path(QStringLiteral("copy.txt"))).isSymLink());
        QCOMPARE(readFile(path(QStringLiteral("copy.txt"))), QByteArray("new"));
        QCOMPARE(readFile(path(QStringLiteral("elsewhere.txt"))), QByteArray("elsewhere"));
    }

    // A folder goes with everything in it into the destination folder, under
    // its own name.
    void copyFolderTree_data() {
        QTest::addColumn<QString>("spelling");
        QTest::newRow("plain") << QStringLiteral("src/Bello");
        // Qt finds no file name behind a trailing slash, so a copy that takes the folder's name
        // from the path as typed would lose "Bello".
        QTest::newRow("trailing slash") << QStringLiteral("src/Bello/");
    }
    void copyFolderTree() {
        QFETCH(QString, spelling);
        const QString source = path(QStringLiteral("src/Bello"));
        QVERIFY(writeFile(source + QStringLiteral("/notes.txt"), "notes"));
        QVERIFY(writeFile(source + QStringLiteral("/.hidden"), "hidden"));
        QVERIFY(writeFile(source + QStringLiteral("/pictures/front.jpg"), QByteArray(3000, '\1')));
        QVERIFY(writeFile(source + QStringLiteral("/pictures/old/side.jpg"), "side"));
        // An empty folder is only copied if folders are created for their own sake and not just as
        // parents of files.
        QVERIFY(QDir().mkpath(source + QStringLiteral("/empty")));
        const QString destination = path(QStringLiteral("dest"));
        QVERIFY(QDir().mkpath(destination));

        QVERIFY(AppCore::CopyFileOrFolder(path(spelling), destination));
        QCOMPARE(snapshot(destination + QStringLiteral("/Bello")), snapshot(source));
        QCOMPARE(QDir(destination).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("Bello")});

        // Again over the first copy: the folders are there already, the files
        // are replaced, and files only the copy has stay.
        QVERIFY(writeFile(source + QStringLiteral("/pictures/old/side.jpg"), "changed"));
        // This file exists only in the copy. It tells merging into an existing folder from
        // replacing it.
        QVERIFY(writeFile(destination + QStringLiteral("/Bello/extra.txt"), "extra"));
        QVERIFY(AppCore::CopyFileOrFolder(path(spelling), destination));
        QMap<QString, QByteArray> expected = snapshot(source);
        expected.insert(QStringLiteral("extra.txt"), "extra");
        QCOMPARE(snapshot(destination + QStringLiteral("/Bello")), expected);
    }

    // Links are followed: the copy holds what they point to.
    void copyFollowsLinks() {
        const QString source = path(QStringLiteral("src"));
        QVERIFY(writeFile(path(QStringLiteral("outside/target.txt")), "target"));
        QVERIFY(writeFile(path(QStringLiteral("outside/deep/inner.txt")), "inner"));
        QVERIFY(QDir().mkpath(source));
        QVERIFY(QFile::link(path(QStringLiteral("outside/target.txt")),
                            source + QStringLiteral("/link.txt")));
        QVERIFY(
            QFile::link(path(QStringLiteral("outside/deep")), source + QStringLiteral("/deep")));
        QVERIFY(QDir().mkpath(path(QStringLiteral("dest"))));

        QVERIFY(AppCore::CopyFileOrFolder(source, path(QStringLiteral("dest"))));
        const QFileInfo file(path(QStringLiteral("dest/src/link.txt")));
        // isFile() follows links and would also be true for a copied link, so isSymLink() has to
        // rule that out. The folder below is checked in the same way.
        QVERIFY(file.isFile() && !file.isSymLink());
        QCOMPARE(readFile(file.filePath()), QByteArray("target"));
        const QFileInfo folder(path(QStringLiteral("dest/src/deep")));
        QVERIFY(folder.isDir() && !folder.isSymLink());
        QCOMPARE(readFile(path(QStringLiteral("dest/src/deep/inner.txt"))), QByteArray("inner"));
    }

    void copyFails_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("destination");

        QTest::newRow("missing source file") << "missing.txt"
                                             << "dest/file.txt";
        QTest::newRow("missing source folder") << "missing"
                                               << "dest";
        // The destination folder must already exist; a file check at the end of the test makes
        // sure that it was not created.
        QTest::newRow("folder into a missing folder") << "tree"
                                                      << "nowhere";
        QTest::newRow("folder into itself") << "tree"
                                            << "tree";
        // The copy would land in tree/sub/tree, inside the source that is still being read.
        QTest::newRow("folder into its own subfolder") << "tree"
                                                       << "tree/sub";
        QTest::newRow("folder with a dangling link") << "broken"
                                                     << "dest";
        // Since links are followed, loop/again leads back to loop, then to loop/again/again and so
        // on without end. The copy has to notice this and give up.
        QTest::newRow("folder with a link to its parent") << "loop"
                                                          << "dest";
    }
    void copyFails() {
        QFETCH(QString, source);
        QFETCH(QString, destination);

        // The first row has this existing file as its destination: it must survive when the source
        // turns out to be missing.
        QVERIFY(writeFile(path(QStringLiteral("dest/file.txt")), "keep"));
        QVERIFY(writeFile(path(QStringLiteral("tree/sub/file.txt")), "tree"));
        QVERIFY(QDir().mkpath(path(QStringLiteral("broken"))));
        // gone.txt is never created, so following this link finds nothing to copy.
        QVERIFY(QFile::link(path(QStringLiteral("gone.txt")), path(QStringLiteral("broken/a"))));
        QVERIFY(QDir().mkpath(path(QStringLiteral("loop"))));
        QVERIFY(QFile::link(path(QStringLiteral("loop")), path(QStringLiteral("loop/again"))));
        // Taken before the copy, so that a refused copy of the tree into itself can be shown to
        // have left no trace.
        const QMap<QString, QByteArray> treeBefore = snapshot(path(QStringLiteral("tree")));

        QVERIFY(!AppCore::CopyFileOrFolder(path(source), path(destination)));
        QCOMPARE(readFile(path(QStringLiteral("dest/file.txt"))), QByteArray("keep"));
        QVERIFY(!QFileInfo::exists(path(QStringLiteral("nowhere"))));
        // A copy into the folder itself is refused before it starts.
        QCOMPARE(snapshot(path(QStringLiteral("tree"))), treeBefore);
    }
};

// Creates a core application without a window system, which is enough here because the pictures
// are painted into QImage only.
QTEST_GUILESS_MAIN(TestHelpers)
#include "tst_helpers.moc"
