// The animal's picture on the record page: shown 80 x 53 in cv_PetPic, or a
// placeholder by the genre; a dropped picture or PNG/JPEG file is reduced to
// that size and written to the animal's row at once, as PNG (a file that
// holds no picture leaves the picture shown as it is); Delete in the
// context menu removes it after a question. Neither sets the change flag:
// the picture is stored the moment it changes.

#include "mainwindow/pages/PetPage.h"

#include "app/AppCore.h"
#include "app/FileTypes.h"
#include "app/widgets/Pictures.h"
#include "app/widgets/SelectablePopupMenu.h"
#include "base/Services.h"
#include "controls/Canvas.h"
#include "db/PetStore.h"
#include "db/WriteErrors.h"
#include "mainwindow/pages/PetDataTab.h"
#include "text/strings/DialogsStrings.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include <QAction>
#include <QBuffer>
#include <QImageReader>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int kWidth = 80;
constexpr int kHeight = 53;

} // namespace

PetPage::Placeholder PetPage::placeholderFor(const QString& genre) {
    if (genre.compare(QLatin1String("Cat"), Qt::CaseInsensitive) == 0 ||
        genre.compare(QLatin1String("Katze"), Qt::CaseInsensitive) == 0)
        return Placeholder::Cat;
    const QString start = genre.left(5);
    if (start.compare(QLatin1String("Pferd"), Qt::CaseInsensitive) == 0 ||
        start.compare(QLatin1String("Horse"), Qt::CaseInsensitive) == 0)
        return Placeholder::Horse;
    return Placeholder::Dog;
}

void PetPage::cv_PetPic_Open() {
    Canvas* canvas = data->cv_PetPic;
    canvas->AcceptPictureDrop();
    canvas->AcceptFileDrop(FileTypes::Png());
    canvas->AcceptFileDrop(FileTypes::Jpeg());
}

void PetPage::cv_PetPic_Paint(QPainter& g) {
    const QRect area = data->cv_PetPic->rect();
    if (!DropPic.isNull()) {
        g.drawImage(area, DropPic, QRect(0, 0, kWidth, kHeight));
        return;
    }
    // Chosen at each paint by the genre shown now.
    QPixmap placeholder;
    switch (placeholderFor(data->pm_pet_Genre->Text())) {
    case Placeholder::Cat:
        placeholder = Pictures::DropCat();
        break;
    case Placeholder::Horse:
        placeholder = Pictures::DropHorse();
        break;
    case Placeholder::Dog:
        placeholder = Pictures::DropDog();
        break;
    }
    const qreal ratio = placeholder.devicePixelRatio();
    g.drawPixmap(area, placeholder, QRectF(0, 0, kWidth * ratio, kHeight * ratio));
}

void PetPage::showStoredPicture(const QByteArray& stored) {
    DropPic = QImage();
    if (!stored.isEmpty()) {
        // A picture that cannot be decoded shows the placeholder; the load
        // goes on, and the stored bytes stay as they are.
        const QImage picture = QImage::fromData(stored);
        if (!picture.isNull())
            DropPic = AppCore::scalePicture(picture, kWidth, kHeight);
    }
    data->cv_PetPic->update();
}

void PetPage::cv_PetPic_DropObject(const QMimeData* item) {
    if (!item)
        return;
    // A dragged picture before a dragged file; of several files the first.
    QImage dropped;
    if (item->hasImage()) {
        dropped = qvariant_cast<QImage>(item->imageData());
    } else if (item->hasUrls() && !item->urls().isEmpty() &&
               item->urls().constFirst().isLocalFile()) {
        QImageReader reader(item->urls().constFirst().toLocalFile());
        reader.setAutoTransform(true);
        dropped = reader.read(); // null when the file holds no picture
    } else {
        return;
    }
    // What holds no picture changes nothing: the canvas keeps showing the
    // stored picture (or the placeholder), and nothing is written.
    if (dropped.isNull())
        return;
    DropPic = AppCore::scalePicture(dropped, kWidth, kHeight);
    data->cv_PetPic->update();
    storePicture();
}

bool PetPage::cv_PetPic_ConstructContextualMenu(QMenu* menu, int, int) {
    menu->addAction(Strings::kDelete());
    return true;
}

bool PetPage::cv_PetPic_ContextualMenuAction(QAction* item) {
    if (!item)
        return false;
    if (item->text() != Strings::kDelete())
        return true;
    mServices.beep();
    if (mServices.alert(Services::Icon::Caution, Strings::kDelete_PicWarning(), QString(),
                        Strings::kDelete(), Strings::kCancel()) != Services::Action)
        return true;
    DropPic = QImage();
    data->cv_PetPic->update();
    storePicture();
    return true;
}

void PetPage::storePicture() {
    // Without a record nothing is stored; a record started on the page and
    // not saved yet has no row to hold the picture: its first save stores
    // the picture shown then.
    if (mShownGUID.isEmpty() || mNewPet)
        return;
    try {
        PetStore store(mDatabase.database());
        if (DropPic.isNull())
            store.clearPicture(mShownGUID);
        else
            store.setPicture(mShownGUID, pictureBytes());
    } catch (const DatabaseError& error) {
        mServices.writeFailed(WriteErrors::line(WriteErrors::Updating, QStringLiteral("pet"), {},
                                                WriteErrors::Gap::None),
                              error);
    }
}
