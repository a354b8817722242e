#include "main/desktop_identity.h"

#include "platform/ui/off_thread.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

#include <vector>

namespace korvane {

namespace {

// Each size drawn for itself: a 16-pixel title bar gets a picture made for it, not a blur of the 512.
// Read as the PNGs they are: a file whose format is left to guess has every image plugin loaded to be
// asked whether it is theirs. Decoding images is safe on any thread.
std::vector<QImage> icon_pictures() {
    std::vector<QImage> pictures;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        QImageReader reader(QStringLiteral(":/korvane/icons/%1.png").arg(size), "png");
        reader.setAutoDetectImageFormat(false);
        QImage picture = reader.read();
        if (!picture.isNull()) pictures.push_back(std::move(picture));
    }
    return pictures;
}

// Pixmaps belong to the main thread.
QIcon icon_of(const std::vector<QImage>& pictures) {
    QIcon icon;
    for (const QImage& picture : pictures) icon.addPixmap(QPixmap::fromImage(picture));
    return icon;
}

}  // namespace

QIcon window_icon() { return icon_of(icon_pictures()); }

void present_to_desktop(QQuickWindow* first) {
    QGuiApplication::setDesktopFileName(DESKTOP_FILE_NAME);
    if (!first) {
        QGuiApplication::setWindowIcon(window_icon());
        return;
    }
    QObject::connect(
        first, &QQuickWindow::frameSwapped, first,
        [first] {
            off_thread(first, icon_pictures,
                       [](const std::vector<QImage>& pictures) { QGuiApplication::setWindowIcon(icon_of(pictures)); });
        },
        Qt::SingleShotConnection);
}

}  // namespace korvane
