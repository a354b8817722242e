// The choice of Qt Quick's renderer from what the machine offers.
#include "platform/renderer_choice.h"

#include <gtest/gtest.h>

using namespace korvane::renderer;

namespace {

TEST(RendererChoice, FromTheMachinesFacts) {
    const std::optional<QString> untried;
    struct Case {
        const char* what;
        Facts facts;
        Choice choice;
        bool probe;
    };
    const Case cases[] = {
        {"asked for software",
         {QStringLiteral("software"), true, QStringLiteral("xcb"), true, QStringLiteral("NVIDIA")},
         Choice::Software,
         false},
        {"asked for hardware on llvmpipe",
         {QStringLiteral(" Hardware "), false, QStringLiteral("xcb"), false, QStringLiteral("llvmpipe")},
         Choice::Hardware,
         false},
        {"Qt’s variable decides", {QString(), true, QStringLiteral("xcb"), false, untried}, Choice::Hardware, false},
        {"offscreen", {QString(), false, QStringLiteral("offscreen"), true, untried}, Choice::Software, false},
        {"no GPU device", {QString(), false, QStringLiteral("xcb"), false, untried}, Choice::Software, false},
        {"a device, not tried yet", {QString(), false, QStringLiteral("wayland"), true, untried}, Choice::Hardware, true},
        {"no context", {QString(), false, QStringLiteral("xcb"), true, QString()}, Choice::Software, false},
        {"llvmpipe",
         {QString(), false, QStringLiteral("xcb"), true, QStringLiteral("llvmpipe (LLVM 15.0.6, 256 bits)")},
         Choice::Software,
         false},
        {"a real card",
         {QString(), false, QStringLiteral("xcb"), true, QStringLiteral("AMD Radeon RX 6600 (radeonsi)")},
         Choice::Hardware,
         false},
        {"an unknown request is no request",
         {QStringLiteral("fast"), false, QStringLiteral("xcb"), true, QStringLiteral("Mesa Intel(R) UHD Graphics 620")},
         Choice::Hardware,
         false},
    };
    for (const Case& c : cases) {
        const Decision d = decide(c.facts);
        EXPECT_EQ(d.choice, c.choice) << c.what;
        EXPECT_EQ(d.probe, c.probe) << c.what;
        if (!d.probe) { EXPECT_FALSE(d.reason.isEmpty()) << c.what; }
    }
}

TEST(RendererChoice, SoftwareRasterisersByName) {
    for (const char* r : {"llvmpipe (LLVM 15.0.6, 256 bits)", "softpipe", "Software Rasterizer", "Google SwiftShader",
                          "Microsoft Basic Render Driver"})
        EXPECT_TRUE(is_software_gl(QString::fromLatin1(r))) << r;
    for (const char* r : {"NVIDIA GeForce RTX 3060/PCIe/SSE2", "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", "Apple M1", ""})
        EXPECT_FALSE(is_software_gl(QString::fromLatin1(r))) << r;
}

}  // namespace
