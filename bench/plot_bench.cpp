// Redraw of orbitpos's plot with ten thousand dates on it: the painting into
// an image of the plot's design size, as the window repaints it, the work a
// typed element costs before that (the table's rows checked against the
// elements and the figure built again), and the whole span tabulated into
// the real window.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <string>

#include "common/ui/dialogs.h"
#include "orbitpos/frmephemeris.h"
#include "qt/binding.h"

namespace {

using namespace dscalc;

// No box may show: a span that is refused has drawn nothing worth timing.
class NoDialogs final : public ui::Dialogs {
public:
    void MessageBox(const std::string& text, const std::string&) override { shown = text; }
    std::optional<std::string> InputBox(const std::string&, const std::string&) override {
        return std::nullopt;
    }
    void ErrorBox(const std::string& text, const std::string&) override { shown = text; }
    std::string shown;
};

// eta CrB tabulated over ten thousand dates, a week apart from 1900.
struct TenThousandDates {
    NoDialogs dialogs;
    ui::DialogsInstaller installed{dialogs};
    TfrmEphemeris form;
    TenThousandDates() {
        form.edtName.Type("eta CrB");
        form.edtPeriod.Type("41.623");
        form.edtSMaxis.Type("0.907");
        form.edtInclin.Type("59.025");
        form.edtAscNode.Type("23.717");
        form.edtEpPeri.Type("1934.008");
        form.edtEccen.Type("0.2763");
        form.edtArgPeri.Type("219.907");
        form.edtFrom.Type("1900");
        form.edtTo.Type("2091.59");
        form.edtStep.Type("0.01916");
        form.btnTabulate.Click();
    }
};

void PaintPlot(benchmark::State& state) {
    TenThousandDates ephemeris;
    const ui::Plot& plot = ephemeris.form.pltOrbit;
    if (!ephemeris.dialogs.shown.empty() || plot.GetDrawing().dots.size() != 10000) {
        state.SkipWithError(("not ten thousand dots: " + ephemeris.dialogs.shown).c_str());
        return;
    }
    QImage image(plot.Geometry().width, plot.Geometry().height, QImage::Format_RGB32);
    const qt::PlotColours colours = qt::PlotColours::Of(QApplication::palette());
    for (auto _ : state) {
        QPainter painter(&image);
        qt::PaintDrawing(painter, image.rect(), plot.GetDrawing(), colours);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(PaintPlot)->Unit(benchmark::kMillisecond);

// A keystroke in an element field: the rows matched against the elements and
// the figure built, before the repaint above.
void TypedElement(benchmark::State& state) {
    TenThousandDates ephemeris;
    bool odd = false;
    for (auto _ : state) {
        ephemeris.form.edtName.Type((odd = !odd) ? "eta CrB" : "eta CrB AB");
        benchmark::DoNotOptimize(ephemeris.form.pltOrbit.GetDrawing().dots.data());
    }
    if (ephemeris.form.pltOrbit.GetDrawing().dots.size() != 10000)
        state.SkipWithError("the dots were lost");
}
BENCHMARK(TypedElement)->Unit(benchmark::kMillisecond);

// The span of ten thousand dates tabulated into the real window: the four
// columns filled and laid out, the plot built and painted.
void TabulateInWindow(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        NoDialogs dialogs;
        ui::DialogsInstaller installed{dialogs};
        TfrmEphemeris form;
        qt::FormWindow window(form);
        window.show();
        QApplication::processEvents();
        form.edtPeriod.SetText("41.623");
        form.edtSMaxis.SetText("0.907");
        form.edtInclin.SetText("59.025");
        form.edtAscNode.SetText("23.717");
        form.edtEpPeri.SetText("1934.008");
        form.edtEccen.SetText("0.2763");
        form.edtArgPeri.SetText("219.907");
        form.edtFrom.SetText("1900");
        form.edtTo.SetText("2091.59");
        form.edtStep.SetText("0.01916");
        state.ResumeTiming();
        form.btnTabulate.Click();
        window.repaint();
        state.PauseTiming();
        if (form.memDate.Lines().size() != 10000) state.SkipWithError("not ten thousand rows");
        state.ResumeTiming();
    }
}
BENCHMARK(TabulateInWindow)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    qt::InstallLook(app);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
