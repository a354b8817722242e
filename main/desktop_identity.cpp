#include "main/desktop_identity.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>

#include <future>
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

// Decodes the pictures on a worker and gives the icon to the application on the main thread. Owned by
// the window: going with it, it waits for the worker, whose last act is to post to it, so that nothing
// is posted to an object already gone (a post still pending then goes with the object).
class IconLoader : public QObject {
public:
    explicit IconLoader(QObject* owner) : QObject(owner) {
        decoding_ = std::async(std::launch::async, [this] {
            std::vector<QImage> pictures = icon_pictures();
            QMetaObject::invokeMethod(this, [this, pictures = std::move(pictures)] {
                QGuiApplication::setWindowIcon(icon_of(pictures));
                deleteLater();
            }, Qt::QueuedConnection);
        });
    }
    ~IconLoader() override {
        if (decoding_.valid()) decoding_.wait();
    }

private:
    std::future<void> decoding_;
};

}  // namespace

QIcon window_icon() { return icon_of(icon_pictures()); }

void present_to_desktop(QQuickWindow* first) {
    QGuiApplication::setDesktopFileName(DESKTOP_FILE_NAME);
    if (!first) {
        QGuiApplication::setWindowIcon(window_icon());
        return;
    }
    QObject::connect(first, &QQuickWindow::frameSwapped, first, [first] { new IconLoader(first); },
                     Qt::SingleShotConnection);
}

}  // namespace korvane
