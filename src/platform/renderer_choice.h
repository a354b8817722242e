// Which Qt Quick renderer the game draws with, decided from what the machine offers.
//
// Where OpenGL is a software rasteriser (Mesa's llvmpipe or softpipe, as on many virtual machines,
// remote desktops and older laptops), Qt Quick's own software renderer draws the same picture for a
// tenth of the processor time, since it redraws only what changed; with a real graphics card the
// hardware path stays. A player or a tester overrides the choice with KORVANE_RENDERER, and Qt's own
// QT_QUICK_BACKEND or QSG_RHI_BACKEND, when set, are left to decide.
#pragma once

#include <QString>

#include <optional>

namespace korvane::renderer {

enum class Choice { Hardware, Software };

// What is known of the machine when the choice is made; `gl_renderer` is filled only when an OpenGL
// context was tried (nullopt: not tried; an empty text: it could not be made).
struct Facts {
    QString korvane_renderer;  // KORVANE_RENDERER: "software", "hardware" or empty
    bool qt_backend_set = false;
    QString platform;         // the Qt platform plugin's name
    bool render_node = true;  // a GPU device the system can render with (Linux: /dev/dri/renderD*)
    std::optional<QString> gl_renderer;
};

struct Decision {
    Choice choice = Choice::Hardware;
    QString reason;      // one line for the log and the benches
    bool probe = false;  // the facts are not enough: try an OpenGL context and decide again
};

Decision decide(const Facts& facts);

// Whether an OpenGL renderer string names a rasteriser that runs on the processor.
bool is_software_gl(const QString& renderer);

}  // namespace korvane::renderer
