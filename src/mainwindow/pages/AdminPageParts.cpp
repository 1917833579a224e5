/*
 * Makes the labels and separator lines of the administration pages and words their delete question
 * and delete error, so that callers only place the widgets and act on the answer.
 */
#include "mainwindow/pages/AdminPageParts.h"

#include "base/Services.h"
#include "db/WriteErrors.h"
#include "text/strings/GeneralStrings.h"
#include "text/strings/MenusStrings.h"

#include <QFrame>
#include <QLabel>

namespace AdminPageParts {

// The page becomes the label's parent and deletes it; callers keep a plain pointer.
QLabel* label(QWidget* page, const char* name, const QString& text, unsigned style) {
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    const bool wrapped = style & Wrapped;
    // Wrapped text starts at the top of its box, while a single line is centred in its height.
    label->setAlignment(((style & Left) ? Qt::AlignLeft : Qt::AlignRight) |
                        (wrapped ? Qt::AlignTop : Qt::AlignVCenter));
    label->setWordWrap(wrapped);
    // Without Bold or Small no font is set, so the label goes on following the font of its page.
    if (style & (Bold | Small)) {
        QFont font = label->font();
        font.setBold(style & Bold);
        if (style & Small)
            font.setPointSizeF(font.pointSizeF() * 0.85);
        label->setFont(font);
    }
    return label;
}

QFrame* separator(QWidget* page, const char* name, bool vertical) {
    auto* line = new QFrame(page);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

// Only the Delete button gives true; whatever else the alert returns counts as a refusal.
bool confirmDelete(Services& services) {
    services.beep();
    return services.alert(Services::Icon::Caution, Strings::kDelete_Warning(), QString(),
                          Strings::kDelete(), Strings::kCancel()) == Services::Action;
}

void deleteFailed(Services& services, const QString& table, const DatabaseError& error) {
    services.writeFailed(WriteErrors::line(WriteErrors::DeletingFrom, table, {}), error);
}

} // namespace AdminPageParts
