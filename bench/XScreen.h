#pragma once

// What an X server shows. A window counts as painted when the server hands
// back, for a pixel of it, the colour the program painted there: the
// program's flush travels over Qt's own connection, and only the server can
// say that it has drawn it. This is a connection of its own to $DISPLAY
// (usable from any one thread), which reads single pixels back.
//
// Header only; a benchmark using it links libxcb.

#include <QRgb>
#include <QtGlobal>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <thread>

#include <xcb/xcb.h>

namespace Bench {

class XScreen {
public:
    XScreen() {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return;
        m_connection = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(m_connection)) {
            xcb_disconnect(m_connection);
            m_connection = nullptr;
        }
    }
    ~XScreen() {
        if (m_connection)
            xcb_disconnect(m_connection);
    }
    XScreen(const XScreen&) = delete;
    XScreen& operator=(const XScreen&) = delete;

    bool isOpen() const { return m_connection != nullptr; }

    // The colour the server shows at (x, y) of `window`, one round trip;
    // nothing while the window is not viewable, or on a visual other than
    // 24-bit true colour (Xvfb's default, xvfb-run's too).
    std::optional<QRgb> pixel(quint32 window, int x, int y) const {
        if (!m_connection)
            return std::nullopt;
        xcb_generic_error_t* error = nullptr;
        xcb_get_image_reply_t* reply =
            xcb_get_image_reply(m_connection,
                                xcb_get_image(m_connection, XCB_IMAGE_FORMAT_Z_PIXMAP, window,
                                              qint16(x), qint16(y), 1, 1, ~0u),
                                &error);
        std::free(error);
        if (!reply)
            return std::nullopt;
        std::optional<QRgb> colour;
        const uint8_t* data = xcb_get_image_data(reply);
        if ((reply->depth == 24 || reply->depth == 32) && xcb_get_image_data_length(reply) >= 4) {
            const bool leastFirst =
                xcb_get_setup(m_connection)->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
            colour = leastFirst ? qRgb(data[2], data[1], data[0]) : qRgb(data[1], data[2], data[3]);
        }
        std::free(reply);
        return colour;
    }

    // Whether the server shows `expected` at (x, y) of `window`.
    bool shows(quint32 window, int x, int y, QRgb expected) const {
        const std::optional<QRgb> shown = pixel(window, x, y);
        return shown && (*shown & RGB_MASK) == (expected & RGB_MASK);
    }

    // Asks until the server shows `expected` there, at most `limitMs`;
    // whether it came.
    bool waitFor(quint32 window, int x, int y, QRgb expected, int limitMs) const {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
        while (!shows(window, x, y, expected)) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return true;
    }

private:
    xcb_connection_t* m_connection = nullptr;
};

} // namespace Bench
