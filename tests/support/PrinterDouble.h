#pragma once

// A printer that prints nothing and records its job: the pages begun, the
// aborts, and whether the job is still under way. attach() puts it in
// place of the engines of a QPrinter that a command made (as a print
// dialog aims the printer at the chosen one), so that an abort() of the
// command reaches it, which a PDF printer cannot show (its abort does
// nothing). It answers as an A4 page without margins at the resolution the
// command sets. `onNewPage` runs when a page after the first is begun (its
// number), before the command draws on it; `onAbort` when the job is
// aborted.

#include <QPageLayout>
#include <QPageSize>
#include <QPaintEngine>
#include <QPrintEngine>
#include <QPrinter>
#include <QVariant>

#include <functional>
#include <map>

class PrinterDouble final : public QPaintEngine, public QPrintEngine {
public:
    PrinterDouble() : QPaintEngine(QPaintEngine::AllFeatures) {}

    // The QPrinter draws through this from now on; it does not own it.
    void attach(QPrinter& printer) {
        struct Engines : QPrinter {
            using QPrinter::setEngines;
        };
        (printer.*&Engines::setEngines)(this, this);
    }

    int pages = 0;  // begun, the first one with the painter
    int aborts = 0; // calls of abort()
    QPrinter::PrinterState state = QPrinter::Idle;
    std::function<void(int page)> onNewPage;
    std::function<void()> onAbort;

    // ---- the paint engine: nothing is drawn
    bool begin(QPaintDevice*) override {
        state = QPrinter::Active;
        pages = 1;
        return true;
    }
    bool end() override {
        if (state == QPrinter::Active)
            state = QPrinter::Idle;
        return true;
    }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawImage(const QRectF&, const QImage&, const QRectF&, Qt::ImageConversionFlags) override {
    }
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawLines(const QLineF*, int) override {}
    void drawRects(const QRectF*, int) override {}
    Type type() const override { return QPaintEngine::User; }

    // ---- the print engine
    bool newPage() override {
        ++pages;
        if (onNewPage)
            onNewPage(pages);
        return true;
    }
    bool abort() override {
        ++aborts;
        state = QPrinter::Aborted;
        if (onAbort)
            onAbort();
        return true;
    }
    QPrinter::PrinterState printerState() const override { return state; }
    void setProperty(PrintEnginePropertyKey key, const QVariant& value) override {
        mProperties[key] = value;
    }
    QVariant property(PrintEnginePropertyKey key) const override {
        if (key == PPK_QPageLayout)
            return QVariant::fromValue(layout());
        if (key == PPK_Resolution)
            return resolution();
        const auto set = mProperties.find(key);
        return set == mProperties.end() ? QVariant() : set->second;
    }
    int metric(QPaintDevice::PaintDeviceMetric metric) const override {
        const QRect pixels = layout().fullRectPixels(resolution());
        switch (metric) {
        case QPaintDevice::PdmWidth:
            return pixels.width();
        case QPaintDevice::PdmHeight:
            return pixels.height();
        case QPaintDevice::PdmWidthMM:
            return 210;
        case QPaintDevice::PdmHeightMM:
            return 297;
        case QPaintDevice::PdmNumColors:
            return 0x7fffffff;
        case QPaintDevice::PdmDepth:
            return 32;
        case QPaintDevice::PdmDpiX:
        case QPaintDevice::PdmDpiY:
        case QPaintDevice::PdmPhysicalDpiX:
        case QPaintDevice::PdmPhysicalDpiY:
            return resolution();
        case QPaintDevice::PdmDevicePixelRatio:
            return 1;
        case QPaintDevice::PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        }
        return 0;
    }

private:
    int resolution() const {
        const auto set = mProperties.find(PPK_Resolution);
        return set == mProperties.end() ? 1200 : set->second.toInt();
    }
    static QPageLayout layout() {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    }

    std::map<PrintEnginePropertyKey, QVariant> mProperties;
};
