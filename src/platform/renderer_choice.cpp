#include "platform/renderer_choice.h"

#include <QStringList>

namespace korvane::renderer {

bool is_software_gl(const QString& renderer) {
    static const QStringList names = {
        QStringLiteral("llvmpipe"),    QStringLiteral("softpipe"),     QStringLiteral("swrast"),   QStringLiteral("software"),
        QStringLiteral("swiftshader"), QStringLiteral("basic render"), QStringLiteral("lavapipe"),
    };
    const QString r = renderer.toLower();
    for (const QString& n : names)
        if (r.contains(n)) return true;
    return false;
}

Decision decide(const Facts& f) {
    const QString asked = f.korvane_renderer.trimmed().toLower();
    if (asked == u"software") return {Choice::Software, QStringLiteral("KORVANE_RENDERER=software")};
    if (asked == u"hardware") return {Choice::Hardware, QStringLiteral("KORVANE_RENDERER=hardware")};
    if (f.qt_backend_set) return {Choice::Hardware, QStringLiteral("Qt’s backend variables decide")};
    if (f.platform == u"offscreen" || f.platform == u"minimal" || f.platform == u"vnc")
        return {Choice::Software, QStringLiteral("platform %1 has no graphics card to draw with").arg(f.platform)};
    if (!f.render_node) return {Choice::Software, QStringLiteral("no GPU device: OpenGL would run on the processor")};
    if (!f.gl_renderer) return {Choice::Hardware, QString(), true};
    if (f.gl_renderer->isEmpty()) return {Choice::Software, QStringLiteral("no OpenGL context could be made")};
    if (is_software_gl(*f.gl_renderer))
        return {Choice::Software, QStringLiteral("OpenGL is a software rasteriser (%1)").arg(*f.gl_renderer)};
    return {Choice::Hardware, QStringLiteral("OpenGL on %1").arg(*f.gl_renderer)};
}

}  // namespace korvane::renderer
