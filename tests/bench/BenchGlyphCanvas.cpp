// One mouse move of a drawing tool's drag over a 48 × 48 glyph on the largest canvas (768 pixels,
// 16 pixels a dot): the tool's preview and the canvas painted again at once. Runs on the offscreen
// platform unless a display is given.

#include "glyph/CGlyph.h"
#include "glyph/CGlyphCanvas.h"
#include "glyph/CGlyphEditCtrl.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace nubo;

namespace {

QApplication &TheApplication()
{
    static int argc = 1;
    static char name[] = "BenchGlyphCanvas";
    static char *argv[] = {name, nullptr};
    static QApplication *app = [] {
        if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
            setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return new QApplication(argc, argv);
    }();
    return *app;
}

void Send(QWidget &widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(at), widget.mapToGlobal(QPointF(at)), Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(&widget, &event);
}

// A glyph with some ink, so the repaint has dots to draw.
CGlyph SampleGlyph()
{
    CGlyph glyph;
    glyph.SetSize(48, 48);
    glyph.DrawEllipse(2, 2, 45, 45);
    glyph.FillBox(16, 16, 31, 31);
    glyph.DrawLine(0, 47, 47, 0, 2);
    return glyph;
}

void MouseMovePreviewAndRepaint(benchmark::State &state, int tool)
{
    TheApplication();
    CGlyphEditCtrl canvas;
    canvas.resize(800, 800);
    canvas.show();
    canvas.SetGlyph(SampleGlyph());
    canvas.SetTool(tool);
    QApplication::processEvents();
    if (canvas.Layout().CanvasSize() != 768 || canvas.Layout().CellWidth() != 16) {
        state.SkipWithError("the canvas is not at its largest size");
        return;
    }
    const QPoint start = canvas.DotRect(3, 3).center();
    Send(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton);
    int step = 0;
    for (auto _ : state) {
        // Back and forth over the whole glyph, so every move changes the preview.
        const int dot = 4 + (step++ % 40);
        Send(canvas, QEvent::MouseMove, canvas.DotRect(dot, 47 - dot).center(), Qt::LeftButton);
        canvas.repaint();
    }
    Send(canvas, QEvent::MouseButtonRelease, start, Qt::NoButton);
}

void LineToolMove(benchmark::State &state)
{
    MouseMovePreviewAndRepaint(state, kToolLine);
}

void FilledEllipseToolMove(benchmark::State &state)
{
    MouseMovePreviewAndRepaint(state, kToolFillEllipse);
}

} // namespace

BENCHMARK(LineToolMove)->Unit(benchmark::kMicrosecond);
BENCHMARK(FilledEllipseToolMove)->Unit(benchmark::kMicrosecond);
