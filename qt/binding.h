// The one place the calculators meet Qt: a form becomes a real window, and
// the boxes and prompts become real modal dialogs.
#pragma once

#include <QAction>
#include <QApplication>
#include <QFont>
#include <QWidget>
#include <map>
#include <vector>

#include "common/ui/dialogs.h"
#include "common/ui/drawing.h"
#include "common/ui/form.h"
#include "common/ui/help.h"

namespace dscalc::qt {

// "MS Sans Serif" where it exists, Liberation Sans (same metrics) elsewhere.
QFont CalculatorFont(int pixels, bool bold = false);

// Style and palette every calculator shares; call once after QApplication.
// Reads the night vision setting (and nothing else) from the settings file.
void InstallLook(QApplication& app);

// Night vision: dim red on black for every window, box and prompt, so that
// an observer at the eyepiece keeps the eye's adaptation to the dark. The
// choice is kept for every calculator in one settings file,
// $XDG_CONFIG_HOME/dscalc/dscalc.conf (~/.config/dscalc/dscalc.conf).
bool NightVision();
void SetNightVision(bool on);  // the look of the application, at once
bool SavedNightVision();
void SaveNightVision(bool on);
QString SettingsFilePath();

// How bright night vision's reds are: dimmer for a dark site and an eye
// fully adapted, brighter for a screen read from further away. Kept in the
// settings file with night vision.
enum class NightBrightness { Dim, Standard, Bright };
NightBrightness GetNightBrightness();
void SetNightBrightness(NightBrightness brightness);  // at once, when night vision is on
NightBrightness SavedNightBrightness();
void SaveNightBrightness(NightBrightness brightness);

// The frame drawn around whichever control of `window` has the keyboard
// focus, in both looks; and the control a frame is drawn around now.
QWidget* AddFocusFrame(QWidget* window);
QWidget* FramedWidget(const QWidget* frame);

// Memo columns standing side by side in one parent (their rows overlap)
// form a table: in the window they scroll as one, so that a row's cells stay
// side by side. Each table left to right; a column on its own is no table.
std::vector<std::vector<ui::Memo*>> Tables(const ui::Form& form);

// The text a column widget holds as the form does, without the empty lines
// below it that let a shorter column of a table scroll as far as the longest.
QString ColumnText(const QWidget* column);

// The window of one form: every control at its design place, in its font.
// A handler's change to a control shows at once; typed text and clicks go
// back to the form.
class FormWindow : public QWidget {
public:
    explicit FormWindow(ui::Form& form, QWidget* parent = nullptr);
    ~FormWindow() override;

    QWidget* WidgetFor(const ui::Control& control) const;
    // The button Enter in a one-line field presses: the one the field names,
    // else the first button in Tab order that is not Quit and fires no
    // command (none without one).
    ui::Button* EnterButton(const ui::Edit& field) const;
    ui::Form& GetForm() const { return form_; }

    // Shows the window centred on the screen with its design outer size.
    void ShowCentred();

    // The window's results as plain text on the clipboard (Ctrl+Shift+C).
    void CopyResults();
    // Night vision on or off, here and for the calculators opened later
    // (Ctrl+Shift+N).
    void ToggleNightVision();
    // Colours every control for the current look.
    void Recolour();

    // The program's help (F1, and "Help" in the context menu) and its About
    // box ("About <program>..." there); a window without stays without both.
    void SetProgramHelp(const ui::ProgramHelp& help);
    // Opens the help window, or raises it when open; returns it (nullptr
    // without help).
    QWidget* ShowHelp();
    QWidget* HelpWindow() const { return helpWindow_; }
    // What the About box says: window caption, program and version, summary,
    // licence and homepage, a line each.
    QString AboutText() const;
    void ShowAbout();

    // The window's menu (what a right click opens), below the control with
    // the focus (Shift+F10).
    void ShowWindowMenu();
    // Night vision's brightness, dim to bright, for the menus.
    const std::vector<QAction*>& BrightnessActions() const { return brightnessActions_; }

