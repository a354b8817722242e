// What the gallery tests share: the folder their pictures go to, and whether this process can draw
// them at all. The gallery runs twice: with Qt Quick's software renderer in every test run, and with the
// OpenGL path (QT_QUICK_BACKEND=rhi, QSG_RHI_BACKEND=opengl) where an OpenGL context can be made, its
// pictures in gallery/opengl, checking the same layouts. Qt stops the process when a window cannot make
// its OpenGL context, so the OpenGL run first asks `GalleryOpenGl.AContextCanBeMade` alone, and skips the
// gallery when it fails.
#pragma once

#include "ui_support.h"

#include <QDir>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QString>

#include <gtest/gtest.h>

namespace korvane::test {

// Whether the window draws with Qt Quick's software renderer (the test program's default).
inline bool software_gallery() { return qEnvironmentVariable("QT_QUICK_BACKEND", QStringLiteral("software")) == u"software"; }

// Where the gallery's pictures go, made if missing: the OpenGL run's beside the software run's.
inline QString gallery_dir() { return gallery_path(software_gallery() ? QString() : QStringLiteral("opengl")); }

// Whether an OpenGL context can be made and made current on this platform: the offscreen platform needs
// an X display for it, where Mesa's software rasteriser (llvmpipe) serves when there is no GPU.
inline bool opengl_available() {
    static const bool ok = [] {
        QOpenGLContext context;
        if (!context.create()) return false;
        QOffscreenSurface surface;
        surface.setFormat(context.format());
        surface.create();
        return surface.isValid() && context.makeCurrent(&surface);
    }();
    return ok;
}

}  // namespace korvane::test