    // What the window says once the results are on the clipboard.
    static constexpr const char* kResultsCopied = "Results copied to the clipboard.";

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* Create(ui::Control& control, QWidget* parent);
    QWidget* CreateTable(ui::Table& table, QWidget* parent);
    QWidget* CreatePlot(ui::Plot& plot, QWidget* parent);
    void BuildWidgets();
    // The menu bar of a form that shows one (qt/menu_bar.cpp), and the
    // height it takes above the controls.
    void BuildMenuBar();
    int MenuBarHeight() const;
    // Every control placed for the window's size (qt/resizing.cpp).
    void PlaceControls();
    void BuildTables();
    void RebuildWidgets();
    void FitFrame();
    void PressEnter(const ui::Edit& field);
    void ShowWindowMenu(const QPoint& where, bool fromKeyboard);

    ui::Form& form_;
    std::map<const ui::Control*, QWidget*> widgets_;
    QAction* copyResults_;
    QAction* nightVision_;
    std::vector<QAction*> brightnessActions_;
    const ui::ProgramHelp* help_ = nullptr;
    QAction* helpAction_ = nullptr;
    QAction* aboutAction_ = nullptr;
    QWidget* helpWindow_ = nullptr;
    QWidget* menuBar_ = nullptr;

public:
    // The action of each of the form's commands, in the form's order.
    const std::vector<QAction*>& CommandActions() const { return commandActions_; }

private:
    void BuildCommands();
    std::vector<QAction*> commandActions_;
};

// Real modal boxes: no icon and one OK for messages, the stop icon for the
// default error box, and a one-line input box with OK and Cancel.
class QtDialogs final : public ui::Dialogs {
public:
    void MessageBox(const std::string& text, const std::string& caption) override;
    std::optional<std::string> InputBox(const std::string& caption,
                                        const std::string& prompt) override;
    void ErrorBox(const std::string& text, const std::string& caption) override;
    bool GuidanceBox(const std::string& text, const std::string& caption,
                     const std::string& choice) override;
    // The platform's save box; a name typed without a suffix takes the chosen
    // kind's before the box asks whether to replace a file of that name.
    std::optional<std::string> SaveFileBox(const std::string& caption, const std::string& suggested,
                                           const std::vector<std::string>& filters) override;
    std::optional<std::string> OpenFileBox(const std::string& caption, const std::string& folder,
                                           const std::vector<std::string>& filters) override;
    std::optional<std::string> OpenFolderBox(const std::string& caption,
                                             const std::string& folder) override;
    // A form of labelled fields (one a line, or several lines of text for a
    // multi-line one) with OK and Cancel.
    std::optional<std::vector<std::string>> FieldsBox(
        const std::string& caption, const std::vector<ui::FieldRequest>& fields) override;
    // A search field over the list of what it finds, with OK and Cancel.
    std::optional<ui::PickAnswer> PickBox(const std::string& caption, const std::string& prompt,
                                          const ui::PickSearch& search,
                                          const std::string& initialSearch) override;
    // Closes the prompt box a click's prompts were asked in.
    void ClickEnded() override;
};

// --- Plots ---------------------------------------------------------------

// The colours a drawing is painted in, from a palette: the background from
// its base, the figure from its text, the dates from its link colour, so
// that night vision's reds reach the plot as they reach every control.
struct PlotColours {
    QColor background;
    QColor ink;     // the orbit, marks, compass, scale bar, labels
    QColor accent;  // the dated dots and the measures
    QColor faint;   // the frame
    static PlotColours Of(const QPalette& palette);
    // Black on white with blue dots: an exported image, whatever the look.
    static PlotColours Print();
};

// Paints the drawing into `area`: scaled to fit with one scale on both
// axes, north up and east to the left (N and E marked), a scale bar of a
// round length, every dot drawn and their labels where they have room. A
// drawing with a message shows the message instead.
void PaintDrawing(QPainter& painter, const QRectF& area, const ui::Drawing& drawing,
                  const PlotColours& colours);

// Images of drawings for the window's exports: PNG through QImage, at twice
// the pixels of the size asked for, SVG through QSvgGenerator at that size.
// Installed by RunForm.
class QtRenderer final : public ui::DrawingRenderer {
public:
    ui::ImageBytes Render(const ui::Drawing& drawing, const std::string& title,
                          const std::string& description, int width, int height,
                          ui::ImageFormat format) override;
};

// Shows the form and runs the event loop until the window closes. A
// program's main() goes through RunApplication (qt/run.h) instead.
int RunForm(QApplication& app, ui::Form& form, const ui::ProgramHelp* help = nullptr);

}  // namespace dscalc::qt
